/*
 * Drives rewarded, interstitial and banner ads of the primary network through the simulated
 * services held by the fixture. Loading or showing an ad changes its state at once at most; the
 * callbacks arrive at a later frame(), so the tests compare what is known before and after one. A
 * shown full-screen ad is spent and has to be loaded again, while a banner appears by itself when
 * its load is delivered. The journal read by take() records the same deliveries by class and
 * callback name, and reading it empties it.
 */
#include "AdServicesFixture.h"

#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// The loads in this file share this request, so the keyword "game" and Gender::Male are what the
// last test expects back from lastRequest().
AdRequest gameRequest() {
  return AdRequest::Builder().addTestDevice("device-1").addKeyword("game").setGender(Gender::Male).build();
}

/// Subscribes every event of a rewarded ad, recording it as text.
void listen(RewardedAd& ad, std::vector<std::string>& events) {
  // The handlers hold a reference to the caller's vector, so it must still exist whenever a frame
  // delivers something to this ad.
  ad.onAdLoaded = [&events] { events.push_back("loaded"); };
  ad.onAdFailedToLoad = [&events](const std::string& m) { events.push_back("failed to load: " + m); };
  ad.onAdOpening = [&events] { events.push_back("opening"); };
  ad.onAdFailedToShow = [&events](const std::string& m) { events.push_back("failed to show: " + m); };
  // The amount goes before the type: 3 and "diamonds" are recorded as "reward 3 diamonds".
  ad.onUserEarnedReward = [&events](const std::string& type, int amount) {
    events.push_back("reward " + std::to_string(amount) + " " + type);
  };
  ad.onAdClosed = [&events] { events.push_back("closed"); };
}

}  // namespace

TEST_F(AdServicesFixture, RewardedAdShowsOnceAndRewardsAtTheNextDelivery) {
  // The reward is set on the services, not on the ad or its request, and reaches the callback when
  // the shown ad is delivered.
  ads.setRewardedAdReward("diamonds", 3);
  auto ad = ads.primary().createRewardedAd("unit-r");
  std::vector<std::string> events;
  listen(*ad, events);
  ad->loadAd(gameRequest());
  frame();
  ASSERT_TRUE(ad->isLoaded());
  ad->show();
  EXPECT_FALSE(ad->isLoaded()) << "a shown ad is spent";
  EXPECT_THAT(events, ElementsAre("loaded"));
  // One frame delivers the whole showing in a fixed order, with the reward before the close.
  frame();
  EXPECT_THAT(events, ElementsAre("loaded", "opening", "reward 3 diamonds", "closed"));
  EXPECT_THAT(take(), ElementsAre("RewardedAd.onAdLoaded", "RewardedAd.onAdOpening",
                                  "RewardedAd.onUserEarnedReward", "RewardedAd.onAdClosed"));
}

TEST_F(AdServicesFixture, RewardedAdClosedEarlyInTheWindowGivesNoReward) {
  // In interactive mode the ad stays open until closeCurrent(); otherwise the showing would end by
  // itself at the next frame, as in the test before.
  ads.setInteractive(true);
  auto ad = ads.primary().createRewardedAd("unit-r");
  std::vector<std::string> events;
  listen(*ad, events);
  ad->loadAd(gameRequest());
  frame();
  ad->show();
  ASSERT_TRUE(ads.current().has_value());
  EXPECT_EQ(ads.current()->kind, "RewardedAd");
  EXPECT_EQ(ads.current()->id, "unit-r");
  // With the window still open this frame delivers nothing, not even the opening.
  frame();
  EXPECT_THAT(events, ElementsAre("loaded"));
  // False means the ad was not watched to the end, so opening and closed arrive together with no
  // reward between them.
  ads.closeCurrent(false);
  frame();
  EXPECT_THAT(events, ElementsAre("loaded", "opening", "closed"));
}

TEST_F(AdServicesFixture, RewardedAdShownUnloadedFailsToShowLater) {
  ads.setFill(AdFill::Never);
  auto ad = ads.primary().createRewardedAd("unit-r");
  std::vector<std::string> events;
  listen(*ad, events);
  ad->show();  // never loaded
  // The failure is not reported from inside show(); it waits for the frame like any other answer.
  EXPECT_TRUE(events.empty());
  frame();
  EXPECT_THAT(events, ElementsAre("failed to show: Ad is not loaded"));
  EXPECT_FALSE(ads.covering());
}

TEST_F(AdServicesFixture, NewRewardedAdAnswersForItselfNotForThePreviousOne) {
  auto first = ads.primary().createRewardedAd("unit-r");
  first->loadAd(gameRequest());
  frame();
  ASSERT_TRUE(first->isLoaded());
  // Both ads use the same unit id, yet the loaded state belongs to the object: the second starts
  // unloaded although the first is ready.
  auto second = ads.primary().createRewardedAd("unit-r");
  EXPECT_FALSE(second->isLoaded());
  second->loadAd(gameRequest());
  EXPECT_FALSE(second->isLoaded());
  frame();
  EXPECT_TRUE(second->isLoaded());
}

