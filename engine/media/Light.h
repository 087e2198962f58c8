#pragma once
// Light: the sun (directional, along its object's forward axis) or a point lamp.

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

/// "directional" or "point"; intensity 1 is a normal sun.
class Light : public Component {
 public:
  std::string kind = "directional";
  glm::vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 1.0f;
  float range = 10.0f;  ///< world units, point lights
  bool enabled = true;
  bool isEnabled() const override { return enabled; }
  void setEnabled(bool on) override { enabled = on; }
};

}  // namespace engine
