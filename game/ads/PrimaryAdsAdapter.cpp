/*
 * Holds one banner, one interstitial and one rewarded ad, each created by the world's primary
 * network, wired to handlers that only log, and then told to load. Creation requests the banner
 * and the interstitial, while the rewarded ad first appears through CreateAndLoadRewardedAd,
 * called directly or by a show request that finds none loaded. A show request either shows a
 * loaded ad or starts a load for some later request, not both. CreateAdRequest supplies the same
 * targeting to all three.
 */
#include "game/ads/PrimaryAdsAdapter.h"

#include "engine/ads/AdServices.h"

namespace game {

// The three ad handles are left out and start null. Were they copied, onCreate would find them set
// and request nothing, and the ads' callbacks would still point at the original object.
PrimaryAdsAdapter::PrimaryAdsAdapter(const PrimaryAdsAdapter& other)
    : Behaviour(other),
      BannerId(other.BannerId),
      InterstialId(other.InterstialId),
      RewardedID(other.RewardedID),
      AppID(other.AppID),
      TestDeviceId1(other.TestDeviceId1),
      TestDeviceId2(other.TestDeviceId2) {}

void PrimaryAdsAdapter::onCreate() {
  // RequestBanner and RequestInterstitial destroy whatever they replace, so these checks keep an
  // ad that was already requested.
  if (!bannerView) RequestBanner();
  if (!interstitial) RequestInterstitial();
}

void PrimaryAdsAdapter::onStart() {
  PrimaryNetwork& network = world().ads().primary();
  network.setiOSAppPauseOnBackground(true);
  network.start(AppID);
}

// ---- interstitial --------------------------------------------------------------------------------

void PrimaryAdsAdapter::ShowInterstitial() { showInterstitial(); }

void PrimaryAdsAdapter::showInterstitial() {
  if (interstitial && interstitial->isLoaded()) {
    interstitial->show();
  } else {
    // A closed or failed interstitial is replaced only here; this request goes without an ad.
    log().info("Interstitial is not ready yet");
    // This replaces the ad even while its load is still running, so a request that comes too early
    // begins a fresh load.
    RequestInterstitial();
  }
}

void PrimaryAdsAdapter::RequestInterstitial() {
  if (interstitial) interstitial->destroy();
  interstitial = world().ads().primary().createInterstitial(InterstialId);
  // Handlers are attached before loadAd, so an event raised during the load already finds them.
  // They capture a plain this pointer and are valid only while this adapter lives.
  interstitial->onAdLoaded = [this] { HandleInterstitialLoaded(); };
  interstitial->onAdFailedToLoad = [this](const std::string& m) { HandleInterstitialFailedToLoad(m); };
  interstitial->onAdOpening = [this] { HandleInterstitialOpened(); };
  interstitial->onAdClosed = [this] { HandleInterstitialClosed(); };
  interstitial->onAdLeavingApplication = [this] { HandleInterstitialLeftApplication(); };
  interstitial->loadAd(CreateAdRequest());
}

// ---- rewarded ad -----------------------------------------------------------------------------------

void PrimaryAdsAdapter::CreateAndLoadRewardedAd() {
  // The previous ad is simply let go: once nobody holds it, the network delivers nothing more for it.
  rewardedAd = world().ads().primary().createRewardedAd(RewardedID);
  rewardedAd->onAdLoaded = [this] { HandleRewardedAdLoaded(); };
  rewardedAd->onAdFailedToLoad = [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); };
  rewardedAd->onAdOpening = [this] { HandleRewardedAdOpening(); };
  rewardedAd->onAdFailedToShow = [this](const std::string& m) { HandleRewardedAdFailedToShow(m); };
  // The reward is only logged; no stored progress changes here.
  rewardedAd->onUserEarnedReward = [this](const std::string& type, int amount) {
    HandleUserEarnedReward(type, amount);
  };
  rewardedAd->onAdClosed = [this] { HandleRewardedAdClosed(); };
  rewardedAd->loadAd(CreateAdRequest());
}

// False covers an ad never created, still loading or failed. Since asking starts no load, a caller
// that wants an ad must also call CreateAndLoadRewardedAd or ShowRewardedAd.
bool PrimaryAdsAdapter::IsRewardedVideoHasBeenLoaded() const { return rewardedAd && rewardedAd->isLoaded(); }

void PrimaryAdsAdapter::ShowRewardedVideo() { ShowRewardedAd(); }

void PrimaryAdsAdapter::ShowRewardedAd() {
  if (rewardedAd && rewardedAd->isLoaded()) {
    rewardedAd->show();
  } else {
    log().info("Rewarded ad is not ready yet");
    // The new ad does not appear by itself once loaded, because its loaded handler only logs;
    // another call is needed to show it.
    CreateAndLoadRewardedAd();
  }
}

// ---- banner ------------------------------------------------------------------------------------------

void PrimaryAdsAdapter::showBanner() {
  // Unlike the other show methods, this requests nothing when there is no banner.
  if (bannerView) bannerView->show();
}

void PrimaryAdsAdapter::hideBanner() {
  // The handle is kept, so a later showBanner acts on the same banner without a new load.
  if (bannerView) bannerView->hide();
}

