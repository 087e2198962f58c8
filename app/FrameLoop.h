#pragma once
// FrameLoop: the part of a drawn frame that both front ends (the desktop window and the browser
// page) share — real time turned into fixed world steps of 1/60 s of game time (as many per drawn
// frame as real time asks, so a sustained low frame rate still plays in real time; a long pause
// such as a tab coming back counts as a quarter of a second at most), the world standing still
// under a full-screen ad, the frame before a scene change always drawn (no more steps after one
// that released a scene load), and the tyre trails' points recorded after each step.
//
// Behind the game scene's opaque start-up cover nothing of the world is seen and every tap goes to
// the cover, so there the loop runs the start-up's steps as fast as the machine allows (for a
// slice of real time per drawn frame) instead of in real time: the same steps of 1/60 s of game
// time, so the start-up plays exactly as it would, only sooner. The front ends draw only the UI
// and keep the sound muted meanwhile. Knows nothing of windows or GL.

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
  /// Real time one frame may count at most (s): a hiccup longer than that is not caught up.
  static constexpr double kLongestFrame = 0.25;
  /// World steps per drawn frame at most in real time: the whole of the longest frame, so a
  /// steady 4 frames per second still keeps game time real.
  static constexpr int kMaxStepsPerFrame = 15;
  /// Real time per drawn frame spent on steps behind the start-up cover (s): the page or window
  /// still draws the cover's progress and takes its events some 40 times a second.
  static constexpr double kStartUpSlice = 0.022;
  /// World steps per drawn frame at most behind the start-up cover.
  static constexpr int kMaxStartUpSteps = 600;

  /// Real time per drawn frame a background scene load may build for (s).
  static constexpr double kSceneLoadSlice = 0.008;

  /// `world` must outlive the loop. Gives the world's background loads a time budget per frame.
  explicit FrameLoop(engine::World& world);

  /// Marks the beginning of a drawn frame at `now` (real seconds, any steady origin) and
  /// returns the real time since the previous one, at most kLongestFrame (0 at the first).
  double beginFrame(double now);
  /// Steps the world through `realDt` real seconds in whole steps; `beforeStep` runs before each
  /// (the front end feeds its input axes there). Under a full-screen ad no step runs and no time
  /// is kept for later; `now` (real seconds) marks when an ad came up. Returns the steps run.
  int advance(double realDt, double now, const std::function<void()>& beforeStep);

  /// Whether a full-screen ad covered the game at the last advance().
  bool covering() const { return covering_; }
  /// Whether the game scene's opaque start-up cover is up: the world is not seen (the front end
  /// draws only the UI) and not heard, and advance() runs steps as fast as it can.
  bool startingUp() const;
  /// How far the start-up has come, 0..1 (1 when there is none): the traffic switched on of the
  /// traffic the start-up switches on, one vehicle a step.
  float startUpProgress() const;
  /// Real seconds of the ad on screen at `now` (0 without one).
  double adShownFor(double now) const { return covering_ ? now - adShownAt_ : 0.0; }
  /// Closes the ad on screen, as watched to the end once its countdown has run out at `now`.
  void closeAd(double now);

 private:
  void step(const std::function<void()>& beforeStep);

  engine::World& world_;
  double last_ = -1.0;
  double accumulator_ = 0.0;
  bool covering_ = false;
  double adShownAt_ = 0.0;
};

}  // namespace app
