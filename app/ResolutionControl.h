#pragma once
// ResolutionControl: the 3D scene's resolution as a fraction of the screen's, following the frame
// rate. Judged over windows of about a second: a window below the slow rate steps the scale down
// (to half across at the least); only after several windows in a row at the fast rate, when the
// screen has time to spare, does it step back up, so the scale does not swing to and fro.

namespace app {

class ResolutionControl {
 public:
  /// Frames per second below which a window lowers the scale, and at or above which it counts
  /// towards raising it again.
  static constexpr double kSlowFps = 45.0, kFastFps = 57.0;
  /// Windows in a row at kFastFps or more before the scale climbs.
  static constexpr int kFastWindows = 3;
  static constexpr float kLowestScale = 0.5f, kScaleDown = 0.8f, kScaleUp = 1.15f;

  /// With `adaptive` false the scale stays at `scale` (clamped to kLowestScale..1).
  explicit ResolutionControl(bool adaptive = true, float scale = 1.0f);

  /// Counts a drawn frame at `now` (real seconds). True when the scale changed with it.
  bool frameDrawn(double now);
  /// The scene's resolution across (and down) as a fraction of the screen's, kLowestScale..1.
  float scale() const { return scale_; }
  bool adaptive() const { return adaptive_; }
  /// Frames per second of the last whole window (0 before the first).
  double lastFps() const { return lastFps_; }

 private:
  bool adaptive_;
  float scale_;
  double windowStart_ = -1.0;
  int windowFrames_ = 0, fastWindows_ = 0;
  double lastFps_ = 0.0;
};

}  // namespace app
