#pragma once
// ResolutionControl: the 3D scene's resolution as a fraction of the screen's, following the time
// the frames take. Judged over short windows of frames: a window slower than the slow rate steps
// the scale down (at once as far as the window's time says the pixels must shrink, to half across
// at the least); only after several windows in a row at the fast rate, when there is time to
// spare even for the larger picture, does it step back up, so the scale does not swing to and
// fro. The setting (`--render-scale`, the page's `render-scale`) is read here too.

#include <optional>
#include <string>

namespace app {

class ResolutionControl {
 public:
  static constexpr float kLowestScale = 0.5f, kScaleDown = 0.8f, kScaleUp = 1.15f;
  /// Windows in a row at the fast rate before the scale climbs.
  static constexpr int kFastWindows = 3;

  /// What the frame times mean and when to act on them.
  struct Tuning {
    double slowFps;         ///< a window below this many frames per second lowers the scale
    double fastFps;         ///< windows at this rate or more count towards raising it
    double windowSeconds;   ///< real time a window spans
  };
  /// The desktop feeds each frame's own work (drawing finished, no wait for the screen): below 60
  /// frames per second it lowers the scale, and it climbs back only when the larger picture
  /// (1.15 across, 1.32 the pixels) would still fit in a 60th of a second with a tenth to spare.
  static constexpr Tuning kDesktop{60.0, 90.0, 0.5};
  /// The browser can tell only the time between animation frames, which the screen's rate caps.
  static constexpr Tuning kBrowser{45.0, 57.0, 1.0};

  /// The setting: the scale follows the frame time ("auto"), or stays at a fixed scale.
  struct Setting {
    bool adaptive = true;
    float scale = 1.0f;  ///< the fixed scale, or where an adaptive one starts
  };
  /// Reads "auto" or a number from 0.5 to 1; nothing for anything else.
  static std::optional<Setting> parse(const std::string& text);

  ResolutionControl(Setting setting, Tuning tuning);

  /// Counts a drawn frame that ended at `now` (real seconds) and took `frameSeconds`. True when
  /// the scale changed with it.
  bool frameDrawn(double now, double frameSeconds);
  /// The scene's resolution across (and down) as a fraction of the screen's, kLowestScale..1.
  float scale() const { return scale_; }
  bool adaptive() const { return adaptive_; }
  /// Frames per second that the frame times of the last whole window came to (0 before one).
  double lastFps() const { return lastFps_; }

 private:
  bool adaptive_;
  float scale_;
  Tuning tuning_;
  double windowStart_ = -1.0, windowTime_ = 0.0;
  int windowFrames_ = 0, fastWindows_ = 0;
  double lastFps_ = 0.0;
};

}  // namespace app
