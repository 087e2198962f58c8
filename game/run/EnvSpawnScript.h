#pragma once
// A trigger volume on the road that places the next environment when the bus enters it: the first
// one entered since the last reset fills the second slot, every later one the third.

#include <vector>

#include "game/GameScript.h"

namespace game {

class EnemyScript;

class EnvSpawnScript : public Behaviour {
 public:
  std::vector<Ref<EnemyScript>> myEnemyScript;  ///< the hazards live when this script started

  /// Environment-spawn triggers the bus entered since the last reset.
  static inline int no = 0;

  void onStart() override;
  void onTriggerEnter(Collider& other) override;

  static void reflect(Reflect<EnvSpawnScript>& r);
};

}  // namespace game
