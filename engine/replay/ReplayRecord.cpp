/*
 * Looks things up in a frozen recording and blends poses between its frames. poseAt() picks a
 * frame with frameAt(), fetches the object there and in the next frame through bodyIn(), then
 * interpolates. The binary search needs frames to stay in time order.
 */
#include "engine/replay/ReplayRecord.h"

#include <algorithm>

#include <glm/gtc/matrix_access.hpp>

namespace engine {

OrientedBox RecordedBox::oriented() const {
  OrientedBox b;
  b.centre = centre;
  b.half = half;
  b.axes = glm::mat3_cast(glm::normalize(turn));
  return b;
}

RecordedBox RecordedBox::of(const OrientedBox& box) {
  RecordedBox r;
  r.centre = box.centre;
  r.half = box.half;
  r.turn = glm::normalize(glm::quat_cast(box.axes));
  return r;
}

const std::string& ReplayRecord::nameOf(std::uint64_t object) const {
  static const std::string none;
  for (const RecordedName& n : names)
    if (n.object == object) return n.name;
  return none;
}

std::size_t ReplayRecord::frameAt(double time) const {
  // Finds the first later frame, so the answer is the one before it: with times 1, 2, 3 and time
  // 2.5 it stops at index 2 and 1 is returned.
  const auto after = std::upper_bound(frames.begin(), frames.end(), time,
                                      [](double t, const RecordedFrame& f) { return t < f.time; });
  return after == frames.begin() ? 0 : static_cast<std::size_t>(after - frames.begin()) - 1;
}

const RecordedBody* ReplayRecord::bodyIn(std::size_t index, std::uint64_t object) const {
  // Unused bodies carry serial 0, so asking for 0 must not match one.
  if (index >= frames.size() || object == 0) return nullptr;
  const RecordedFrame& f = frames[index];
  if (f.subject.object == object) return &f.subject;
  const std::size_t n = std::min<std::size_t>(f.nearCount, RecordedFrame::kMaxNear);
  for (std::size_t k = 0; k < n; ++k)
    if (f.near[k].object == object) return &f.near[k];
  return nullptr;
}

bool ReplayRecord::poseAt(double time, std::uint64_t object, RecordedBody& out) const {
  if (frames.empty()) return false;
  const std::size_t i = frameAt(time);
  const RecordedBody* a = bodyIn(i, object);
  const RecordedBody* b = i + 1 < frames.size() ? bodyIn(i + 1, object) : nullptr;
  if (!a && !b) return false;
  // Seen in just one of the two frames, the object takes that frame's pose unblended.
  if (!a || !b) {
    out = a ? *a : *b;
    return true;
  }
  const double t0 = frames[i].time, t1 = frames[i + 1].time;
  // Frames at 1.0 and 1.5 with time 1.2 give s = 0.4; equal times would divide by zero.
  const float s = t1 > t0 ? static_cast<float>(std::clamp((time - t0) / (t1 - t0), 0.0, 1.0)) : 0.0f;
  // Serial and flags cannot be blended, so they stay those of the earlier frame.
  out = *a;
  out.position = glm::mix(a->position, b->position, s);
  out.rotation = glm::slerp(a->rotation, b->rotation, s);
  out.box.centre = glm::mix(a->box.centre, b->box.centre, s);
  out.box.half = glm::mix(a->box.half, b->box.half, s);
  out.box.turn = glm::slerp(a->box.turn, b->box.turn, s);
  return true;
}

void ReplayRecord::clear() {
  frames.clear();
  contactObject = 0;
  contactPoint = glm::vec3(0.0f);
  names.clear();
}

}  // namespace engine
