/*
 * Starts both crash effects in one call, the fire straight after the burst, with no delay between
 * them here.
 */
#include "game/vehicle/ParticleScript.h"

namespace game {

void ParticleScript::crashParticleEmitter() {
  crashParticle->play();
  crashFireParticle->play();
}

void ParticleScript::reflect(Reflect<ParticleScript>& r) {
  r.field("crashParticle", &ParticleScript::crashParticle)
      .field("crashFireParticle", &ParticleScript::crashFireParticle)
      .method("crashParticleEmitter", &ParticleScript::crashParticleEmitter);
}

}  // namespace game
