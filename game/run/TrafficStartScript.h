#pragma once
// A trigger volume on the road that switches the traffic to the next wave when the bus enters it:
// the first one entered since the last reset switches wave 1 off and wave 2 on, every later one
// wave 2 off and wave 3 on (making wave 3 from its template the first time), and each drops the
// environment copy the bus has left behind.

#include "game/GameScript.h"

namespace game {

class GamePlayHandler;

class TrafficStartScript : public Behaviour {
 public:
  Ref<GamePlayHandler> myGamePlayHandler;  ///< the run controller, looked up when started

  /// Traffic-start triggers the bus entered since the last reset.
  static inline int index = 0;

  void onStart() override;
  void onTriggerEnter(Collider& other) override;

  static void reflect(Reflect<TrafficStartScript>& r);
};

}  // namespace game
