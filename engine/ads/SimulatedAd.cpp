/*
 * Runs the state machine behind the ad objects: a load sets Loading, its queued answer sets Loaded
 * or Failed, a show sets Shown, and Destroyed is final. Queued work holds the ad weakly and checks
 * its state again when it runs, because the ad may have changed or gone by then. The simulation is
 * held weakly too, so methods that need it lock it first and give up when it is gone.
 */
#include "engine/ads/SimulatedAd.h"

namespace engine {

SimulatedAd::SimulatedAd(std::weak_ptr<AdSimulation> simulation, AdChannel channel, std::string kind,
                         std::string id, std::string missingIdMessage)
    : simulation_(std::move(simulation)),
      channel_(channel),
      kind_(std::move(kind)),
      id_(std::move(id)),
      missingIdMessage_(std::move(missingIdMessage)) {}

std::string SimulatedAd::label() const { return kind_ + "(" + id_ + ")"; }

void SimulatedAd::record(const std::string& what) const {
  if (auto sim = simulation()) sim->record(label() + " " + what);
}

void SimulatedAd::requestLoad() {
  auto sim = simulation();
  if (!sim) return;
  if (state_ == State::Destroyed) {
    record("load ignored: destroyed");
    return;
  }
  record("load requested");
  beginLoading(*sim);
}

// The request is noted before the state is checked, so even a load ignored on a destroyed ad
// becomes the last request.
void SimulatedAd::requestLoad(const AdRequest& request) {
  if (auto sim = simulation()) sim->noteRequest(request);
  requestLoad();
}

void SimulatedAd::beginLoading(AdSimulation& sim) {
  state_ = State::Loading;
  // Only the latest load of the ad is answered: repeated loads within a frame give one answer.
  const unsigned number = ++loadNumber_;
  std::weak_ptr<SimulatedAd> weak = weak_from_this();
  sim.enqueue([weak, number]() -> AdSimulation::Delivery {
    auto self = weak.lock();
    // Two loads in one frame queue answers numbered 1 and 2. When they run, loadNumber_ is 2, so
    // the first returns an empty delivery and the second answers. The state check drops the answer
    // of an ad destroyed in between.
    if (!self || self->state_ != State::Loading || self->loadNumber_ != number) return {};
    auto sim = self->simulation();
    if (!sim) return {};
    return self->keptAlive(self->answerLoad(*sim));
  });
}

// The id is tested first, so an ad without one fails with its own message and decideFill is not
// asked. The state changes before the event is built, so an onLoaded handler already sees
// isLoaded() as true.
AdSimulation::Delivery SimulatedAd::answerLoad(AdSimulation& sim) {
  std::string failure;
  if (id_.empty()) {
    failure = missingIdMessage_;
  } else if (!sim.decideFill(channel_)) {
    failure = "No fill";
  }
  if (failure.empty()) {
    state_ = State::Loaded;
    record("loaded");
    return loadedEvent();
  }
  state_ = State::Failed;
  record("failed to load: " + failure);
  return failedToLoadEvent(failure);
}

void SimulatedAd::fillChanged(AdFill fill) {
  auto sim = simulation();
  if (!sim) return;
  // An ad with an empty id is left out because it would fail again whatever the fill. Ads expired
  // by Never are also in Failed, so a later Always loads them again.
  if (fill == AdFill::Always && state_ == State::Failed && !id_.empty()) {
    record("loads again: fill set");
    beginLoading(*sim);
  } else if (fill == AdFill::Never && state_ == State::Loaded) {
    state_ = State::Failed;
    record("expired: fill cleared");
  }
}

// Test and change go together, so one load cannot be shown twice.
bool SimulatedAd::takeForShow() {
  if (state_ != State::Loaded) return false;
  state_ = State::Shown;
  return true;
}

void SimulatedAd::present(double countdownSeconds, bool rewarded) {
  auto sim = simulation();
  if (!sim) return;
  record("shown");
  std::weak_ptr<SimulatedAd> weak = weak_from_this();
  sim->present(AdOverlay{kind_, id_, countdownSeconds, rewarded}, [weak](bool watchedToEnd) {
    auto self = weak.lock();
    // The ad can be dropped or destroyed while it is on screen; its closing then queues no events.
    if (!self || self->state_ == State::Destroyed) return;
    self->record(watchedToEnd ? "closed, watched to the end" : "closed early");
    self->queueShowEvents(watchedToEnd);
  });
}

void SimulatedAd::markDestroyed(const std::string& what) {
  if (state_ == State::Destroyed) return;
  state_ = State::Destroyed;
  record(what);
}

void SimulatedAd::enqueueEvent(std::string who, std::function<std::function<void()>(SimulatedAd&)> pick) {
  auto sim = simulation();
  if (!sim || state_ == State::Destroyed) return;
  std::weak_ptr<SimulatedAd> weak = weak_from_this();
  sim->enqueue([weak, who = std::move(who), pick = std::move(pick)]() -> AdSimulation::Delivery {
    auto self = weak.lock();
    if (!self || self->state_ == State::Destroyed) return {};
    return self->keptAlive({who, pick(*self)});
  });
}

AdSimulation::Delivery SimulatedAd::keptAlive(AdSimulation::Delivery delivery) {
  // An empty call stays empty: wrapped, it would look callable and throw when run.
  if (delivery.call) {
    delivery.call = [self = shared_from_this(), call = std::move(delivery.call)] { call(); };
  }
  return delivery;
}

}  // namespace engine
