#pragma once
// BoxGap: how far apart two oriented boxes are, and where they come nearest (or meet).

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

struct BoxGap {
  float distance = 0.0f;  ///< world units between the boxes; 0 when they overlap
  glm::vec3 onA{0.0f};    ///< the nearest point of box A (a point inside both when they overlap)
  glm::vec3 onB{0.0f};    ///< the nearest point of box B

  /// Found by projecting a point onto each box in turn, which closes in on the nearest pair of
  /// two convex volumes (and on a shared point when they overlap).
  static BoxGap between(const OrientedBox& a, const OrientedBox& b);
  /// The point of `box` nearest to `point` (the point itself when inside).
  static glm::vec3 nearestOn(const OrientedBox& box, const glm::vec3& point);
};

}  // namespace engine
