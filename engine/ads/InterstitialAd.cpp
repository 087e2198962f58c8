/*
 * Runs a full-screen ad in which one load pays for one show. show() takes the loaded state before
 * presenting, and SimulatedAd calls queueShowEvents once the overlay closes, so the opening event
 * too is queued only after the closing.
 */
#include "engine/ads/InterstitialAd.h"

namespace engine {

InterstitialAd::InterstitialAd(AdSimulation::Access, std::weak_ptr<AdSimulation> simulation,
                               std::string unitId)
    : SimulatedAd(std::move(simulation), AdChannel::PrimaryInterstitial, "InterstitialAd", std::move(unitId),
                  "Invalid request: no ad unit id") {}

void InterstitialAd::loadAd(const AdRequest& request) { requestLoad(request); }

void InterstitialAd::show() {
  // A second show() without a new load ends here, because the first one already moved the state
  // from Loaded to Shown.
  if (!takeForShow()) {
    record("show ignored: not loaded");
    return;
  }
  present(countdownSeconds, false);
}

void InterstitialAd::destroy() { markDestroyed("destroyed"); }

AdSimulation::Delivery InterstitialAd::loadedEvent() {
  return {"InterstitialAd.onAdLoaded", bind(onAdLoaded)};
}

AdSimulation::Delivery InterstitialAd::failedToLoadEvent(const std::string& message) {
  return {"InterstitialAd.onAdFailedToLoad", bind(onAdFailedToLoad, message)};
}

// The flag is ignored: closing early and watching to the end queue the same two events.
void InterstitialAd::queueShowEvents(bool) {
  queueEvent<InterstitialAd>("InterstitialAd.onAdOpening",
                             [](InterstitialAd& ad) { return bind(ad.onAdOpening); });
  queueEvent<InterstitialAd>("InterstitialAd.onAdClosed",
                             [](InterstitialAd& ad) { return bind(ad.onAdClosed); });
}

}  // namespace engine
