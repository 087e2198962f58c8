#pragma once
// A diamond on the road: the bus picks it up, the stored diamond count goes up by one and the
// diamond disappears until the next restart.

#include "game/GameScript.h"

namespace game {

class GamePlayHandler;

class DiamondScript : public Behaviour {
 public:
  int diamondCol = 0;                      ///< the diamond count after this pickup, as shown
  Ref<GamePlayHandler> myGamePlayHandler;  ///< the run controller, looked up when started

  /// Pickups are live (separate from the edges' flag of the same name).
  static inline bool isDiamond = false;

  /// Looks up the run controller and switches pickups off until the next restart.
  void onStart() override;
  void onTriggerEnter(Collider& other) override;

  static void reflect(Reflect<DiamondScript>& r);
};

}  // namespace game
