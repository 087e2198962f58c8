#pragma once
// Scene-wide look: fog, shadow distance, ambient light and sky colour. Set from the scene file;
// the game switches fog and the shadow distance with the camera.

#include <glm/vec3.hpp>

namespace engine {

/// Scene-wide render settings (the app's renderer reads them every frame).
struct RenderSettings {
  bool fog = false;
  glm::vec3 fogColor{0.75f, 0.82f, 0.9f};
  float fogDensity = 0.02f;       ///< exponential fog density per world unit
  float shadowDistance = 60.0f;   ///< world units from the camera within which shadows are drawn
  glm::vec3 ambientColor{0.45f, 0.47f, 0.52f};
  glm::vec3 skyColor{0.53f, 0.76f, 0.93f};
};

}  // namespace engine
