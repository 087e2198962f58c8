#include "engine/nav/PathSystem.h"

#include "engine/core/GameObject.h"
#include "engine/nav/PathFollower.h"

namespace engine {

void PathSystem::setMoving(PathFollower& follower, bool moving) {
  const bool isMoving = find(follower.lane_) != nullptr;
  if (moving == isMoving) return;
  if (moving) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
      slot = freeSlots_.back();
      freeSlots_.pop_back();
    } else {
      slot = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    slots_[slot].index = static_cast<std::uint32_t>(lanes_.size());
    lanes_.push_back({follower.state_, &follower.gameObject(), &follower, slot});
    follower.lane_ = {slot, slots_[slot].generation};
    return;
  }
  // Out: the state goes back to the follower, the last lane takes this one's place.
  Slot& slot = slots_[follower.lane_.slot];
  const std::uint32_t at = slot.index;
  follower.state_ = lanes_[at].state;
  if (at + 1 != lanes_.size()) {
    lanes_[at] = lanes_.back();
    slots_[lanes_[at].slot].index = at;
  }
  lanes_.pop_back();
  ++slot.generation;  // the follower's handle, and any copy of it, names nothing now
  freeSlots_.push_back(follower.lane_.slot);
  follower.lane_ = {};
}

void PathSystem::moveAll(float dt, double now) {
  // One pass over the packed lanes. Each writes its object, scattered in memory: ask for the
  // objects of a few lanes ahead so they arrive while this one is worked out.
  constexpr std::size_t kAhead = 16;
  const std::size_t count = lanes_.size();
  Lane* lane = lanes_.data();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(&lane[i + kAhead].object->transform(), 1);  // the line placing writes
    PathFollower::move(lane[i].state, *lane[i].owner, *lane[i].object, dt, now);
  }
}

void PathSystem::clear() {
  while (!lanes_.empty()) setMoving(*lanes_.back().owner, false);
}

}  // namespace engine
