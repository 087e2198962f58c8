/*
 * Builds interstitials on one shared simulation and registers each before returning it, so the
 * simulation knows the ad before its first load. The network keeps no list of its own.
 */
#include "engine/ads/SecondaryNetwork.h"

#include "engine/ads/AdSimulation.h"
#include "engine/ads/SecondaryInterstitial.h"

namespace engine {

SecondaryNetwork::SecondaryNetwork(std::shared_ptr<AdSimulation> simulation)
    : simulation_(std::move(simulation)) {}

std::shared_ptr<SecondaryInterstitial> SecondaryNetwork::createInterstitial(const std::string& placementId) {
  auto interstitial =
      std::make_shared<SecondaryInterstitial>(AdSimulation::Access(), simulation_, placementId);
  simulation_->track(interstitial);
  return interstitial;
}

}  // namespace engine
