#include "engine/nav/PathFollower.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"

namespace engine {

float PathFollower::length() const {
  float total = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
  if (loopMode == "cycle" && points.size() > 1) total += glm::distance(points.back(), points.front());
  return total;
}

void PathFollower::pause(float seconds) {
  paused_ = true;
  resumeAt_ = seconds > 0.0f ? world().time().time + seconds : 0.0;
}

void PathFollower::resume() { paused_ = false; }

void PathFollower::onCreate() {
  distance_ = startOffset;
  place();
}

void PathFollower::onUpdate() {
  if (points.size() < 2) return;
  if (paused_) {
    if (resumeAt_ == 0.0 || world().time().time < resumeAt_) return;
    paused_ = false;
  }
  distance_ += speed * time().deltaTime;
  place();
}

void PathFollower::place() {
  if (points.size() < 2) return;
  if (lengthFor_ != points.size()) {  // the points are scene data: measure them once
    length_ = length();
    lengthFor_ = points.size();
  }
  const float total = length_;
  if (total <= 0.0f) return;
  distance_ = std::fmod(distance_, total);
  if (distance_ < 0.0f) distance_ += total;
  float left = distance_;
  const std::size_t legs = loopMode == "cycle" ? points.size() : points.size() - 1;
  for (std::size_t i = 0; i < legs; ++i) {
    const glm::vec3 a = points[i];
    const glm::vec3 b = points[(i + 1) % points.size()];
    const float leg = glm::distance(a, b);
    if (left <= leg || i + 1 == legs) {
      const float t = leg > 0.0f ? std::min(left / leg, 1.0f) : 0.0f;
      gameObject().setPosition(a + (b - a) * t);
      const glm::vec3 dir(b.x - a.x, 0.0f, b.z - a.z);
      if (faceDirection && glm::dot(dir, dir) > 1e-8f)
        gameObject().setRotation(lookRotation(dir));
      return;
    }
    left -= leg;
  }
}

}  // namespace engine
