#pragma once
// TrailRenderer: tyre marks behind a moving object. While emitting, the app records the object's
// positions after each frame; clear() wipes the marks drawn so far.

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

/// Recorded trail points (world space) and the emitting switch.
class TrailRenderer : public Component {
 public:
  bool emitting = false;
  float width = 0.25f;
  glm::vec4 color{0.1f, 0.1f, 0.1f, 0.8f};
  std::size_t maxPoints = 256;  ///< oldest points are dropped beyond this

  /// Removes every mark drawn so far.
  void clear() { points.clear(); }
  /// Appends the current position when emitting and moved far enough from the last point.
  void record();
  std::vector<glm::vec3> points;
};

}  // namespace engine
