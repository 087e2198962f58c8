#pragma once
// MeshRenderer: draws a primitive mesh in a flat colour at its object's world placement.

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

/// A primitive mesh: "box", "cylinder", "sphere", "plane", "wedge" or "diamond".
class MeshRenderer : public Component {
 public:
  std::string mesh = "box";
  glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
  bool enabled = true;
  bool castShadows = true;
  bool emissive = false;  ///< lit by itself (lamps, windows at night)

  bool isEnabled() const override { return enabled; }
  void setEnabled(bool on) override { enabled = on; }
  /// The meshes the renderer knows.
  static bool isKnownMesh(const std::string& name);
};

}  // namespace engine
