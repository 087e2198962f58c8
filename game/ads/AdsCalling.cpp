#include "game/ads/AdsCalling.h"

#include <limits>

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
  // Only the count's parity matters: after the largest count (odd) it starts again at 0 (even),
  // so the two networks keep taking turns.
  store().setInt(kSwitchAds, requests == std::numeric_limits<int>::max() ? 0 : requests + 1);
}

void AdsCalling::reflect(Reflect<AdsCalling>& r) { r.method("ShowInterstialAd", &AdsCalling::ShowInterstialAd); }

}  // namespace game
