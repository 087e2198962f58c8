/*
 * Runs the rewarded-video service on the shared AdSimulation, which supplies readiness and the
 * outcome and keeps the history lines. A show reaches queueResult either at once (not ready, a set
 * failure, or headless) or later, from the overlay's close callback. The game's handler is never
 * run inside show(): queueResult puts it in the simulation's queue.
 */
#include "engine/ads/RewardedVideoService.h"

#include "engine/ads/AdSimulation.h"

namespace engine {

RewardedVideoService::RewardedVideoService(std::shared_ptr<AdSimulation> simulation)
    : simulation_(std::move(simulation)) {}

void RewardedVideoService::initialize(const std::string& gameId, bool testMode) {
  // A refusal leaves an earlier successful initialisation in force, with its id and test mode.
  if (gameId.empty()) {
    simulation_->record("RewardedVideo initialise refused: no game id");
    return;
  }
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  simulation_->record("RewardedVideo initialised with " + gameId + (testMode ? " (test mode)" : ""));
}

bool RewardedVideoService::isReady() const { return initialized_ && simulation_->videoReady(); }

bool RewardedVideoService::isReady(const std::string&) const { return isReady(); }

void RewardedVideoService::show() { show(defaultPlacement); }

void RewardedVideoService::show(const std::string& placement, std::function<void(ShowResult)> onResult) {
  const std::string name = placement.empty() ? defaultPlacement : placement;
  if (!isReady(name)) {
    simulation_->record("RewardedVideo(" + name + ") show refused: not ready");
    queueResult(*simulation_, name, ShowResult::Failed, std::move(onResult));
    return;
  }
  const ShowResult result = simulation_->nextVideoResult();
  // A failing video never reaches the screen; headless the set result stands for the viewer.
  if (result == ShowResult::Failed || !simulation_->interactive()) {
    queueResult(*simulation_, name, result, std::move(onResult));
    return;
  }
  simulation_->record("RewardedVideo(" + name + ") shown");
  // The closure is handed to the simulation itself, so a strong pointer kept in it could make the
  // simulation own itself.
  std::weak_ptr<AdSimulation> weak = simulation_;
  // Shown without a result callback (as the exit dialog's video is), it pays nobody: nothing to
  // lose by closing it early, so the player is not told of a reward.
  const bool paysSomebody = static_cast<bool>(onResult);
  // onResult is moved into the closure here, which is why paysSomebody had to be read first. The
  // closure is mutable so that it can move the handler on, and it therefore reports one close
  // only.
  simulation_->present(AdOverlay{"RewardedVideo", name, countdownSeconds, paysSomebody},
                       [weak, name, onResult = std::move(onResult)](bool watchedToEnd) mutable {
                         auto sim = weak.lock();
                         if (!sim) return;
                         queueResult(*sim, name, watchedToEnd ? ShowResult::Finished : ShowResult::Skipped,
                                     std::move(onResult));
                       });
}

void RewardedVideoService::queueResult(AdSimulation& simulation, const std::string& placement,
                                       ShowResult result, std::function<void(ShowResult)> onResult) {
  simulation.record("RewardedVideo(" + placement + ") result " + std::string(toString(result)));
  if (!onResult) return;
  // The outer lambda yields the source name and the call. Its captures are const, so the inner
  // lambda takes a copy of onResult.
  simulation.enqueue([result, onResult = std::move(onResult)]() -> AdSimulation::Delivery {
    return {"RewardedVideoService.onShowResult", [result, onResult] { onResult(result); }};
  });
}

}  // namespace engine
