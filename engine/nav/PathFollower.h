#pragma once
// PathFollower: moves its object along a list of world points at a constant speed, turning it to
// face the way it goes. At the end it starts over from the first point ("restart", a vehicle
// leaving the road and a new one coming in) or drives back to it ("cycle"). The game pauses the
// traffic at a crash — pause(0) holds it until resume() — and resumes it at a revive or restart.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

/// Waypoint motion of a traffic vehicle.
class PathFollower : public Behaviour {
 public:
  std::vector<glm::vec3> points;  ///< world positions, in driving order
  float speed = 5.0f;             ///< world units per second of scaled time
  float startOffset = 0.0f;       ///< distance along the path at which the object starts
  std::string loopMode = "restart";
  bool faceDirection = true;

  /// Stops the motion for `seconds` of scaled time; 0 means until resume().
  void pause(float seconds);
  void resume();
  bool isPaused() const { return paused_; }
  /// Distance travelled along the path since the start, in world units (wrapped to its length).
  float distance() const { return distance_; }
  /// Total length of the path (for "cycle", including the way back to the first point).
  float length() const;

  void onCreate() override;
  void onUpdate() override;

 private:
  void place();
  void measure(bool cycle);
  // The path as last measured: the points are scene data, so their leg lengths (and the way the
  // object faces on each leg) are worked out once, again only when the points or the mode change.
  // Short paths (a vehicle's lane) keep their copy inside the object, next to the rest of what a
  // frame reads.
  bool measuredAs(bool cycle) const;
  const float* legs() const { return measuredCount_ <= kInline ? inlineLegs_.data() : moreLegs_.data(); }
  static constexpr std::size_t kInline = 2;
  bool paused_ = false;
  bool measuredCycle_ = false;
  bool facingValid_ = false;  // the leg facing_ was worked out for has a horizontal direction
  float distance_ = 0.0f;
  float length_ = 0.0f;            // length() of the measured points
  std::uint32_t measuredCount_ = 0;  // points measured (0: not yet)
  std::uint32_t legCount_ = 0;
  std::uint32_t facingLeg_ = static_cast<std::uint32_t>(-1);  // that leg
  glm::quat facing_{1.0f, 0.0f, 0.0f, 0.0f};
  std::array<glm::vec3, kInline> inlinePoints_{};
  std::array<float, kInline> inlineLegs_{};  // length of each leg ("cycle": the way back last)
  double resumeAt_ = 0.0;                    // scaled time; 0 = until resume()
  std::vector<glm::vec3> morePoints_;        // the copy and legs of longer paths
  std::vector<float> moreLegs_;
};

}  // namespace engine
