/*
 * Starts or restarts the effect, stamping it with the world's scaled time.
 */
#include "engine/media/ParticleSystem.h"

#include "engine/core/World.h"

namespace engine {

void ParticleSystem::play() {
  playing_ = true;
  startedAt_ = world().time().time;
}

}  // namespace engine
