// The primary network's adapter: what it requests at creation and start-up, the targeting of every
// request, the rewarded ad's readiness, the not-ready paths and the exact event log lines.

#include "tests/game/ads/AdAdaptersFixture.h"

#include "engine/ads/BannerView.h"

namespace {

// Drives the primary adapter through a simulated world and checks the result in two records: the
// log lines its event handlers write and the ad history the services keep. Ads start out unfilled,
// so a test that needs one sets a fill before the load. Creating the adapters already issues
// requests, but their outcome arrives only when a frame is stepped, so the tests alternate between
// a call, a check of the immediate state, a frame and a check of the events.
class PrimaryAdsAdapterTest : public AdAdaptersFixture {};

TEST_F(PrimaryAdsAdapterTest, CreationRequestsABottomBannerAndAnInterstitialStartUpStartsTheNetwork) {
  ads().setFill(engine::AdFill::Always);
  createAdapters();
  EXPECT_EQ(history("BannerView(banner-unit) load requested"), 1);
  EXPECT_EQ(history("InterstitialAd(interstitial-unit) load requested"), 1);
  // Creation runs inside createAdapters(), start-up only in the first frame, so both loads are
  // requested before the network is started.
  EXPECT_FALSE(ads().primary().isStarted());

  frame();
  EXPECT_TRUE(ads().primary().isStarted());
  EXPECT_EQ(ads().primary().appId(), "app-id");
  EXPECT_TRUE(ads().primary().iOSAppPauseOnBackground());
  EXPECT_EQ(logged("HandleAdLoaded event received"), 1);
  EXPECT_EQ(logged("HandleInterstitialLoaded event received"), 1);

  auto banners = ads().primary().visibleBanners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0]->size(), engine::AdSize::banner());
  EXPECT_EQ(banners[0]->position(), engine::AdPosition::Bottom);
  primary->hideBanner();
  EXPECT_TRUE(ads().primary().visibleBanners().empty());
  // No frame runs between hiding and showing, so the same loaded banner has to come back without a
  // new load.
  primary->showBanner();
  EXPECT_EQ(ads().primary().visibleBanners().size(), 1u);
}

TEST_F(PrimaryAdsAdapterTest, EveryRequestCarriesTheGameTargeting) {
  createAdapters();
  // No frame is needed: the request is recorded as soon as creation issues it.
  auto request = ads().primary().lastRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->testDevices(), (std::vector<std::string>{"device-one", "device-two"}));
  EXPECT_EQ(request->keywords(), (std::vector<std::string>{"game"}));
  EXPECT_EQ(request->gender(), engine::Gender::Male);
  EXPECT_EQ(request->birthday(), (engine::AdRequest::Date{1985, 1, 1}));
  EXPECT_EQ(request->childDirected(), true);
  EXPECT_EQ(request->extras(), (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
}

TEST_F(PrimaryAdsAdapterTest, RequestReplacesTheBannerRatherThanAddingOne) {
  // Fills banners only; the other channels keep the fixture's Never.
  ads().setPrimaryBannerFill(true);
  createAdapters();
  frame();
  primary->RequestBanner();
  // Checked before the next frame: the old banner goes within the call, not once its replacement
  // has loaded.
  EXPECT_EQ(history("BannerView(banner-unit) destroyed"), 1);
  frame();
  EXPECT_EQ(ads().primary().visibleBanners().size(), 1u);
}

TEST_F(PrimaryAdsAdapterTest, FailedLoadsLogTheirMessage) {
  createAdapters();
  // Creation requests no rewarded ad, so this one is asked for to get all three failures in one
  // frame.
  primary->CreateAndLoadRewardedAd();
  frame();
  EXPECT_EQ(logged("HandleFailedToReceiveAd event received with message: No fill"), 1);
  EXPECT_EQ(logged("HandleInterstitialFailedToLoad event received with message: No fill"), 1);
  EXPECT_EQ(logged("HandleRewardedAdFailedToLoad event received with message: No fill"), 1);
  EXPECT_FALSE(primary->IsRewardedVideoHasBeenLoaded());
}

TEST_F(PrimaryAdsAdapterTest, RewardedReadinessAnswersForTheNewestAd) {
  ads().setPrimaryRewardedFill(true);
  createAdapters();
  EXPECT_FALSE(primary->IsRewardedVideoHasBeenLoaded());  // none asked for yet
  primary->CreateAndLoadRewardedAd();
  EXPECT_FALSE(primary->IsRewardedVideoHasBeenLoaded());
  frame();
  EXPECT_TRUE(primary->IsRewardedVideoHasBeenLoaded());
  EXPECT_EQ(logged("HandleRewardedAdLoaded event received"), 1);

  primary->CreateAndLoadRewardedAd();  // the loaded one is dropped for a new, unloaded one
  EXPECT_FALSE(primary->IsRewardedVideoHasBeenLoaded());
  frame();
  EXPECT_TRUE(primary->IsRewardedVideoHasBeenLoaded());
  EXPECT_EQ(logged("HandleRewardedAdLoaded event received"), 2);
}

TEST_F(PrimaryAdsAdapterTest, ShownRewardedAdLogsItsEventsAndPaysNothing) {
  ads().setPrimaryRewardedFill(true);
  ads().setRewardedAdReward("coins", 10);
  createAdapters();
  primary->CreateAndLoadRewardedAd();
  frame();

  primary->ShowRewardedVideo();
  // The ad counts as used from the show call on, before the frame that delivers its events.
  EXPECT_FALSE(primary->IsRewardedVideoHasBeenLoaded());
  frame();
  EXPECT_EQ(logged("HandleRewardedAdOpening event received"), 1);
  EXPECT_EQ(logged("HandleRewardedAdRewarded event received for 10 coins"), 1);
  EXPECT_EQ(logged("HandleRewardedAdClosed event received"), 1);
  // findInt tells an absent key from a stored 0, so this proves that nothing was written at all.
  EXPECT_TRUE(store.findInt("UserCash") == std::nullopt);
  // No handler reloads: the ad stays used until someone asks for a new one.
  frame(5);
  EXPECT_FALSE(primary->IsRewardedVideoHasBeenLoaded());
}

TEST_F(PrimaryAdsAdapterTest, NotReadyShowsLogAndStartANewLoad) {
  createAdapters();
  frame();
  ads().setFill(engine::AdFill::Always);  // later loads fill; the failed ones load again
  frame();
  // Taken before the call so that the check below measures only the load the call adds.
  const long rewardedLoads = history("RewardedAd(rewarded-unit) load requested");

  primary->ShowRewardedAd();  // none exists yet
  EXPECT_EQ(logged("Rewarded ad is not ready yet"), 1);
  EXPECT_EQ(history("RewardedAd(rewarded-unit) load requested"), rewardedLoads + 1);
  EXPECT_FALSE(ads().covering());
  frame();
  EXPECT_TRUE(primary->IsRewardedVideoHasBeenLoaded());

  primary->showInterstitial();  // loaded by now: shown
  frame();
  EXPECT_EQ(logged("HandleInterstitialOpened event received"), 1);
  EXPECT_EQ(logged("HandleInterstitialClosed event received"), 1);
  primary->ShowInterstitial();  // used: not ready, a new one loads
  EXPECT_EQ(logged("Interstitial is not ready yet"), 1);
  EXPECT_EQ(history("InterstitialAd(interstitial-unit) destroyed"), 1);
  frame();
  // One for the creation ad, which failed at first and loaded later, and one for its replacement.
  EXPECT_EQ(logged("HandleInterstitialLoaded event received"), 2);
}

}  // namespace
