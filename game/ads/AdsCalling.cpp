#include "game/ads/AdsCalling.h"

#include "game/ads/PrimaryAdsAdapter.h"
#include "game/ads/SecondaryInterstitialAds.h"
#include "game/state/StoreKeys.h"

namespace game {

void AdsCalling::ShowInterstialAd() {
  const int requests = store().getInt(kSwitchAds, kSwitchAdsDefault);
  if (requests % 2 != 0) {
    log().info("Calling the secondary network for an interstitial");
    Ref<SecondaryInterstitialAds> secondary = world().findObjectOfType<SecondaryInterstitialAds>();
    secondary.setName("SecondaryInterstitialAds");
    secondary->ShowInterstitial();
  } else {
    log().info("Calling the primary network for an interstitial");
    Ref<PrimaryAdsAdapter> primary = world().findObjectOfType<PrimaryAdsAdapter>();
    primary.setName("PrimaryAdsAdapter");
    primary->ShowInterstitial();
  }
  store().setInt(kSwitchAds, requests + 1);
}

void AdsCalling::reflect(Reflect<AdsCalling>& r) { r.method("ShowInterstialAd", &AdsCalling::ShowInterstialAd); }

}  // namespace game
