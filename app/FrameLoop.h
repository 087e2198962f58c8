#pragma once
// FrameLoop: the part of a drawn frame that both front ends (the desktop window and the browser
// page) share — real time turned into fixed world steps of 1/60 s of game time (several per
// drawn frame when drawing is slow, at most five, and a long pause such as a tab coming back
// counted as a quarter of a second at most), the world standing still under a full-screen ad,
// the frame before a scene change always drawn (no more steps after one that released a scene
// load), and the tyre trails' points recorded after each step. Knows nothing of windows or GL.

#include <functional>

#include "engine/core/Time.h"

namespace engine {
class World;
}

namespace app {

class FrameLoop {
 public:
  /// Game time per world step (s).
  static constexpr float kStep = engine::Time::kFixedStep;
  /// World steps per drawn frame at most: drawing that cannot keep up slows the game down
  /// rather than making it jump.
  static constexpr int kMaxStepsPerFrame = 5;
  /// Real time one frame may count at most (s).
  static constexpr double kLongestFrame = 0.25;

  /// `world` must outlive the loop.
  explicit FrameLoop(engine::World& world) : world_(world) {}

  /// Marks the beginning of a drawn frame at `now` (real seconds, any steady origin) and
  /// returns the real time since the previous one, at most kLongestFrame (0 at the first).
  double beginFrame(double now);
  /// Steps the world through `realDt` real seconds in whole steps; `beforeStep` runs before each
  /// (the front end feeds its input axes there). Under a full-screen ad no step runs and no time
  /// is kept for later; `now` (real seconds) marks when an ad came up. Returns the steps run.
  int advance(double realDt, double now, const std::function<void()>& beforeStep);

  /// Whether a full-screen ad covered the game at the last advance().
  bool covering() const { return covering_; }
  /// Real seconds of the ad on screen at `now` (0 without one).
  double adShownFor(double now) const { return covering_ ? now - adShownAt_ : 0.0; }
  /// Closes the ad on screen, as watched to the end once its countdown has run out at `now`.
  void closeAd(double now);

 private:
  engine::World& world_;
  double last_ = -1.0;
  double accumulator_ = 0.0;
  bool covering_ = false;
  double adShownAt_ = 0.0;
};

}  // namespace app
