/*
 * Creates the network's ads and keeps its start-up settings in front of a shared AdSimulation.
 * Each ad is registered with the simulation through track() before it is handed out, and
 * visibleBanners() finds the banners again by asking the simulation for its channel. Creating ads
 * does not depend on started_.
 */
#include "engine/ads/PrimaryNetwork.h"

#include "engine/ads/AdSimulation.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"

namespace engine {

PrimaryNetwork::PrimaryNetwork(std::shared_ptr<AdSimulation> simulation)
    : simulation_(std::move(simulation)) {}

// A refused start leaves the earlier state alone: after start("a"), start("") keeps started_ true
// and appId_ at "a".
void PrimaryNetwork::start(const std::string& appId) {
  if (appId.empty()) {
    simulation_->record("PrimaryNetwork start refused: no application id");
    return;
  }
  started_ = true;
  appId_ = appId;
  simulation_->record("PrimaryNetwork started with " + appId);
}

void PrimaryNetwork::setiOSAppPauseOnBackground(bool pause) {
  pauseOnBackground_ = pause;
  simulation_->record(std::string("PrimaryNetwork iOS pause on background ") + (pause ? "on" : "off"));
}

std::shared_ptr<BannerView> PrimaryNetwork::createBanner(const std::string& unitId, AdSize size,
                                                         AdPosition position) {
  // The ad must be owned by a shared_ptr: its weak_from_this() would otherwise be empty and its
  // load answers dropped. The simulation is passed on as a weak_ptr, so an ad held by the game
  // does not keep it alive.
  auto banner = std::make_shared<BannerView>(AdSimulation::Access(), simulation_, unitId, size, position);
  simulation_->track(banner);
  return banner;
}

std::shared_ptr<InterstitialAd> PrimaryNetwork::createInterstitial(const std::string& unitId) {
  auto interstitial = std::make_shared<InterstitialAd>(AdSimulation::Access(), simulation_, unitId);
  simulation_->track(interstitial);
  return interstitial;
}

std::shared_ptr<RewardedAd> PrimaryNetwork::createRewardedAd(const std::string& unitId) {
  auto rewarded = std::make_shared<RewardedAd>(AdSimulation::Access(), simulation_, unitId);
  simulation_->track(rewarded);
  return rewarded;
}

std::optional<AdRequest> PrimaryNetwork::lastRequest() const { return simulation_->lastRequest(); }

std::vector<std::shared_ptr<const BannerView>> PrimaryNetwork::visibleBanners() const {
  std::vector<std::shared_ptr<const BannerView>> visible;
  for (const auto& ad : simulation_->liveAds(AdChannel::PrimaryBanner)) {
    // The cast is unchecked and relies on the PrimaryBanner channel holding BannerView objects
    // only; another class using that channel would make it undefined behaviour.
    auto banner = std::static_pointer_cast<const BannerView>(ad);
    if (banner->isVisible()) visible.push_back(std::move(banner));
  }
  return visible;
}

}  // namespace engine
