#pragma once
// Steering of the bus: turns it, at a limited rate and on the ground plane only, towards its
// steering target, and owns the two tyre trails that draw skid marks.

#include "game/GameScript.h"

namespace game {

class TestLookAt : public Behaviour {
 public:
  float m_Speed = 0.0f;          ///< turn rate, degrees per second of scaled time
  Ref<GameObject> Targets;       ///< group whose child j is the first target after enabling
  Ref<GameObject> NextTarget;    ///< the current steering target
  Ref<TrailRenderer> tire1;      ///< skid marks of the left tyre
  Ref<TrailRenderer> tire2;      ///< skid marks of the right tyre

  /// Child of Targets turned towards first; nothing writes it, so it stays 0.
  static inline int j = 0;

  /// Clears and shows the trails and faces the first target again.
  void onEnable() override;
  void onUpdate() override;

  static void reflect(Reflect<TestLookAt>& r);
};

}  // namespace game
