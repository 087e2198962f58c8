/*
 * Turns a travelled distance into a position on a line of points. onCreate() and onUpdate() change
 * distance_ and call place(), which wraps it, walks the legs to the one it falls on and
 * interpolates there. place() works from a measured copy of the points, which measure() rebuilds
 * when measuredAs() finds that the points or the mode differ.
 */
#include "engine/nav/PathFollower.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
  // An end time of 0.0 means no end, which onUpdate() tests for. pause(2) at time 10 ends at 12.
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
  distance_ += speed * gameObject().world().time().deltaTime;
  place();
}

bool PathFollower::measuredAs(bool cycle) const {
  // The count starts at 0 and place() needs two points, so the first call always measures.
  if (cycle != measuredCycle_ || points.size() != measuredCount_) return false;
  // Bit for bit: equal bits are surely the measured points; anything else is measured again.
  if (measuredCount_ == kInline)  // a lane: a compare of known size, done in place
    return std::memcmp(points.data(), inlinePoints_.data(), sizeof inlinePoints_) == 0;
  const glm::vec3* copy = measuredCount_ < kInline ? inlinePoints_.data() : morePoints_.data();
  return std::memcmp(points.data(), copy, measuredCount_ * sizeof(glm::vec3)) == 0;
}

void PathFollower::measure(bool cycle) {
  measuredCount_ = static_cast<std::uint32_t>(points.size());
  measuredCycle_ = cycle;
  // Three points make 2 legs, or 3 in a cycle. The subtraction relies on place() turning away
  // shorter paths.
  legCount_ = static_cast<std::uint32_t>(cycle ? points.size() : points.size() - 1);
  float* legs;
  if (measuredCount_ <= kInline) {
    std::copy(points.begin(), points.end(), inlinePoints_.begin());
    legs = inlineLegs_.data();
  } else {
    morePoints_ = points;
    moreLegs_.resize(legCount_);
    legs = moreLegs_.data();
  }
  length_ = 0.0f;
  // The same sums in the same order as length(), so both give the same figure.
  for (std::size_t i = 0; i < legCount_; ++i) {
    legs[i] = glm::distance(points[i], points[(i + 1) % points.size()]);
    length_ += legs[i];
  }
  // The stored facing belongs to the old points; this index matches no leg, so place() works it
  // out again.
  facingLeg_ = static_cast<std::uint32_t>(-1);
}

void PathFollower::place() {
  if (points.size() < 2) return;
  const bool cycle = loopMode == "cycle";
  if (!measuredAs(cycle)) measure(cycle);
  const float total = length_;
  if (total <= 0.0f) return;
  if (!(distance_ >= 0.0f && distance_ < total)) {  // within the path already, fmod would change nothing
    // fmod keeps the sign: on a path of 10, 23 becomes 3, but -1 stays -1 and needs the next line
    // to become 9.
    distance_ = std::fmod(distance_, total);
    if (distance_ < 0.0f) distance_ += total;
  }
  float left = distance_;
  const std::size_t legs = legCount_;
  const float* lengths = this->legs();
  const glm::vec3* at = measuredCount_ <= kInline ? inlinePoints_.data() : morePoints_.data();  // == points
  for (std::size_t i = 0; i < legs; ++i) {
    const float leg = lengths[i];
    // The last leg takes whatever is left, so rounding in the subtractions cannot leave the object
    // unplaced.
    if (left <= leg || i + 1 == legs) {
      const glm::vec3 a = at[i];
      const glm::vec3 b = at[i + 1 < measuredCount_ ? i + 1 : 0];
      const float t = leg > 0.0f ? std::min(left / leg, 1.0f) : 0.0f;
      gameObject().setPosition(a + (b - a) * t);
      if (faceDirection) {
        if (facingLeg_ != i) {  // a new leg: the way it faces changes only here
          const glm::vec3 dir(b.x - a.x, 0.0f, b.z - a.z);
          // A vertical or zero-length leg has no heading, so the object keeps the rotation it had.
          facingValid_ = glm::dot(dir, dir) > 1e-8f;
          if (facingValid_) facing_ = lookRotation(dir);
          facingLeg_ = static_cast<std::uint32_t>(i);
        }
        if (facingValid_) gameObject().setRotation(facing_);
      }
      return;
    }
    left -= leg;
  }
}

}  // namespace engine
