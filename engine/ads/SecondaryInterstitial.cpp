/*
 * Runs a full-screen ad whose show() tells the caller at once whether a loaded ad was taken.
 * SimulatedAd handles loading, state changes and closing, while this class supplies the event
 * names and handlers. The events of a show are queued together after the overlay closes.
 */
#include "engine/ads/SecondaryInterstitial.h"

namespace engine {

SecondaryInterstitial::SecondaryInterstitial(AdSimulation::Access, std::weak_ptr<AdSimulation> simulation,
                                             std::string placementId)
    : SimulatedAd(std::move(simulation), AdChannel::Secondary, "SecondaryInterstitial",
                  std::move(placementId), "Invalid request: no placement id") {}

// The name serves owner() and the history only; loading and showing do not consult it. A second
// call replaces it.
void SecondaryInterstitial::registerOwner(const std::string& ownerName) {
  owner_ = ownerName;
  record("owned by " + ownerName);
}

void SecondaryInterstitial::load() { requestLoad(); }

bool SecondaryInterstitial::show() {
  if (!takeForShow()) {
    record("show refused: not loaded");
    return false;
  }
  present(countdownSeconds, false);
  return true;
}

void SecondaryInterstitial::release() { markDestroyed("released"); }

AdSimulation::Delivery SecondaryInterstitial::loadedEvent() {
  return {"SecondaryInterstitial.onLoaded", bind(onLoaded)};
}

AdSimulation::Delivery SecondaryInterstitial::failedToLoadEvent(const std::string& message) {
  return {"SecondaryInterstitial.onFailedToLoad", bind(onFailedToLoad, message)};
}

// The order of queuing matters. Each event checks the state again at delivery, so a handler that
// calls release() in onClosed keeps onActivityDestroyed from being called. How the ad was closed
// makes no difference.
void SecondaryInterstitial::queueShowEvents(bool) {
  using Ad = SecondaryInterstitial;
  queueEvent<Ad>("SecondaryInterstitial.onImpressionLogged",
                 [](Ad& ad) { return bind(ad.onImpressionLogged); });
  queueEvent<Ad>("SecondaryInterstitial.onClosed", [](Ad& ad) { return bind(ad.onClosed); });
  queueEvent<Ad>("SecondaryInterstitial.onActivityDestroyed",
                 [](Ad& ad) { return bind(ad.onActivityDestroyed); });
}

}  // namespace engine
