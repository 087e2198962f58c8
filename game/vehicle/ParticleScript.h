#pragma once
// The bus's two crash effects: the burst and the fire.

#include "game/GameScript.h"

namespace game {

class ParticleScript : public Behaviour {
 public:
  Ref<ParticleSystem> crashParticle;      ///< the crash burst
  Ref<ParticleSystem> crashFireParticle;  ///< the fire after it

  /// Plays the burst, then the fire.
  void crashParticleEmitter();

  static void reflect(Reflect<ParticleScript>& r);
};

}  // namespace game
