#pragma once
// PathFollower: moves its object along a list of world points at a constant speed, turning it to
// face the way it goes. At the end it starts over from the first point ("restart", a vehicle
// leaving the road and a new one coming in) or drives back to it ("cycle"). The game pauses the
// traffic at a crash — pause(0) holds it until resume() — and resumes it at a revive or restart.
//
// While it moves, its lane (progress, speed, the measured points, the way it faces) lives in the
// world's PathSystem, in one packed array with every other moving follower; the follower holds
// a handle to it. Its public fields report their writes, so the lane reads them again only then.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Watched.h"
#include "engine/nav/PathSystem.h"

namespace engine {

/// Waypoint motion of a traffic vehicle.
class PathFollower : public Behaviour {
 public:
  PathFollower() = default;
  /// A copy follows the same path from the same state, with a lane of its own.
  PathFollower(const PathFollower& other);

  WatchedList<glm::vec3, PathFollower> points{*this};       ///< world positions, in driving order
  Watched<float, PathFollower> speed{*this, 5.0f};          ///< world units per second of scaled time
  float startOffset = 0.0f;                                 ///< distance along the path at which the object starts
  Watched<std::string, PathFollower> loopMode{*this, "restart"};  ///< "restart" or "cycle"
  Watched<bool, PathFollower> faceDirection{*this, true};   ///< turn the object to face the way it goes

  /// Stops the motion for `seconds` of scaled time; 0 means until resume().
  void pause(float seconds);
  void resume();
  bool isPaused() const { return state().paused; }
  /// Distance travelled along the path since the start, in world units (wrapped to its length).
  float distance() const { return state().distance; }
  /// Total length of the path (for "cycle", including the way back to the first point).
  float length() const;

  void onCreate() override;
  /// The motion of one frame. The world moves plain followers through the PathSystem instead;
  /// this is the same step for one follower (classes made from it).
  void onUpdate() override;

  /// One frame's motion of a lane: `dt` seconds of scaled time at scaled time `now`.
  static void move(LaneState& lane, PathFollower& follower, GameObject& object, float dt, double now);

 private:
  friend class PathSystem;
  template <class, class>
  friend class Watched;
  template <class, class>
  friend class WatchedList;
  /// A public field was written: the lane reads the fields again before it next moves.
  void fieldWritten() { state().stale = true; }
  /// The lane's state: in the PathSystem while it moves, here otherwise.
  LaneState& state();
  const LaneState& state() const { return const_cast<PathFollower*>(this)->state(); }

  /// Places the object where the lane's distance says.
  static void place(LaneState& lane, PathFollower& follower, GameObject& object);
  /// Reads the public fields into the lane and measures the points again if they changed.
  static void read(LaneState& lane, PathFollower& follower);
  static bool measuredAs(const LaneState& lane, const PathFollower& follower);
  static void measure(LaneState& lane, PathFollower& follower);

  // The path as last measured: the points are scene data, so their leg lengths (and the way the
  // object faces on each leg) are worked out once, again only when the points or the mode change.
  // A two-point lane is kept inside the lane; a longer path's copy and legs stay here.
  static constexpr std::size_t kInline = 2;
  LaneState state_;  // while the follower does not move
  LaneId lane_;      // its lane while it moves
  std::vector<glm::vec3> morePoints_;
  std::vector<float> moreLegs_;
};

}  // namespace engine
