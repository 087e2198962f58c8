#include "app/FrameLoop.h"

#include <algorithm>

#include "engine/ads/AdServices.h"
#include "engine/core/World.h"
#include "engine/media/TrailRenderer.h"

namespace app {

double FrameLoop::beginFrame(double now) {
  const double dt = last_ < 0.0 ? 0.0 : std::clamp(now - last_, 0.0, kLongestFrame);
  last_ = now;
  return dt;
}

int FrameLoop::advance(double realDt, double now, const std::function<void()>& beforeStep) {
  const bool covering = world_.ads().covering();
  if (covering && !covering_) adShownAt_ = now;
  covering_ = covering;
  if (covering_) {
    // As on a phone, the game stands still under a full-screen ad.
    accumulator_ = 0.0;
    return 0;
  }
  accumulator_ += realDt;
  int steps = 0;
  while (accumulator_ >= kStep && steps < kMaxStepsPerFrame && !world_.ads().covering()) {
    if (beforeStep) beforeStep();
    world_.step(kStep);
    for (const auto& trail : world_.findObjectsOfType<engine::TrailRenderer>()) trail->record();
    accumulator_ -= kStep;
    ++steps;
    // A released scene load swaps the scene in the next step: draw the old scene's last frame first.
    if (world_.sceneChangeDue()) break;
  }
  if (steps == kMaxStepsPerFrame) accumulator_ = std::min(accumulator_, static_cast<double>(kStep));
  return steps;
}

void FrameLoop::closeAd(double now) {
  const auto ad = world_.ads().current();
  world_.ads().closeCurrent(ad && now - adShownAt_ >= ad->countdownSeconds);
}

}  // namespace app
