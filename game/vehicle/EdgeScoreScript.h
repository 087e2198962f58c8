#pragma once
// A scoring edge near a junction: each time the bus leaves it while edge scoring is live, the run
// scores 2 and the HUD's edge effect plays. The score label shows the bonus at the next arrival.

#include "game/GameScript.h"

namespace game {

class GamePlayHandler;

class EdgeScoreScript : public Behaviour {
 public:
  /// Points for leaving an edge.
  static constexpr int kEdgeBonus = 2;

  Ref<GamePlayHandler> myGamePlayHandler;  ///< the run controller, looked up when started

  /// Edge scoring is live (separate from the diamonds' flag of the same name).
  static inline bool isDiamond = false;

  /// Looks up the run controller and switches edge scoring off until the next restart.
  void onStart() override;
  void onTriggerExit(Collider& other) override;

  static void reflect(Reflect<EdgeScoreScript>& r);
};

}  // namespace game
