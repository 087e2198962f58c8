/*
 * Moves an object along a line of points by keeping a distance travelled and turning it into a
 * position on one leg. The working values sit in a LaneState, either the follower's own or one
 * held by the world's PathSystem, and state() picks the one in use. A stale lane is read again
 * from the follower's fields before it is used, and the legs are measured again only if the points
 * or the loop mode differ. Each update then adds to the distance and places the object.
 */
#include "engine/nav/PathFollower.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"

namespace engine {

// Taking other.state() gives the copy the progress of an original that is moving in a PathSystem
// lane. lane_ is left out, so the copy does not take over that slot. The two long-path buffers
// must come along, since the copied state may count on them.
PathFollower::PathFollower(const PathFollower& other)
    : Behaviour(other),
      points(*this, other.points),
      speed(*this, other.speed),
      startOffset(other.startOffset),
      loopMode(*this, other.loopMode),
      faceDirection(*this, other.faceDirection),
      state_(other.state()),
      morePoints_(other.morePoints_),
      moreLegs_(other.moreLegs_) {}

LaneState& PathFollower::state() {
  if (lane_.slot != LaneId::kNone)
    if (LaneState* moving = world().paths().find(lane_)) return *moving;
  return state_;
}

float PathFollower::length() const {
  const std::vector<glm::vec3>& p = points.get();
  float total = 0.0f;
  for (std::size_t i = 1; i < p.size(); ++i) total += glm::distance(p[i - 1], p[i]);
  if (loopMode.get() == "cycle" && p.size() > 1) total += glm::distance(p.back(), p.front());
  return total;
}

void PathFollower::pause(float seconds) {
  LaneState& lane = state();
  lane.paused = true;
  // Zero means no end time: move() then waits until resume() clears the pause.
  lane.resumeAt = seconds > 0.0f ? world().time().time + seconds : 0.0;
}

void PathFollower::resume() { state().paused = false; }

void PathFollower::onCreate() {
  LaneState& lane = state();
  lane.distance = startOffset;
  place(lane, *this, gameObject());
}

void PathFollower::onUpdate() { move(state(), *this, gameObject(), world().time().deltaTime, world().time().time); }

void PathFollower::move(LaneState& lane, PathFollower& follower, GameObject& object, float dt, double now) {
  if (lane.stale) read(lane, follower);
  if (lane.pointCount < 2) return;
  if (lane.paused) {
    if (lane.resumeAt == 0.0 || now < lane.resumeAt) return;
    lane.paused = false;
  }
  lane.distance += lane.speed * dt;
  place(lane, follower, object);
}

void PathFollower::read(LaneState& lane, PathFollower& follower) {
  lane.stale = false;
  lane.speed = follower.speed;
  lane.face = follower.faceDirection;
  lane.cycle = follower.loopMode.get() == "cycle";
  lane.pointCount = static_cast<std::uint32_t>(follower.points.size());
  // The cycle flag and point count must be set before this test. A change of speed alone keeps the
  // measured legs.
  if (lane.pointCount >= 2 && !measuredAs(lane, follower)) measure(lane, follower);
}

bool PathFollower::measuredAs(const LaneState& lane, const PathFollower& follower) {
  const std::vector<glm::vec3>& points = follower.points.get();
  // Equal counts must be established first, because memcmp below reads measuredCount points from
  // both sides.
  if (lane.cycle != lane.measuredCycle || points.size() != lane.measuredCount) return false;
  // Bit for bit: equal bits are surely the measured points; anything else is measured again.
  const glm::vec3* copy = lane.measuredCount <= kInline ? lane.points.data() : follower.morePoints_.data();
  return std::memcmp(points.data(), copy, lane.measuredCount * sizeof(glm::vec3)) == 0;
}

void PathFollower::measure(LaneState& lane, PathFollower& follower) {
  const std::vector<glm::vec3>& points = follower.points.get();
  lane.measuredCount = static_cast<std::uint32_t>(points.size());
  lane.measuredCycle = lane.cycle;
  // Four points make four legs in a cycle, the last from point 3 back to point 0, and three legs
  // otherwise.
  lane.legCount = static_cast<std::uint32_t>(lane.cycle ? points.size() : points.size() - 1);
  float* legs;
  if (lane.measuredCount <= kInline) {
    std::copy(points.begin(), points.end(), lane.points.begin());
    legs = lane.legs.data();
  } else {
    follower.morePoints_ = points;
    follower.moreLegs_.resize(lane.legCount);
    legs = follower.moreLegs_.data();
  }
  lane.length = 0.0f;
  // The same sums in the same order as length(), so both give the same figure.
  for (std::size_t i = 0; i < lane.legCount; ++i) {
    legs[i] = glm::distance(points[i], points[(i + 1) % points.size()]);
    lane.length += legs[i];
  }
  // The same leg number may now point another way, so place() has to work out the facing again.
  lane.facingLeg = LaneState::kNoLeg;
}

void PathFollower::place(LaneState& lane, PathFollower& follower, GameObject& object) {
  if (lane.stale) read(lane, follower);
  if (lane.pointCount < 2) return;
  const float total = lane.length;
  if (total <= 0.0f) return;
  // With a length of 8, a distance of 10 becomes 2 and -1 becomes 7. A path that is not a cycle
  // wraps too, so its object jumps from the last point to the first.
  if (!(lane.distance >= 0.0f && lane.distance < total)) {  // within the path already, fmod would change nothing
    lane.distance = std::fmod(lane.distance, total);
    if (lane.distance < 0.0f) lane.distance += total;
  }
  float left = lane.distance;
  const std::size_t legs = lane.legCount;
  const bool inline_ = lane.measuredCount <= kInline;
  const float* lengths = inline_ ? lane.legs.data() : follower.moreLegs_.data();
  const glm::vec3* at = inline_ ? lane.points.data() : follower.morePoints_.data();  // == points
  for (std::size_t i = 0; i < legs; ++i) {
    const float leg = lengths[i];
    // On legs of 3 and 5, a distance of 4 leaves 1 for the second leg, so t is 0.2. The last leg
    // takes whatever is left, so a rounding remainder still places the object.
    if (left <= leg || i + 1 == legs) {
      const glm::vec3 a = at[i];
      const glm::vec3 b = at[i + 1 < lane.measuredCount ? i + 1 : 0];
      const float t = leg > 0.0f ? std::min(left / leg, 1.0f) : 0.0f;
      object.setPosition(a + (b - a) * t);
      if (lane.face) {
        if (lane.facingLeg != i) {  // a new leg: the way it faces changes only here
          // Height is dropped to keep the object level. On a leg that runs almost straight up the
          // direction is too short to use, and the object keeps its rotation.
          const glm::vec3 dir(b.x - a.x, 0.0f, b.z - a.z);
          lane.facingValid = glm::dot(dir, dir) > 1e-8f;
          if (lane.facingValid) lane.facing = lookRotation(dir);
          lane.facingLeg = static_cast<std::uint32_t>(i);
        }
        if (lane.facingValid) object.setRotation(lane.facing);
      }
      return;
    }
    left -= leg;
  }
}

}  // namespace engine
