#include "app/render/ReplayOverlay.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/replay/ReplayPlayer.h"

namespace app {

void ReplayOverlay::clear() {
  poses_.clear();
  outlines_.clear();
  hasContact_ = atContact_ = false;
  fromAbove_ = false;
}

void ReplayOverlay::build(const engine::ReplayRecord& record, double time, bool atContact) {
  clear();
  if (record.empty()) return;
  atContact_ = atContact;
  const std::size_t at = record.frameAt(time);
  const engine::RecordedFrame& f = record.frames[at];
  auto add = [&](std::uint64_t object) {
    engine::RecordedBody b;
    if (object == 0 || !record.poseAt(time, object, b)) return;
    poses_.push_back({object, b.position, b.rotation});
    if (b.flags & engine::RecordedBody::kHasBox)
      outlines_.push_back({b.box.oriented(), object == f.subject.object || object == record.contactObject});
  };
  add(f.subject.object);
  for (std::uint32_t k = 0; k < f.nearCount && k < engine::RecordedFrame::kMaxNear; ++k) add(f.near[k].object);
  std::sort(poses_.begin(), poses_.end(), [](const Pose& a, const Pose& b) { return a.object < b.object; });
  hasContact_ = record.contactObject != 0;
  contact_ = record.contactPoint;
  // The bus's way over the part replayed, for a camera that keeps all of it in view.
  const engine::RecordedFrame& last = record.frames.back();
  const double from = std::max(record.frames.front().time, record.contactTime() - engine::ReplayPlayer::kLead);
  busTo_ = last.subject.position;
  busFrom_ = record.frames[record.frameAt(from)].subject.position;
  heading_ = last.subject.rotation * glm::vec3(0, 0, 1);
  heading_.y = 0.0f;
  heading_ = glm::length(heading_) > 1e-3f ? glm::normalize(heading_) : glm::vec3(0, 0, 1);
}

void ReplayOverlay::lookFromAbove(Band band) {
  fromAbove_ = !poses_.empty();
  band_ = band;
}

bool ReplayOverlay::camera(float aspect, float fieldOfView, CameraView& out) const {
  if (!fromAbove_) return false;
  // Looking straight down with the bus's heading to the right of the screen: the bus drives
  // across the band and the traffic comes down or up through it.
  const glm::vec3 across(-heading_.z, 0.0f, heading_.x);  // the screen's up, on the ground
  const glm::vec3 target = hasContact_ ? contact_ : busTo_;
  const float travelled = std::abs(glm::dot(busTo_ - busFrom_, heading_));
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // High enough that the band holds 4 units either side of the way and the screen's width the
  // whole way with room at both ends.
  const float forBand = 4.0f / (band_.half * tanHalf);
  const float forWay = (0.5f * travelled + 5.0f) / (std::max(aspect, 0.1f) * tanHalf);
  const float height = std::max(forBand, forWay);
  // The middle of the way at the band's height on the screen: the camera stands that far from
  // it towards the screen's top.
  const glm::vec3 middle = target - heading_ * (0.5f * glm::dot(target - busFrom_, heading_));
  const glm::vec3 ground(middle.x, target.y, middle.z);
  out.present = true;
  out.position = ground - across * (band_.centre * height * tanHalf) + glm::vec3(0.0f, height, 0.0f);
  out.forward = glm::vec3(0.0f, -1.0f, 0.0f);
  out.up = across;
  out.fieldOfView = fieldOfView;
  out.nearPlane = 0.5f;
  out.farPlane = height + 50.0f;
  return true;
}

const ReplayOverlay::Pose* ReplayOverlay::poseOf(std::uint64_t object) const {
  const auto it = std::lower_bound(poses_.begin(), poses_.end(), object,
                                   [](const Pose& p, std::uint64_t o) { return p.object < o; });
  return it != poses_.end() && it->object == object ? &*it : nullptr;
}

}  // namespace app
