/*
 * Loads an interstitial from the secondary network on creation and shows it at most once per load,
 * following it through two flags set by its callbacks. A show request that finds nothing loaded
 * passes to PrimaryAdsAdapter. Closing the ad or destroying the adapter releases it.
 */
#include "game/ads/SecondaryInterstitialAds.h"

#include "engine/ads/AdServices.h"
#include "game/ads/PrimaryAdsAdapter.h"

namespace game {

// The ad handle stays null and both flags false, so the copy's onCreate starts its own load.
SecondaryInterstitialAds::SecondaryInterstitialAds(const SecondaryInterstitialAds& other)
    : Behaviour(other), PlacementId(other.PlacementId) {}

void SecondaryInterstitialAds::onCreate() {
  if (!interstitialAd) LoadInterstitial();
}

void SecondaryInterstitialAds::onDestroy() {
  if (interstitialAd) interstitialAd->release();
  log().info("InterstitialAdTest was destroyed!");
}

void SecondaryInterstitialAds::LoadInterstitial() {
  interstitialAd = world().ads().secondary().createInterstitial(PlacementId);
  interstitialAd->registerOwner(gameObject().name());

  interstitialAd->onLoaded = [this] {
    log().info("Interstitial ad loaded.");
    isLoaded = true;
    didClose = false;
  };
  interstitialAd->onFailedToLoad = [this](const std::string& error) {
    log().info("Interstitial ad failed to load with error: " + error);
  };
  interstitialAd->onImpressionLogged = [this] { log().info("Interstitial ad logged impression."); };
  interstitialAd->onClicked = [this] { log().info("Interstitial ad clicked."); };
  interstitialAd->onClosed = [this] {
    log().info("Interstitial ad did close.");
    didClose = true;
    // The released ad stays in the field: this adapter shows no second one.
    interstitialAd->release();
  };
  interstitialAd->onActivityDestroyed = [this] {
    // After a normal close didClose is already true, and nothing is logged.
    if (!didClose) {
      log().info("Interstitial activity destroyed without being closed first.");
      log().info("Game should resume.");
    }
  };

  interstitialAd->load();
}

void SecondaryInterstitialAds::ShowInterstitial() {
  if (isLoaded) {
    interstitialAd->show();
    // Cleared at once, so the next request goes to the primary network instead of showing this ad
    // again.
    isLoaded = false;
  } else {
    // Throws MissingReference when no PrimaryAdsAdapter is live.
    findScript<PrimaryAdsAdapter>("PrimaryAdsAdapter")->ShowInterstitial();
  }
}

void SecondaryInterstitialAds::reflect(Reflect<SecondaryInterstitialAds>& r) {
  r.field("PlacementId", &SecondaryInterstitialAds::PlacementId)
      .method("LoadInterstitial", &SecondaryInterstitialAds::LoadInterstitial)
      .method("ShowInterstitial", &SecondaryInterstitialAds::ShowInterstitial);
}

}  // namespace game
