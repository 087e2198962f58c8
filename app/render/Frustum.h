#pragma once
// Frustum: the six planes of a view-projection's visible volume, for dropping mesh instances that
// cannot be seen before the GPU spends time on them.

#include <array>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace app {

/// The volume a view-projection matrix sees (clip space -w..w on every axis).
struct Frustum {
  std::array<glm::vec4, 6> planes;  ///< xyz inward normal, w offset; normalised

  static Frustum of(const glm::mat4& m) {
    Frustum f;
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
    return f;
  }
  /// True when a sphere (world centre and radius) reaches into the volume.
  bool sees(const glm::vec3& center, float radius) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
  }
};

}  // namespace app
