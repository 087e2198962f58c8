#pragma once
// A trigger volume that moves with the bus and knocks away the roadside poles it touches (they
// stay hidden until the next restart).

#include "game/GameScript.h"

namespace game {

class PoleScript : public Behaviour {
 public:
  void onTriggerEnter(Collider& other) override;

  static void reflect(Reflect<PoleScript>& r);
};

}  // namespace game
