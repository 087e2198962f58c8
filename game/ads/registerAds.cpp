// The ads scripts of the game, registered for scene files, buttons and scenario scripts.

#include "game/ads/AdsCalling.h"
#include "game/ads/PrimaryAdsAdapter.h"
#include "game/ads/SecondaryInterstitialAds.h"
#include "game/register.h"

namespace game {

void registerAdsTypes(engine::Registry& registry) {
  registry.add<AdsCalling>("AdsCalling", &AdsCalling::reflect);
  registry.add<SecondaryInterstitialAds>("SecondaryInterstitialAds", &SecondaryInterstitialAds::reflect);
  registry.add<PrimaryAdsAdapter>("PrimaryAdsAdapter", &PrimaryAdsAdapter::reflect);
}

}  // namespace game
