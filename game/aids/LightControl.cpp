/*
 * Every frame draws a new value between 4 and 5 for the object's Light, and throws a runtime_error
 * if it has none.
 */
#include "game/aids/LightControl.h"

#include <stdexcept>

#include "engine/media/Light.h"

namespace game {

void LightControl::reflect(Reflect<LightControl>& r) { r.field("nRand", &LightControl::nRand); }

void LightControl::onUpdate() {
  Light* light = gameObject().getComponent<Light>();
  if (!light) throw std::runtime_error("no Light on " + gameObject().path() + " to flicker");
  nRand = random().range(kMinIntensity, kMaxIntensity);
  light->intensity = nRand;
}

}  // namespace game
