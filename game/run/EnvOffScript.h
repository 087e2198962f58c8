#pragma once
// A trigger volume on the road that hides an environment piece the bus has left behind.

#include "game/GameScript.h"

namespace game {

class EnvOffScript : public Behaviour {
 public:
  Ref<GameObject> oldEnv;  ///< the piece hidden when the bus enters

  void onTriggerEnter(Collider& other) override;

  static void reflect(Reflect<EnvOffScript>& r);
};

}  // namespace game
