/*
 * Keeps a script's enabled flag and forwards its routines, delayed calls and service look-ups to
 * the world that holds its object.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/World.h"

namespace engine {

// Only the flag is copied; started_, inWorld_ and the list flags keep their defaults, so a copy
// begins unregistered and unstarted.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before registration the flag is merely stored.
  if (inWorld_) world().behaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Behaviour::startRoutine(Routine routine, const std::string& name) {
  world().startRoutine(*this, std::move(routine), name);
}

void Behaviour::invokeLater(std::function<void()> call, float seconds) {
  world().invokeLater(*this, std::move(call), seconds);
}

ProgressStore& Behaviour::store() const { return world().store(); }
Log& Behaviour::log() const { return world().log(); }
Random& Behaviour::random() const { return world().random(); }
Input& Behaviour::input() const { return world().input(); }
const Time& Behaviour::time() const { return world().time(); }

}  // namespace engine
