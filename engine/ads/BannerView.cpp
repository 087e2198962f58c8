/*
 * Adapts the shared load cycle to an ad that stays on screen. SimulatedAd runs the load and asks
 * this class for the event to deliver. Showing and hiding only flip a flag, and visibility is
 * worked out from that flag and the load state.
 */
#include "engine/ads/BannerView.h"

namespace engine {

BannerView::BannerView(AdSimulation::Access, std::weak_ptr<AdSimulation> simulation, std::string unitId,
                       AdSize size, AdPosition position)
    : SimulatedAd(std::move(simulation), AdChannel::PrimaryBanner, "BannerView", std::move(unitId),
                  "Invalid request: no ad unit id"),
      size_(size),
      position_(position) {}

void BannerView::loadAd(const AdRequest& request) { requestLoad(request); }

void BannerView::show() {
  if (state() == State::Destroyed) return;
  hidden_ = false;
  record("shown");
}

// The flag is independent of loading: a banner hidden before its load is answered stays invisible
// once loaded.
void BannerView::hide() {
  if (state() == State::Destroyed) return;
  hidden_ = true;
  record("hidden");
}

void BannerView::destroy() { markDestroyed("destroyed"); }

// Reloading a visible banner makes this false until the answer, because the state goes back to
// Loading.
bool BannerView::isVisible() const { return isLoaded() && !hidden_; }

AdSimulation::Delivery BannerView::loadedEvent() { return {"BannerView.onAdLoaded", bind(onAdLoaded)}; }

AdSimulation::Delivery BannerView::failedToLoadEvent(const std::string& message) {
  return {"BannerView.onAdFailedToLoad", bind(onAdFailedToLoad, message)};
}

}  // namespace engine
