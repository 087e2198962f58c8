#include "app/FrameLoop.h"

#include <algorithm>
#include <chrono>

#include "engine/ads/AdServices.h"
#include "engine/core/World.h"
#include "engine/media/TrailRenderer.h"
#include "game/run/GamePlayHandler.h"

namespace app {

double FrameLoop::beginFrame(double now) {
  const double dt = last_ < 0.0 ? 0.0 : std::clamp(now - last_, 0.0, kLongestFrame);
  last_ = now;
  return dt;
}

namespace {

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const game::GamePlayHandler* runController(const engine::World& world) {
  const engine::Ref<game::GamePlayHandler> run = world.findObjectOfType<game::GamePlayHandler>();
  return run ? run.get() : nullptr;
}

}  // namespace

FrameLoop::FrameLoop(engine::World& world) : world_(world) { world_.setSceneLoadBudget(kSceneLoadSlice); }

bool FrameLoop::startingUp() const {
  const game::GamePlayHandler* run = runController(world_);
  return run && run->tapToStart && run->tapToStart->activeInHierarchy();
}

float FrameLoop::startUpProgress() const {
  const game::GamePlayHandler* run = runController(world_);
  if (!run || !run->tapToStart || !run->tapToStart->activeInHierarchy()) return 1.0f;
  // Each wave switches on all its vehicles but the last (see GamePlayHandler::switchOnNextVehicle).
  const int total = std::max(0, run->Level1TrafficIndex - 1) + std::max(0, run->Level2TrafficIndex - 1);
  const int done = run->Level1TrafficCount + run->Level2TrafficCount;
  return total > 0 ? std::clamp(static_cast<float>(done) / static_cast<float>(total), 0.0f, 1.0f) : 1.0f;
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
  int steps = 0;
  if (startingUp()) {
    // Unseen and unheard: as many steps as fit in a slice of real time, none of it kept for later.
    accumulator_ = 0.0;
    const double until = wallSeconds() + kStartUpSlice;
    while (steps < kMaxStartUpSteps && startingUp() && !world_.ads().covering()) {
      step(beforeStep);
      ++steps;
      if (world_.sceneChangeDue() || wallSeconds() >= until) break;
    }
    return steps;
  }
  accumulator_ += realDt;
  while (accumulator_ >= kStep && steps < kMaxStepsPerFrame && !world_.ads().covering()) {
    step(beforeStep);
    accumulator_ -= kStep;
    ++steps;
    // A released scene load swaps the scene in the next step: draw the old scene's last frame first.
    if (world_.sceneChangeDue()) break;
  }
  if (steps == kMaxStepsPerFrame) accumulator_ = std::min(accumulator_, static_cast<double>(kStep));
  return steps;
}

void FrameLoop::step(const std::function<void()>& beforeStep) {
  if (beforeStep) beforeStep();
  world_.step(kStep);
  for (const auto& trail : world_.findObjectsOfType<engine::TrailRenderer>()) trail->record();
}

void FrameLoop::closeAd(double now) {
  const auto ad = world_.ads().current();
  world_.ads().closeCurrent(ad && now - adShownAt_ >= ad->countdownSeconds);
}

}  // namespace app
