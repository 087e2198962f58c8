#include "game/ads/AdsCalling.h"

#include "game/ads/PrimaryAdsAdapter.h"
#include "game/ads/SecondaryInterstitialAds.h"
#include "game/state/StoreKeys.h"

namespace game {

void AdsCalling::ShowInterstialAd() {
  const int requests = store().getInt(kSwitchAds, kSwitchAdsDefault);
  if (requests % 2 != 0) {
    log().info("Calling the secondary network for an interstitial");
    findScript<SecondaryInterstitialAds>("SecondaryInterstitialAds")->ShowInterstitial();
  } else {
    log().info("Calling the primary network for an interstitial");
    findScript<PrimaryAdsAdapter>("PrimaryAdsAdapter")->ShowInterstitial();
  }
  store().setInt(kSwitchAds, requests + 1);
}

void AdsCalling::reflect(Reflect<AdsCalling>& r) { r.method("ShowInterstialAd", &AdsCalling::ShowInterstialAd); }

}  // namespace game
