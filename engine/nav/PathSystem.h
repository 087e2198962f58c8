#pragma once
// PathSystem: the moving traffic as dense data. Every path follower that moves this frame (its
// object live, the follower enabled and started) has its lane — points, legs, progress, speed,
// pause, facing — in one packed array here, and the update phase moves them all in one pass
// over it, writing each object's position and rotation. A follower holds a handle (slot and
// generation) to its lane; a follower that stops moving takes its lane's state back and leaves
// the array by swap-remove, so hidden waves cost nothing and the array holds only what moves.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class PathFollower;

/// What a frame reads and writes of one follower. Two-point lanes (the traffic's) are held
/// whole; a longer path's points and legs stay with its follower.
struct LaneState {
  static constexpr std::uint32_t kNoLeg = static_cast<std::uint32_t>(-1);
  std::array<glm::vec3, 2> points{};  // the measured points of a two-point lane
  std::array<float, 2> legs{};        // their legs' lengths ("cycle": the way back second)
  float distance = 0.0f;         // along the path, world units
  float length = 0.0f;           // of the measured points
  float speed = 0.0f;            // the follower's speed as last read
  double resumeAt = 0.0;         // scaled time; 0 = until resume()
  glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint32_t pointCount = 0;     // the follower's points as last read
  std::uint32_t measuredCount = 0;  // points measured (0: not yet)
  std::uint32_t legCount = 0;
  std::uint32_t facingLeg = kNoLeg;  // the leg `facing` was worked out for
  bool paused = false;
  bool cycle = false;          // the follower's loop mode is "cycle", as last read
  bool measuredCycle = false;
  bool facingValid = false;    // that leg has a horizontal direction
  bool face = true;            // the follower's faceDirection, as last read
  bool stale = true;           // a public field of the follower was written since it was read
};

/// Handle of a follower's lane in the system: slot and the slot's generation.
struct LaneId {
  static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
  std::uint32_t slot = kNone;
  std::uint32_t generation = 0;
};

/// The lanes of the moving path followers. Owned by the World.
class PathSystem {
 public:
  /// Puts the follower's lane in the array (it moves from now on) or takes it out (its state
  /// goes back to the follower). The World calls this as the follower's state changes.
  void setMoving(PathFollower& follower, bool moving);
  /// The lane a handle names, or null when it names none (any more).
  LaneState* find(LaneId id) {
    if (id.slot >= slots_.size() || slots_[id.slot].generation != id.generation) return nullptr;
    return &lanes_[slots_[id.slot].index].state;
  }
  /// Moves every lane by `dt` seconds of scaled time at scaled time `now` and places its object
  /// (the followers' place in the update phase: they run before every other script).
  void moveAll(float dt, double now);
  /// Forgets every lane (scene replacement); followers keep their state.
  void clear();
  /// Lanes moving now.
  std::size_t movingCount() const { return lanes_.size(); }

 private:
  struct Lane {
    LaneState state;
    GameObject* object;
    PathFollower* owner;
    std::uint32_t slot;
  };
  struct Slot {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
  };
  std::vector<Lane> lanes_;  // packed: the moving ones only
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
};

}  // namespace engine
