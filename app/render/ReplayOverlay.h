#pragma once
// ReplayOverlay: what the view shows of a crash's record at one recorded moment — the pose each
// recorded object takes instead of its frozen one, the hit boxes to outline (the bus and the
// vehicle that touched it in the warning colour) and the point of contact. Made from the record
// alone (no world, no GL), again for every drawn frame into the same storage.

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"
#include "app/render/FrameContents.h"
#include "engine/replay/ReplayRecord.h"

namespace app {

class ReplayOverlay {
 public:
  /// An object drawn at a recorded pose (world position and rotation; its own scale is kept).
  struct Pose {
    std::uint64_t object;
    glm::vec3 position;
    glm::quat rotation;
  };
  /// A hit box to outline.
  struct Outline {
    engine::OrientedBox box;
    bool warning;  ///< the bus or the vehicle that crashed it
  };

  /// A band of the screen, in normalised device height (-1 bottom, 1 top).
  struct Band {
    float centre, half;
  };
  /// Below the revive and fail dialogs of the portrait layout: what of the screen they leave (the
  /// fail dialog's panel reaches lower than the revive countdown's, to about -0.73).
  static constexpr Band kBelowDialogs{-0.86f, 0.12f};

  /// Fills the overlay from `record` at recorded time `time`; `atContact`: the replay holds the
  /// moment of contact (the marker is drawn larger then).
  void build(const engine::ReplayRecord& record, double time, bool atContact);
  /// Shows the replay from straight above instead of from the scene's camera, the road's way
  /// across the screen, the bus's last seconds and the contact inside `band` (the game's dialogs
  /// cover the middle of the screen, where the scene's camera has the bus). Call after build().
  void lookFromAbove(Band band);
  /// The camera to draw the replay with, for a view of `aspect` (width / height); false when the
  /// scene's own camera is to be used.
  bool camera(float aspect, float fieldOfView, CameraView& out) const;
  void clear();
  bool empty() const { return poses_.empty(); }

  /// The recorded pose of `object`, or null when it is not recorded at this moment.
  const Pose* poseOf(std::uint64_t object) const;
  const std::vector<Pose>& poses() const { return poses_; }
  const std::vector<Outline>& outlines() const { return outlines_; }
  /// Where the boxes met (world), and whether a vehicle did.
  bool hasContact() const { return hasContact_; }
  const glm::vec3& contact() const { return contact_; }
  bool atContact() const { return atContact_; }

 private:
  std::vector<Pose> poses_;  // by object serial
  std::vector<Outline> outlines_;
  bool hasContact_ = false, atContact_ = false;
  glm::vec3 contact_{0.0f};
  bool fromAbove_ = false;
  Band band_{0.0f, 1.0f};
  glm::vec3 busFrom_{0.0f}, busTo_{0.0f}, heading_{0.0f, 0.0f, 1.0f};  // the bus's way over the replay
};

}  // namespace app
