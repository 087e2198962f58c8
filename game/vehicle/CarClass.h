#pragma once
// The player's bus: places the run's waypoint group, takes the player's taps (each sends the bus on
// to the next waypoint), glides the bus towards its target every frame and switches the tyre
// trails on as it nears it. Its class-level flags are the run's shared tap and motion state.

#include "game/GameScript.h"

namespace game {

class TestLookAt;

class CarClass : public Behaviour {
 public:
  /// Remaining distance (world units) below which the bus counts as arrived and the trails come on.
  static constexpr float kArriveDistance = 4.0f;

  // ---- scene references and settings ---------------------------------------------------------
  Ref<GameObject> startMarker;  ///< whose position is the bus's position (the bus itself)
  Ref<GameObject> endMarker;    ///< the waypoint the bus drives to
  Ref<GameObject> NextTarget;   ///< the waypoint the bus turns towards
  float speed = 1.0f;           ///< glide rate, 1/s: share of the remaining way covered per second
  Ref<GameObject> Targets;      ///< this run's waypoint group (children in driving order)
  Ref<TestLookAt> lookatscript; ///< the steering script, looked up when created
  Ref<AudioSource> carMovingSound;
  Ref<AudioSource> carIdleSound;
  Ref<AudioSource> carCrashSound;
  Ref<AudioSource> SkidSound;
  Ref<GameObject> TargetPos;    ///< where each new waypoint group is placed
  Ref<FilledImage> ProgressBar; ///< the run's progress bar (the run controller's ProgresssBar)

  // ---- shared run flags ----------------------------------------------------------------------
  static inline bool isTap = false;         ///< under way: the motion step runs
  static inline int i = -1;                 ///< index of the waypoint driven to (endMarker)
  static inline int j = 0;                  ///< index of the waypoint turned towards (NextTarget)
  static inline bool isSound = false;       ///< standing still since the last arrival or restart
  static inline bool isTapClick = false;    ///< taps are accepted
  static inline float Distance = 0.0f;      ///< remaining distance after the last motion step
  static inline bool isDistance = false;    ///< the trails are still to come on for this leg
  static inline bool isProgressBar = false; ///< arrivals fill the progress bar

  void onCreate() override;
  void onUpdate() override;

  /// Copies the template "Targets" as this run's waypoint group and puts it on TargetPos.
  void TargetSpawn();
  /// The player's tap: sends the bus to the next waypoint while taps are accepted. A tap with no
  /// waypoint left on the road is ignored.
  void onTapClick();
  /// Turns the steering towards the waypoint after the one just reached.
  void NextTargetcall();
  /// Whether the waypoint group has a waypoint after the one the steering faces now (j + 1).
  bool hasNextTarget() const;

  static void reflect(Reflect<CarClass>& r);

 private:
  bool hasWaypoint(int index) const;
  void setTrails(bool drawn);
};

}  // namespace game
