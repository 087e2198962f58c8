#pragma once
// FlightRecorder: a ring of the last few seconds of frames, each the pose and box of a subject
// object and of the objects nearest to it (within a radius, at most RecordedFrame::kMaxNear, the
// nearest first). Its memory is taken once, when it is made: recording a frame allocates nothing.
// A copy of the ring, oldest frame first, is what a contact freezes.
//
// Recording runs every frame, so it is kept to a few additions per object: the caller offers the
// objects with their positions, and an object's box is worked out from its pose and a shape
// measured once (TrackedShape: the box's place and turn relative to the object), not from its
// world matrix each time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/replay/ReplayRecord.h"

namespace engine {

class GameObject;

/// An object's box relative to its own pose (position and rotation), measured once: valid as
/// long as the object's scale and its BoxCollider's size and centre stay as they were.
struct TrackedShape {
  bool hasBox = false;
  glm::vec3 offset{0.0f};  ///< box centre in the object's turned frame, world units
  glm::vec3 half{0.0f};    ///< world half extents
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};  ///< box axes relative to the object's rotation
  /// Measures `object`'s first BoxCollider (none: hasBox false).
  static TrackedShape of(const GameObject& object);
};

class FlightRecorder {
 public:
  /// `radius`: world units around the subject within which other objects are recorded;
  /// `frames`: how many frames the ring holds.
  FlightRecorder(float radius, std::size_t frames);

  /// Starts a frame at `time` (scaled seconds) around `subject` at world `position`, whose box
  /// is `shape` (measured once, as for the others).
  void beginFrame(double time, const GameObject& subject, const TrackedShape& shape, const glm::vec3& position,
                  std::uint32_t flags, std::uint32_t events);
  /// Offers another object at world `position` for the frame begun: it is kept while it is
  /// within the radius and among the nearest kMaxNear offered. `object` and `shape` must stay
  /// valid until endFrame().
  void offer(const GameObject& object, const TrackedShape& shape, const glm::vec3& position, std::uint32_t flags);
  /// Writes the frame into the ring, over the oldest one.
  void endFrame();
  /// World position of the subject of the frame begun last.
  const glm::vec3& centre() const { return centre_; }

  /// Frames held (up to the ring's size).
  std::size_t capacity() const { return ring_.size(); }
  std::size_t size() const { return count_; }
  /// Copies the ring into `out.frames`, oldest first, with every box placed in the world (the
  /// rest of `out` is left as it is).
  void freeze(ReplayRecord& out) const;
  /// Forgets every frame (a new scene).
  void clear();
  float radius() const { return radius_; }

 private:
  struct Candidate {
    const GameObject* object;
    const TrackedShape* shape;
    std::uint32_t flags;
    float distance2;
    glm::vec3 position;
  };

  // The ring keeps each body's box as its shape relative to the pose (offset, half, turn) and
  // places it in the world only when frozen, so a frame costs copies, not turns.
  static void keepShape(RecordedBody& b, const TrackedShape& shape);
  static void placeBox(RecordedBody& b);

  float radius_;
  std::vector<RecordedFrame> ring_;  // taken once
  std::size_t next_ = 0;             // slot the next frame goes to
  std::size_t count_ = 0;
  // The frame being recorded.
  RecordedFrame* open_ = nullptr;
  glm::vec3 centre_{0.0f};
  std::array<Candidate, RecordedFrame::kMaxNear> nearest_{};
  std::size_t kept_ = 0;
};

}  // namespace engine