void PrimaryAdsAdapter::RequestBanner() {
  if (bannerView) bannerView->destroy();
  bannerView = world().ads().primary().createBanner(BannerId, AdSize::banner(), AdPosition::Bottom);
  bannerView->onAdLoaded = [this] { HandleAdLoaded(); };
  bannerView->onAdFailedToLoad = [this](const std::string& m) { HandleAdFailedToLoad(m); };
  bannerView->onAdOpening = [this] { HandleAdOpened(); };
  bannerView->onAdClosed = [this] { HandleAdClosed(); };
  bannerView->onAdLeavingApplication = [this] { HandleAdLeftApplication(); };
  bannerView->loadAd(CreateAdRequest());
}

// ---- targeting ---------------------------------------------------------------------------------------

AdRequest PrimaryAdsAdapter::CreateAdRequest() const {
  // The loop walks pointers to the two fields, which avoids copying the strings. With only
  // TestDeviceId1 set, addTestDevice runs once; with neither set, the request names no test
  // device.
  AdRequest::Builder builder;
  // A device left unset in the scene is not a device: only the ones given receive test ads.
  for (const std::string* device : {&TestDeviceId1, &TestDeviceId2})
    if (!device->empty()) builder.addTestDevice(*device);
  // These values are fixed in code, so changing one, such as the child-directed tag, affects
  // banner, interstitial and rewarded requests alike.
  return builder.addKeyword("game")
      .setGender(Gender::Male)
      .setBirthday(1985, 1, 1)
      .tagForChildDirectedTreatment(true)
      .addExtra("color_bg", "9B30FF")
      .build();
}

// ---- event log -----------------------------------------------------------------------------------------

void PrimaryAdsAdapter::HandleAdLoaded() { log().info("HandleAdLoaded event received"); }
// A failed banner is not retried: its handle stays set until RequestBanner is called again.
void PrimaryAdsAdapter::HandleAdFailedToLoad(const std::string& message) {
  log().info("HandleFailedToReceiveAd event received with message: " + message);
}
void PrimaryAdsAdapter::HandleAdOpened() { log().info("HandleAdOpened event received"); }
void PrimaryAdsAdapter::HandleAdClosed() { log().info("HandleAdClosed event received"); }
void PrimaryAdsAdapter::HandleAdLeftApplication() { log().info("HandleAdLeftApplication event received"); }

void PrimaryAdsAdapter::HandleInterstitialLoaded() { log().info("HandleInterstitialLoaded event received"); }
void PrimaryAdsAdapter::HandleInterstitialFailedToLoad(const std::string& message) {
  log().info("HandleInterstitialFailedToLoad event received with message: " + message);
}
void PrimaryAdsAdapter::HandleInterstitialOpened() { log().info("HandleInterstitialOpened event received"); }
void PrimaryAdsAdapter::HandleInterstitialClosed() { log().info("HandleInterstitialClosed event received"); }
void PrimaryAdsAdapter::HandleInterstitialLeftApplication() {
  log().info("HandleInterstitialLeftApplication event received");
}

void PrimaryAdsAdapter::HandleRewardedAdLoaded() { log().info("HandleRewardedAdLoaded event received"); }
void PrimaryAdsAdapter::HandleRewardedAdFailedToLoad(const std::string& message) {
  log().info("HandleRewardedAdFailedToLoad event received with message: " + message);
}
void PrimaryAdsAdapter::HandleRewardedAdOpening() { log().info("HandleRewardedAdOpening event received"); }
void PrimaryAdsAdapter::HandleRewardedAdFailedToShow(const std::string& message) {
  log().info("HandleRewardedAdFailedToShow event received with message: " + message);
}
// An amount of 10 and a type of "coins" end the line with "for 10 coins".
void PrimaryAdsAdapter::HandleUserEarnedReward(const std::string& type, int amount) {
  log().info("HandleRewardedAdRewarded event received for " + std::to_string(amount) + " " + type);
}
void PrimaryAdsAdapter::HandleRewardedAdClosed() { log().info("HandleRewardedAdClosed event received"); }

// Scene files, buttons and scenario scripts use these names, so renaming one breaks whatever
// refers to it. ShowInterstitial and showInterstitial differ only in case and are separate
// entries.
void PrimaryAdsAdapter::reflect(Reflect<PrimaryAdsAdapter>& r) {
  r.field("BannerId", &PrimaryAdsAdapter::BannerId)
      .field("InterstialId", &PrimaryAdsAdapter::InterstialId)
      .field("RewardedID", &PrimaryAdsAdapter::RewardedID)
      .field("AppID", &PrimaryAdsAdapter::AppID)
      .field("TestDeviceId1", &PrimaryAdsAdapter::TestDeviceId1)
      .field("TestDeviceId2", &PrimaryAdsAdapter::TestDeviceId2)
      .method("ShowInterstitial", &PrimaryAdsAdapter::ShowInterstitial)
      .method("showInterstitial", &PrimaryAdsAdapter::showInterstitial)
      .method("CreateAndLoadRewardedAd", &PrimaryAdsAdapter::CreateAndLoadRewardedAd)
      .method("ShowRewardedVideo", &PrimaryAdsAdapter::ShowRewardedVideo)
      .method("ShowRewardedAd", &PrimaryAdsAdapter::ShowRewardedAd)
      .method("showBanner", &PrimaryAdsAdapter::showBanner)
      .method("hideBanner", &PrimaryAdsAdapter::hideBanner)
      .method("RequestBanner", &PrimaryAdsAdapter::RequestBanner)
      .method("RequestInterstitial", &PrimaryAdsAdapter::RequestInterstitial);
}

}  // namespace game
