/*
 * Keeps the state the ad services share and moves their answers through two lists. A step enqueued
 * during frame N waits in queue_, the beginFrame() of frame N+1 moves it to due_, and deliver()
 * runs it there, passing its callback to the runner. Full-screen ads wait in a first-in, first-out
 * list when interactive and close at once when headless.
 */
#include "engine/ads/AdSimulation.h"

#include "engine/ads/SimulatedAd.h"

#include <algorithm>

namespace engine {

AdSimulation::AdSimulation(AdFill fill, std::uint32_t seed) : fill_(fill), rng_(seed) {
  channelFill_.fill(fill);
  setFill(fill);
}

void AdSimulation::setFill(AdFill fill) {
  fill_ = fill;
  for (std::size_t i = 0; i < adChannelCount; ++i) setChannelFill(static_cast<AdChannel>(i), fill);
}

void AdSimulation::setChannelFill(AdChannel channel, AdFill fill) {
  // Stored first because decideFill() reads the channel's fill from this table.
  channelFill_[static_cast<std::size_t>(channel)] = fill;
  if (channel == AdChannel::Video) {
    videoReady_ = decideFill(AdChannel::Video);
    return;
  }
  // liveAds() returns strong references, so the ads stay alive through the loop even if their last
  // outside holder lets go.
  for (const auto& ad : liveAds(channel)) ad->fillChanged(fill);
}

AdFill AdSimulation::channelFill(AdChannel channel) const {
  return channelFill_[static_cast<std::size_t>(channel)];
}

void AdSimulation::setSeed(std::uint32_t seed) {
  rng_.seed(seed);
  // A fixed readiness is left alone; only a flaky one is drawn again, which uses up the first
  // value of the new sequence.
  if (channelFill(AdChannel::Video) == AdFill::Flaky) videoReady_ = coin();
}

bool AdSimulation::decideFill(AdChannel channel) {
  switch (channelFill(channel)) {
    case AdFill::Always:
      return true;
    case AdFill::Never:
      return false;
    case AdFill::Flaky:
      return coin();
  }
  return false;
}

// The top bit of the raw generator output: std::mt19937's sequence is fixed by the standard, the
// distributions are not, so a seed gives the same run with every standard library.
bool AdSimulation::coin() { return (rng_() >> 31) != 0; }

void AdSimulation::setReward(std::string type, int amount) {
  rewardType_ = std::move(type);
  rewardAmount_ = amount;
}

void AdSimulation::track(const std::shared_ptr<SimulatedAd>& ad) {
  // Expired entries are swept at each registration, which keeps the list from growing with every
  // ad ever made.
  std::erase_if(ads_, [](const std::weak_ptr<SimulatedAd>& weak) { return weak.expired(); });
  ads_.push_back(ad);
}

std::vector<std::shared_ptr<SimulatedAd>> AdSimulation::liveAds(AdChannel channel) const {
  std::vector<std::shared_ptr<SimulatedAd>> live;
  for (const auto& weak : ads_) {
    if (auto ad = weak.lock(); ad && ad->channel() == channel) live.push_back(std::move(ad));
  }
  return live;
}

void AdSimulation::enqueue(Step step) { queue_.push_back(std::move(step)); }

void AdSimulation::beginFrame() {
  // Appended rather than assigned, so steps left over from an interrupted or skipped delivery
  // still run ahead of newer ones.
  due_.insert(due_.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
  queue_.clear();
  framed_ = true;
}

void AdSimulation::deliver(const Runner& run) {
  // Drawn before the steps run, so they all see one readiness; the draw shares its generator with
  // flaky loads, so moving it changes what a seed produces.
  if (channelFill(AdChannel::Video) == AdFill::Flaky) videoReady_ = coin();
  if (!framed_) beginFrame();
  framed_ = false;
  std::vector<Step> batch;
  // Emptying due_ first lets running steps change the lists without disturbing this loop.
  batch.swap(due_);
  for (std::size_t i = 0; i < batch.size(); ++i) {
    try {
      Delivery delivery = batch[i]();
      if (delivery.call) run(delivery.who, delivery.call);
    } catch (...) {
      // A runner that lets an error through must not cost the events behind it.
      due_.insert(due_.begin(), std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                  std::make_move_iterator(batch.end()));
      // The step that threw is not retried: with five steps and a throw at index 1, indices 2 to 4
      // go back to the front of due_.
      throw;
    }
  }
}

void AdSimulation::dropPending() {
  const std::size_t pending = due_.size() + queue_.size();
  if (pending > 0) record("dropped " + std::to_string(pending) + " pending ad events");
  due_.clear();
  queue_.clear();
}

void AdSimulation::setInteractive(bool interactive) {
  // Set before the loop, so an ad presented while others are closing closes at once instead of
  // joining the screen.
  interactive_ = interactive;
  // Leaving the window closes what is on screen as if watched, so no callback waits forever.
  while (!interactive_ && covering()) closeCurrent(true);
}

void AdSimulation::present(AdOverlay overlay, std::function<void(bool)> close) {
  if (!interactive_) {
    close(true);
    return;
  }
  onScreen_.push_back({std::move(overlay), std::move(close)});
}

std::optional<AdOverlay> AdSimulation::current() const {
  if (onScreen_.empty()) return std::nullopt;
  return onScreen_.front().overlay;
}

void AdSimulation::closeCurrent(bool watchedToEnd) {
  if (onScreen_.empty()) return;
  OnScreen closing = std::move(onScreen_.front());
  // Taken off the list before its close function runs, so covering() and current() no longer count
  // this ad during that call.
  onScreen_.pop_front();
  closing.close(watchedToEnd);
}

void AdSimulation::record(std::string line) {
  history_.push_back(std::move(line));
  while (history_.size() > historyLimit) history_.pop_front();
}

}  // namespace engine
