#pragma once
// The arrival check of the bus: in the first frame the bus is within the arrival distance of the
// waypoint a tap sent it to, the leg is counted — score + 1, the steering moves one waypoint on,
// taps are accepted again, the skid and idle sounds play and the progress bar fills by 0.05.

#include "game/GameScript.h"

namespace game {

class CarClass;

class checkPosScript : public Behaviour {
 public:
  /// Share of the progress bar one arrival fills (twenty arrivals fill it).
  static constexpr float kProgressPerArrival = 0.05f;

  Ref<CarClass> myCarClass;      ///< the bus, looked up when created
  Ref<TextLabel> CurrentScoreText; ///< the run's score label

  // ---- shared run flags ----------------------------------------------------------------------
  static inline bool isclick = false;  ///< a tap started a leg whose arrival is not handled yet
  static inline int CurrentScore = 0;  ///< the run's score
  static inline bool isCheck = false;  ///< an arrival is pending for a leg started from a standstill

  void onCreate() override;
  /// The arrival test; runs after the bus's motion step in every frame.
  void onUpdate() override;
  /// The arrival. Does nothing when the road has no waypoint after the one reached.
  void ScriptEnable();

  static void reflect(Reflect<checkPosScript>& r);
};

}  // namespace game
