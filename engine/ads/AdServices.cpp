/*
 * Forwards each setting, query and frame call to one AdSimulation, which the video service and
 * both networks are also built on, so they all work from the same fills, queue and screen. In a
 * framed loop beginFrame() comes before deliver(); the per-channel setters narrow what setFill()
 * applied to every channel.
 */
#include "engine/ads/AdServices.h"

#include "engine/ads/AdSimulation.h"

namespace engine {

namespace {
// A yes or no cannot express Flaky, so a channel set this way stays fixed until setFill() is
// called again.
AdFill fillOf(bool filled) { return filled ? AdFill::Always : AdFill::Never; }
}  // namespace

// Members are initialised in declaration order, so simulation_ has to stay declared ahead of the
// three services that receive it.
AdServices::AdServices(AdFill fill, std::uint32_t seed)
    : simulation_(std::make_shared<AdSimulation>(fill, seed)),
      video_(simulation_),
      primary_(simulation_),
      secondary_(simulation_) {}

AdServices::~AdServices() = default;

void AdServices::setFill(AdFill fill) {
  // Recorded before the change is applied, so any line the change itself adds to the history
  // follows it.
  simulation_->record("fill " + std::string(toString(fill)));
  simulation_->setFill(fill);
}

AdFill AdServices::fill() const { return simulation_->fill(); }

void AdServices::setSeed(std::uint32_t seed) { simulation_->setSeed(seed); }

// Moves the video channel to a fixed fill, which also stops the redraw of a flaky readiness at
// each delivery.
void AdServices::setVideoReady(bool ready) { simulation_->setChannelFill(AdChannel::Video, fillOf(ready)); }

void AdServices::setNextVideoResult(ShowResult result) { simulation_->setNextVideoResult(result); }

ShowResult AdServices::nextVideoResult() const { return simulation_->nextVideoResult(); }

void AdServices::setPrimaryRewardedFill(bool filled) {
  simulation_->setChannelFill(AdChannel::PrimaryRewarded, fillOf(filled));
}

void AdServices::setPrimaryInterstitialFill(bool filled) {
  simulation_->setChannelFill(AdChannel::PrimaryInterstitial, fillOf(filled));
}

void AdServices::setPrimaryBannerFill(bool filled) {
  simulation_->setChannelFill(AdChannel::PrimaryBanner, fillOf(filled));
}

void AdServices::setSecondaryFill(bool filled) {
  simulation_->setChannelFill(AdChannel::Secondary, fillOf(filled));
}

void AdServices::setRewardedAdReward(const std::string& type, int amount) {
  simulation_->setReward(type, amount);
}

void AdServices::setInteractive(bool interactive) { simulation_->setInteractive(interactive); }

bool AdServices::interactive() const { return simulation_->interactive(); }

std::optional<AdOverlay> AdServices::current() const { return simulation_->current(); }

void AdServices::closeCurrent(bool watchedToEnd) { simulation_->closeCurrent(watchedToEnd); }

bool AdServices::covering() const { return simulation_->covering(); }

void AdServices::beginFrame() { simulation_->beginFrame(); }

void AdServices::deliver(const std::function<void(const std::string&, const std::function<void()>&)>& run) {
  simulation_->deliver(run);
}

void AdServices::dropPending() { simulation_->dropPending(); }

std::vector<std::string> AdServices::history() const { return simulation_->history(); }

void AdServices::clearHistory() { simulation_->clearHistory(); }

}  // namespace engine
