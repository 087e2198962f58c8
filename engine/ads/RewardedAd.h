#pragma once
// A rewarded ad of the primary ad network: loaded once, shown once, rewards the player who watches
// it to the end. Created by PrimaryNetwork::createRewardedAd.

#include "engine/ads/AdRequest.h"
#include "engine/ads/SimulatedAd.h"

#include <functional>
#include <string>

namespace engine {

/// A rewarded ad; held by std::shared_ptr. Events come at the World's input phase, never inside a call.
class RewardedAd : public SimulatedAd {
public:
  /// Use PrimaryNetwork::createRewardedAd.
  RewardedAd(AdSimulation::Access, std::weak_ptr<AdSimulation> simulation, std::string unitId);

  std::function<void()> onAdLoaded;
  /// Argument: why the load failed (e.g. "No fill").
  std::function<void(const std::string&)> onAdFailedToLoad;
  std::function<void()> onAdOpening;
  /// Argument: why the ad could not be shown (it was not loaded).
  std::function<void(const std::string&)> onAdFailedToShow;
  /// Arguments: reward type and amount (AdServices::setRewardedAdReward).
  std::function<void(const std::string& type, int amount)> onUserEarnedReward;
  std::function<void()> onAdClosed;

  /// Loads the ad; answered at the next delivery.
  void loadAd(const AdRequest& request);
  /// Shows the loaded ad full-screen (it is no longer loaded); opening, the reward when watched to
  /// the end, and closed follow when it closes. Not loaded: onAdFailedToShow at the next delivery.
  void show();
  /// Destroys the ad; nothing more is delivered for it.
  void destroy();

  /// Countdown of the on-screen rewarded ad, in seconds.
  static constexpr double countdownSeconds = 5.0;

private:
  AdSimulation::Delivery loadedEvent() override;
  AdSimulation::Delivery failedToLoadEvent(const std::string& message) override;
  void queueShowEvents(bool watchedToEnd) override;
};

}  // namespace engine