TEST_F(AdServicesFixture, InterstitialShowsOnlyWhenLoaded) {
  ads.setPrimaryInterstitialFill(false);
  auto ad = ads.primary().createInterstitial("unit-i");
  std::vector<std::string> events;
  ad->onAdOpening = [&] { events.push_back("opening"); };
  ad->onAdClosed = [&] { events.push_back("closed"); };
  ad->loadAd(gameRequest());
  // With the fill off, this frame leaves the request unanswered, so the show that follows has
  // nothing to put up.
  frame();
  ad->show();
  frame();
  EXPECT_TRUE(events.empty()) << "an unloaded interstitial shows nothing";

  // The earlier request is still waiting: once fill is back, the next frame loads the ad without a
  // second loadAd().
  ads.setPrimaryInterstitialFill(true);
  frame();
  ASSERT_TRUE(ad->isLoaded());
  ad->show();
  ad->show();  // spent by the first show
  EXPECT_FALSE(ad->isLoaded());
  frame();
  EXPECT_THAT(events, ElementsAre("opening", "closed"));
}

TEST_F(AdServicesFixture, DestroyedOrDroppedAdsDeliverNothing) {
  auto destroyedWhileLoading = ads.primary().createInterstitial("a");
  auto destroyedAfterShow = ads.primary().createInterstitial("b");
  auto dropped = ads.primary().createRewardedAd("c");
  int calls = 0;
  // The three handlers on both interstitials raise one shared counter, so a single stray delivery
  // from either ad is enough to fail the test.
  for (auto* ad : {destroyedWhileLoading.get(), destroyedAfterShow.get()}) {
    ad->onAdLoaded = [&] { ++calls; };
    ad->onAdOpening = [&] { ++calls; };
    ad->onAdClosed = [&] { ++calls; };
  }
  dropped->onAdLoaded = [&] { ++calls; };
  // This ad has to be loaded beforehand, or its show() below would leave no callbacks for
  // destroy() to cancel.
  destroyedAfterShow->loadAd(gameRequest());
  frame();
  // The load just delivered raised the counter to 1 and left a journal entry; both are cleared so
  // that only later deliveries count.
  calls = 0;
  take();

  destroyedWhileLoading->loadAd(gameRequest());
  destroyedWhileLoading->destroy();
  destroyedAfterShow->show();
  destroyedAfterShow->destroy();
  dropped->loadAd(gameRequest());
  dropped.reset();  // the game let go of it, as when a new rewarded ad replaces it
  frame();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(take().empty());
  destroyedWhileLoading->loadAd(gameRequest());
  frame();
  EXPECT_FALSE(destroyedWhileLoading->isLoaded()) << "a destroyed ad does not load again";
}

TEST_F(AdServicesFixture, AdWithoutUnitIdFailsToLoadWithAClearMessage) {
  // An empty unit id still yields an ad object; the refusal comes through the load failure
  // callback.
  auto ad = ads.primary().createRewardedAd("");
  std::vector<std::string> events;
  listen(*ad, events);
  ad->loadAd(gameRequest());
  frame();
  EXPECT_THAT(events, ElementsAre("failed to load: Invalid request: no ad unit id"));
}

TEST_F(AdServicesFixture, BannerIsVisibleOnceLoadedUntilHiddenOrDestroyed) {
  auto banner = ads.primary().createBanner("unit-b", AdSize::banner(), AdPosition::Bottom);
  bool loaded = false;
  banner->onAdLoaded = [&] { loaded = true; };
  banner->loadAd(gameRequest());
  EXPECT_FALSE(banner->isVisible());
  frame();
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(banner->isVisible());
  ASSERT_EQ(ads.primary().visibleBanners().size(), 1u);
  EXPECT_EQ(ads.primary().visibleBanners()[0]->position(), AdPosition::Bottom);
  EXPECT_EQ(ads.primary().visibleBanners()[0]->size(), AdSize::banner());
  EXPECT_FALSE(ads.covering()) << "a banner does not cover the game";
  // Hiding keeps the banner loaded, so show() brings it back without another request. After
  // destroy(), show() no longer has an effect.
  banner->hide();
  EXPECT_FALSE(banner->isVisible());
  EXPECT_TRUE(ads.primary().visibleBanners().empty());
  banner->show();
  EXPECT_TRUE(banner->isVisible());
  banner->destroy();
  EXPECT_FALSE(banner->isVisible());
  banner->show();
  EXPECT_FALSE(banner->isVisible());
}

TEST_F(AdServicesFixture, NetworkRecordsStartOptionAndLastRequest) {
  // A refused start leaves the network unstarted but does not block a later start with a real id.
  ads.primary().start("");
  EXPECT_FALSE(ads.primary().isStarted()) << "no application id, no start";
  ads.primary().setiOSAppPauseOnBackground(true);
  ads.primary().start("app-id");
  EXPECT_TRUE(ads.primary().isStarted());
  EXPECT_EQ(ads.primary().appId(), "app-id");
  EXPECT_TRUE(ads.primary().iOSAppPauseOnBackground());

  EXPECT_FALSE(ads.primary().lastRequest().has_value());
  // The ad is a temporary that goes at the end of this statement, and no frame runs: the network
  // records the request during loadAd() and keeps it after the ad is gone.
  ads.primary().createInterstitial("i")->loadAd(gameRequest());
  ASSERT_TRUE(ads.primary().lastRequest().has_value());
  EXPECT_THAT(ads.primary().lastRequest()->keywords(), ElementsAre("game"));
  EXPECT_EQ(ads.primary().lastRequest()->gender(), Gender::Male);
}
