/*
 * Appends the object's position to a bounded list of points, skipping moves under 0.2 units and
 * dropping the oldest when full.
 */
#include "engine/media/TrailRenderer.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"

namespace engine {

void TrailRenderer::record() {
  if (!emitting || !gameObject().activeInHierarchy()) return;
  const glm::vec3 p = gameObject().position();
  if (!points.empty() && glm::distance(points.back(), p) < 0.2f) return;
  if (points.size() >= maxPoints) points.erase(points.begin());
  points.push_back(p);
}

}  // namespace engine
