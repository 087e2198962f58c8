#include "app/ResolutionControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace app {

std::optional<ResolutionControl::Setting> ResolutionControl::parse(const std::string& text) {
  if (text == "auto") return Setting{true, 1.0f};
  // Plain decimal numbers only (no sign, spaces, exponent or hexadecimal forms).
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  char* stop = nullptr;
  const float value = std::strtof(text.c_str(), &stop);
  if (stop != text.c_str() + text.size() || !std::isfinite(value) || value < kLowestScale || value > 1.0f)
    return std::nullopt;
  return Setting{false, value};
}

ResolutionControl::ResolutionControl(Setting setting, Tuning tuning)
    : adaptive_(setting.adaptive), scale_(std::clamp(setting.scale, kLowestScale, 1.0f)), tuning_(tuning) {}

bool ResolutionControl::frameDrawn(double now, double frameSeconds) {
  if (!adaptive_) return false;
  if (windowStart_ < 0.0) {
    windowStart_ = now;
    return false;
  }
  ++windowFrames_;
  windowTime_ += std::max(frameSeconds, 0.0);
  if (now - windowStart_ < tuning_.windowSeconds || windowTime_ <= 0.0) return false;
  const double fps = windowFrames_ / windowTime_;
  lastFps_ = fps;
  windowStart_ = now;
  windowFrames_ = 0;
  windowTime_ = 0.0;
  const float before = scale_;
  if (fps < tuning_.slowFps) {
    fastWindows_ = 0;
    // The pixels go with the square of the scale: shrink them as far as the window's time says,
    // with a tenth to spare, and at least one step.
    const double fit = std::sqrt(0.9 * fps / tuning_.slowFps);
    scale_ = std::max(kLowestScale, scale_ * std::min(kScaleDown, static_cast<float>(fit)));
  } else if (fps >= tuning_.fastFps && scale_ < 1.0f && ++fastWindows_ >= kFastWindows) {
    fastWindows_ = 0;
    scale_ = std::min(1.0f, scale_ * kScaleUp);
  } else if (fps < tuning_.fastFps) {
    fastWindows_ = 0;
  }
  return scale_ != before;
}

}  // namespace app
