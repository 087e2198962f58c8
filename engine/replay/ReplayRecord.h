#pragma once
// ReplayRecord: a few seconds of recorded frames — one subject object's pose and box and those of
// the objects nearest to it, frame by frame — with the moment of contact that ended them. It is
// what a flight recorder freezes, what a replay file holds and what a replay view plays.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// An oriented box as recorded: world centre, half extents (world units) and the turn of its axes.
struct RecordedBox {
  glm::vec3 centre{0.0f};
  glm::vec3 half{0.0f};
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  OrientedBox oriented() const;
  static RecordedBox of(const OrientedBox& box);
};

/// One object in one frame: which object (its process-unique serial), its world pose and box.
struct RecordedBody {
  /// Bits of `flags`.
  static constexpr std::uint32_t kArmed = 1;   ///< the object could end the run by touching the subject
  static constexpr std::uint32_t kHasBox = 2;  ///< `box` holds the object's volume (else it has none)

  std::uint64_t object = 0;  ///< GameObject serial (ObjectId::serial); 0 for none
  std::uint32_t flags = 0;
  glm::vec3 position{0.0f};  ///< world position of the object's origin
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< world rotation
  RecordedBox box;
};

/// One recorded frame.
struct RecordedFrame {
  /// Most objects kept beside the subject in one frame (the nearest first).
  static constexpr std::size_t kMaxNear = 8;
  /// Bits of `events`.
  static constexpr std::uint32_t kTap = 1;  ///< a tap sent the subject on in this frame

  double time = 0.0;          ///< scaled seconds of the world's clock at the end of the frame
  std::uint32_t events = 0;
  RecordedBody subject;
  std::uint32_t nearCount = 0;  ///< entries of `near` in use
  std::array<RecordedBody, kMaxNear> near{};
};

/// A body's name, for the summary and the view ("Level1Traffic/Car 3").
struct RecordedName {
  std::uint64_t object = 0;
  std::string name;
};

/// A frozen recording: frames in time order, the last one the frame of the contact.
class ReplayRecord {
 public:
  std::vector<RecordedFrame> frames;  ///< oldest first
  std::uint64_t contactObject = 0;    ///< serial of the body that touched the subject (0: none found)
  glm::vec3 contactPoint{0.0f};       ///< world point where the boxes met (or came nearest)
  std::vector<RecordedName> names;    ///< names of the subject and of the bodies in the frames

  bool empty() const { return frames.empty(); }
  /// Time of the contact (the last frame's time); 0 when empty.
  double contactTime() const { return frames.empty() ? 0.0 : frames.back().time; }
  /// Seconds the frames cover (0 with one frame or none).
  double span() const { return frames.size() < 2 ? 0.0 : frames.back().time - frames.front().time; }
  /// The name recorded for `object`, or "" when none is.
  const std::string& nameOf(std::uint64_t object) const;
  /// Index of the last frame whose time is at or before `time` (0 when `time` is before the first).
  std::size_t frameAt(double time) const;
  /// The body `object` in frame `index`, or null when it is not in that frame.
  const RecordedBody* bodyIn(std::size_t index, std::uint64_t object) const;
  /// `object`'s pose at `time`, between the two frames around it (position blended, rotation
  /// slerped, box alike); false when that object is in neither frame.
  bool poseAt(double time, std::uint64_t object, RecordedBody& out) const;
  void clear();
};

}  // namespace engine
