/*
 * Runs a full-screen ad that can end with a reward. show() either presents the ad it has taken or
 * queues a failure event. After the overlay closes, queueShowEvents places the reward between
 * opening and closed if the player stayed to the end.
 */
#include "engine/ads/RewardedAd.h"

namespace engine {

RewardedAd::RewardedAd(AdSimulation::Access, std::weak_ptr<AdSimulation> simulation, std::string unitId)
    : SimulatedAd(std::move(simulation), AdChannel::PrimaryRewarded, "RewardedAd", std::move(unitId),
                  "Invalid request: no ad unit id") {}

void RewardedAd::loadAd(const AdRequest& request) { requestLoad(request); }

void RewardedAd::show() {
  if (!takeForShow()) {
    record("show refused: not loaded");
    // A destroyed ad also gets here, but only its history line is written, since enqueueEvent
    // queues nothing for it.
    queueEvent<RewardedAd>("RewardedAd.onAdFailedToShow", [](RewardedAd& ad) {
      return bind(ad.onAdFailedToShow, std::string("Ad is not loaded"));
    });
    return;
  }
  present(countdownSeconds, true);
}

void RewardedAd::destroy() { markDestroyed("destroyed"); }

AdSimulation::Delivery RewardedAd::loadedEvent() { return {"RewardedAd.onAdLoaded", bind(onAdLoaded)}; }

AdSimulation::Delivery RewardedAd::failedToLoadEvent(const std::string& message) {
  return {"RewardedAd.onAdFailedToLoad", bind(onAdFailedToLoad, message)};
}

void RewardedAd::queueShowEvents(bool watchedToEnd) {
  queueEvent<RewardedAd>("RewardedAd.onAdOpening", [](RewardedAd& ad) { return bind(ad.onAdOpening); });
  if (watchedToEnd) {
    auto sim = simulation();
    if (!sim) return;
    // Type and amount are copied when the ad closes, so changing the reward before delivery does
    // not alter this event. The handler, in contrast, is looked up at delivery.
    queueEvent<RewardedAd>("RewardedAd.onUserEarnedReward",
                           [type = sim->rewardType(), amount = sim->rewardAmount()](RewardedAd& ad) {
                             return bind(ad.onUserEarnedReward, type, amount);
                           });
  }
  queueEvent<RewardedAd>("RewardedAd.onAdClosed", [](RewardedAd& ad) { return bind(ad.onAdClosed); });
}

}  // namespace engine
