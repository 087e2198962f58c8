/*
 * Keeps a ring of recorded frames, written in place and copied out on demand. beginFrame opens the
 * slot at next_ and fills in the subject, offer only ranks candidates in nearest_, and endFrame
 * copies the survivors into the slot and advances the ring. Boxes stay relative to their body
 * until freeze places them in its copies. In a full ring the open slot is also the oldest frame,
 * so freeze belongs between endFrame and the next beginFrame.
 */
#include "engine/replay/FlightRecorder.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

TrackedShape TrackedShape::of(const GameObject& object) {
  TrackedShape s;
  const BoxCollider* box = object.getComponent<BoxCollider>();
  if (!box) return s;
  const OrientedBox b = box->orientedBox();
  const glm::quat inverse = glm::inverse(object.rotation());
  s.hasBox = true;
  // Scale is not divided out, so this stays in world units: an object at (10,0,0) turned 90
  // degrees about y, with its box centre at (12,0,0), gives (0,0,2).
  s.offset = inverse * (b.centre - object.position());
  s.half = b.half;
  s.turn = glm::normalize(inverse * glm::quat_cast(b.axes));
  return s;
}

FlightRecorder::FlightRecorder(float radius, std::size_t frames) : radius_(radius), ring_(std::max<std::size_t>(frames, 1)) {}

void FlightRecorder::keepShape(RecordedBody& b, const TrackedShape& shape) {
  if (shape.hasBox) {
    b.flags |= RecordedBody::kHasBox;
    b.box = RecordedBox{shape.offset, shape.half, shape.turn};
  } else {
    b.box = RecordedBox{glm::vec3(0.0f), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
  }
}

// Overwrites the relative offset and turn with world values, so it may run only once per body, on
// a copy and not on the ring.
void FlightRecorder::placeBox(RecordedBody& b) {
  b.box.centre = b.position + b.rotation * b.box.centre;
  b.box.turn = glm::normalize(b.rotation * b.box.turn);
}

void FlightRecorder::beginFrame(double time, const GameObject& subject, const TrackedShape& shape,
                                const glm::vec3& position, std::uint32_t flags, std::uint32_t events) {
  open_ = &ring_[next_];
  centre_ = position;
  open_->time = time;
  open_->events = events;
  RecordedBody& b = open_->subject;
  b.object = subject.id().serial;
  b.flags = flags & ~RecordedBody::kHasBox;
  b.position = position;
  b.rotation = subject.rotation();
  keepShape(b, shape);
  open_->nearCount = 0;
  kept_ = 0;
}

void FlightRecorder::offer(const GameObject& object, const TrackedShape& shape, const glm::vec3& position,
                           std::uint32_t flags) {
  if (!open_) return;
  const glm::vec3 d = position - centre_;
  const float d2 = glm::dot(d, d);
  // Negated so that a NaN distance is turned away too.
  if (!(d2 <= radius_ * radius_)) return;
  // Kept sorted, nearest first: the farthest kept one falls out when a nearer one comes.
  std::size_t at = kept_;
  while (at > 0 && nearest_[at - 1].distance2 > d2) --at;
  if (at >= nearest_.size()) return;
  // With 1, 4, 9 kept and room left, a new 4 lands at index 2 and the 9 moves to 3; a full list
  // loses its last entry.
  const std::size_t last = kept_ < nearest_.size() ? kept_ : nearest_.size() - 1;
  for (std::size_t k = last; k > at; --k) nearest_[k] = nearest_[k - 1];
  nearest_[at] = {&object, &shape, flags, d2, position};
  if (kept_ < nearest_.size()) ++kept_;
}

void FlightRecorder::endFrame() {
  if (!open_) return;
  for (std::size_t k = 0; k < kept_; ++k) {
    const Candidate& c = nearest_[k];
    RecordedBody& b = open_->near[k];
    b.object = c.object->id().serial;
    b.position = c.position;
    b.rotation = c.object->rotation();
    b.flags = c.flags & ~RecordedBody::kHasBox;
    keepShape(b, *c.shape);
  }
  open_->nearCount = static_cast<std::uint32_t>(kept_);
  open_ = nullptr;
  next_ = (next_ + 1) % ring_.size();
  if (count_ < ring_.size()) ++count_;
}

void FlightRecorder::freeze(ReplayRecord& out) const {
  out.frames.resize(count_);
  // Adding the ring size first keeps the unsigned subtraction from wrapping: size 5, next_ 1,
  // count_ 3 gives slots 3, 4, 0.
  const std::size_t oldest = (next_ + ring_.size() - count_) % ring_.size();
  for (std::size_t k = 0; k < count_; ++k) {
    RecordedFrame& f = out.frames[k];
    f = ring_[(oldest + k) % ring_.size()];
    placeBox(f.subject);
    for (std::uint32_t n = 0; n < f.nearCount; ++n) placeBox(f.near[n]);
  }
}

void FlightRecorder::clear() {
  next_ = 0;
  count_ = 0;
  open_ = nullptr;
  kept_ = 0;
}

}  // namespace engine
