#include "engine/replay/BoxGap.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

glm::vec3 BoxGap::nearestOn(const OrientedBox& box, const glm::vec3& point) {
  const glm::vec3 d = point - box.centre;
  glm::vec3 at = box.centre;
  for (int i = 0; i < 3; ++i) at += box.axes[i] * std::clamp(glm::dot(d, box.axes[i]), -box.half[i], box.half[i]);
  return at;
}

BoxGap BoxGap::between(const OrientedBox& a, const OrientedBox& b) {
  BoxGap g;
  const bool overlap = a.overlaps(b);
  glm::vec3 p = nearestOn(a, b.centre);
  glm::vec3 q = nearestOn(b, p);
  // Each round moves the pair no farther apart; boxes side by side settle in a round or two,
  // corner to corner in a few dozen.
  for (int round = 0; round < 64; ++round) {
    const glm::vec3 p2 = nearestOn(a, q);
    const glm::vec3 q2 = nearestOn(b, p2);
    const float moved = glm::length(p2 - p) + glm::length(q2 - q);
    p = p2;
    q = q2;
    if (moved < 1e-5f) break;
  }
  g.onA = p;
  g.onB = q;
  g.distance = overlap ? 0.0f : glm::length(p - q);
  if (overlap) g.onA = g.onB = 0.5f * (p + q);
  return g;
}

}  // namespace engine
