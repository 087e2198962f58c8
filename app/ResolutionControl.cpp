#include "app/ResolutionControl.h"

#include <algorithm>

namespace app {

ResolutionControl::ResolutionControl(bool adaptive, float scale)
    : adaptive_(adaptive), scale_(std::clamp(scale, kLowestScale, 1.0f)) {}

bool ResolutionControl::frameDrawn(double now) {
  if (!adaptive_) return false;
  if (windowStart_ < 0.0) {
    windowStart_ = now;
    return false;
  }
  ++windowFrames_;
  const double elapsed = now - windowStart_;
  if (elapsed < 1.0) return false;
  const double fps = windowFrames_ / elapsed;
  lastFps_ = fps;
  windowStart_ = now;
  windowFrames_ = 0;
  const float before = scale_;
  if (fps < kSlowFps) {
    fastWindows_ = 0;
    scale_ = std::max(kLowestScale, scale_ * kScaleDown);
  } else if (fps >= kFastFps && scale_ < 1.0f && ++fastWindows_ >= kFastWindows) {
    fastWindows_ = 0;
    scale_ = std::min(1.0f, scale_ * kScaleUp);
  }
  return scale_ != before;
}

}  // namespace app
