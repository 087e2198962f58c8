#pragma once
// PathFollower: moves its object along a list of world points at a constant speed, turning it to
// face the way it goes. At the end it starts over from the first point ("restart", a vehicle
// leaving the road and a new one coming in) or drives back to it ("cycle"). The game pauses the
// traffic at a crash — pause(0) holds it until resume() — and resumes it at a revive or restart.

#include <string>
#include <vector>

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
  float distance_ = 0.0f;
  bool paused_ = false;
  double resumeAt_ = 0.0;  // scaled time; 0 = until resume()
  float length_ = 0.0f;     // length() of the points, measured when their count changes
  std::size_t lengthFor_ = 0;
};

}  // namespace engine
