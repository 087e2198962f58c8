/*
 * Checks when ad results reach the game and which fill setting decides them. Loads and shows leave
 * their callbacks queued in AdServices; the fixture's frame() calls beginFrame() and then
 * deliver(), which hands the callbacks to a runner together with a source name, and take() returns
 * the names heard. Most tests therefore ask for something, check that nothing has happened yet,
 * run a frame and check the answer. The fixture starts at AdFill::Always, so tests about failures
 * change the fill themselves. A parameterised suite runs the same fill rules over three kinds of
 * ad through a shared SimulatedAd pointer.
 */
#include "AdServicesFixture.h"

#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"
#include "engine/ads/SecondaryInterstitial.h"

#include <algorithm>
#include <stdexcept>

using namespace engine;
using ::testing::ElementsAre;

namespace {

AdRequest anyRequest() { return AdRequest::Builder().addKeyword("game").build(); }

/// Loads `count` fresh rewarded ads one frame apart and returns which of them loaded.
std::vector<bool> flakyOutcomes(std::uint32_t seed, int count, bool askInBetween) {
  // A service of its own instead of the fixture's: the coin starts from `seed` on each call, which
  // is what makes two calls comparable.
  AdServices ads(AdFill::Flaky, seed);
  std::vector<bool> outcomes;
  auto run = [](const std::string&, const std::function<void()>& call) { call(); };
  for (int i = 0; i < count; ++i) {
    auto ad = ads.primary().createRewardedAd("unit");
    ad->loadAd(anyRequest());
    // Ten queries between the load and its answer. If one of them drew from the coin, the outcomes
    // after it would shift against a run without queries.
    if (askInBetween) {
      for (int k = 0; k < 5; ++k) {
        (void)ad->isLoaded();
        (void)ads.video().isReady("rewardedVideo");
      }
    }
    // There is no beginFrame() here, so the load just made is due at once. After a beginFrame()
    // the same load would wait for a later delivery.
    ads.deliver(run);
    outcomes.push_back(ad->isLoaded());
  }
  return outcomes;
}

/// One ad of every kind, each asked to load.
struct OneOfEach {
  // The ads are loaded in the order rewarded, interstitial, secondary, and tests rely on that
  // order in the results. No handlers are set here; a test attaches them after construction and
  // before its first frame.
  explicit OneOfEach(AdServices& ads)
      : rewarded(ads.primary().createRewardedAd("r")),
        interstitial(ads.primary().createInterstitial("i")),
        secondary(ads.secondary().createInterstitial("p")) {
    rewarded->loadAd(anyRequest());
    interstitial->loadAd(anyRequest());
    secondary->load();
  }
  /// Rewarded, interstitial, secondary.
  std::vector<bool> loaded() const {
    return {rewarded->isLoaded(), interstitial->isLoaded(), secondary->isLoaded()};
  }

  std::shared_ptr<RewardedAd> rewarded;
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<SecondaryInterstitial> secondary;
};

}  // namespace

TEST(AdFillTest, ParsesTheCommandLineWordsOnly) {
  EXPECT_EQ(parseAdFill("always"), AdFill::Always);
  EXPECT_EQ(parseAdFill("never"), AdFill::Never);
  EXPECT_EQ(parseAdFill("flaky"), AdFill::Flaky);
  // Matching is exact: a capital letter or a trailing space is enough to get nullopt, with no
  // fallback to a default fill.
  for (const char* bad : {"", "Always", "sometimes", "never "})
    EXPECT_EQ(parseAdFill(bad), std::nullopt) << bad;
  // The round trip ties toString() to the parser, so renaming a word in one of them alone fails
  // here.
  for (AdFill fill : {AdFill::Always, AdFill::Never, AdFill::Flaky})
    EXPECT_EQ(parseAdFill(toString(fill)), fill);
}

TEST_F(AdServicesFixture, LoadIsAnsweredAtTheNextDeliveryNotInsideTheCall) {
  auto ad = ads.primary().createRewardedAd("unit-r");
  int loaded = 0;
  ad->onAdLoaded = [&] { ++loaded; };
  EXPECT_FALSE(ad->isLoaded()) << "a new rewarded ad is not loaded";
  ad->loadAd(anyRequest());
  // Even with a fill that succeeds, the caller sees no change inside loadAd(); both the state and
  // the event wait for the delivery.
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_EQ(loaded, 0);
  frame();
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_EQ(loaded, 1);
  EXPECT_THAT(take(), ElementsAre("RewardedAd.onAdLoaded"));
  frame();
  EXPECT_EQ(loaded, 1) << "one load, one answer";
}

TEST_F(AdServicesFixture, LoadAskedDuringADeliveryWaitsForTheNextOne) {
  // Turns off the rewarded kind alone, so both the first load and the retry fail.
  ads.setPrimaryRewardedFill(false);
  auto ad = ads.primary().createRewardedAd("unit-r");
  std::vector<std::string> messages;
  ad->onAdFailedToLoad = [&](const std::string& message) {
    messages.push_back(message);
    // Retries after the first failure only. The retry joins the queue while deliver() is working
    // on it; if that same delivery answered it, `messages` would hold two entries after one frame
    // instead of one.
    if (messages.size() == 1) ad->loadAd(anyRequest());  // retry from inside the handler
  };
  ad->loadAd(anyRequest());
  frame();
  EXPECT_THAT(messages, ElementsAre("No fill"));
  frame();
  EXPECT_THAT(messages, ElementsAre("No fill", "No fill"));
}

TEST_F(AdServicesFixture, LoadAskedEarlyInAFrameWaitsForTheNextFrame) {
  auto ad = ads.primary().createRewardedAd("unit-r");
  // The start of the frame is the dividing line: a load asked after it belongs to the next frame,
  // so the deliver() below leaves it unanswered.
  ads.beginFrame();
  ad->loadAd(anyRequest());  // e.g. from a button press in the input phase, before the delivery
  ads.deliver([this](const std::string& who, const std::function<void()>&) { heard.push_back(who); });
  EXPECT_FALSE(ad->isLoaded());
  frame();
  EXPECT_TRUE(ad->isLoaded());
}

TEST_F(AdServicesFixture, HandlerSubscribedAfterTheLoadStillHearsIt) {
  auto ad = ads.primary().createInterstitial("unit-i");
  ad->loadAd(anyRequest());
  bool loaded = false;
  // The handler is looked up when the event is delivered, not when the load is asked, so it may be
  // set at any time before the frame.
  ad->onAdLoaded = [&] { loaded = true; };
  frame();
  EXPECT_TRUE(loaded);
}

TEST_F(AdServicesFixture, FillNeverFailsEveryKindOfLoad) {
  ads.setFill(AdFill::Never);
  OneOfEach each(ads);
  std::vector<std::string> errors;
  each.rewarded->onAdFailedToLoad = [&](const std::string& m) { errors.push_back("r:" + m); };
  each.interstitial->onAdFailedToLoad = [&](const std::string& m) { errors.push_back("i:" + m); };
  each.secondary->onFailedToLoad = [&](const std::string& m) { errors.push_back("s:" + m); };
  // Failures arrive in the order the loads were asked for, across both networks: r, i, s.
  frame();
  EXPECT_THAT(errors, ElementsAre("r:No fill", "i:No fill", "s:No fill"));
  EXPECT_THAT(each.loaded(), ElementsAre(false, false, false));
  // Initialised first, so that the fill is what keeps the video from being ready and not the
  // missing initialisation.
  ads.video().initialize("game", false);
  EXPECT_FALSE(ads.video().isReady());
  EXPECT_FALSE(ads.video().isReady("rewardedVideo"));
}

TEST_F(AdServicesFixture, FillAlwaysLoadsEveryKindAndMakesTheVideoReady) {
  OneOfEach each(ads);
  frame();
  EXPECT_THAT(each.loaded(), ElementsAre(true, true, true));
  EXPECT_FALSE(ads.video().isReady()) << "not before the service is initialised";
  // Initialising takes effect at once; no frame is needed before the video is ready.
  ads.video().initialize("game", false);
  EXPECT_TRUE(ads.video().isReady());
  EXPECT_TRUE(ads.video().isReady("rewardedVideo"));
}

TEST(AdFlakyFillTest, SameSeedRepeatsMixedOutcomesAndQueriesDrawNothing) {
  const auto first = flakyOutcomes(42, 64, false);
  EXPECT_EQ(flakyOutcomes(42, 64, false), first);
  EXPECT_EQ(flakyOutcomes(42, 64, true), first) << "isLoaded / isReady must not draw from the coin";
  const auto loaded = std::count(first.begin(), first.end(), true);
  // Of 64 loads, 17 to 47 must succeed, which rules out a coin stuck on one side or leaning
  // heavily. The seed is fixed, so the count is the same on each run and the bounds cannot fail by
  // chance.
  EXPECT_GT(loaded, 16);
  EXPECT_LT(loaded, 48);
  EXPECT_NE(flakyOutcomes(43, 64, false), first);
}

// Readiness may only change at deliver(). Repeated queries within one round must agree, while a
// comparison across the delivery shows whether a new draw changed the answer.
TEST(AdFlakyFillTest, VideoReadinessIsDrawnOncePerDelivery) {
  AdServices ads(AdFill::Flaky, 5);
  ads.video().initialize("game", false);
  int changes = 0;
  for (int i = 0; i < 40; ++i) {
    const bool before = ads.video().isReady();
    for (int k = 0; k < 3; ++k) ASSERT_EQ(ads.video().isReady(), before) << "stable within a frame";
    ads.deliver([](const std::string&, const std::function<void()>& call) { call(); });
    if (ads.video().isReady() != before) ++changes;
  }
  // A new draw can repeat the old value, so not every delivery counts as a change; more than 5 in
  // 40 is enough to show that readiness is drawn again.
  EXPECT_GT(changes, 5);
}

// A scenario's "ads … loaded" command makes an ad that is waiting for an answer, or that failed,
// loaded at the next delivery; "none" / "fails" makes the rest of them fail.
struct FillCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and hold only
  // letters, digits and underscores.
  const char* name;
  std::function<void(AdServices&, bool)> setFill;
  // Returns the base type, so the test bodies work without knowing the kind. The events vector is
  // captured by reference and must outlive the deliveries that write to it.
  std::function<std::shared_ptr<SimulatedAd>(AdServices&, std::vector<std::string>&)> createAndLoad;
};

/// Loads a primary-network ad whose load events are written to `events`.
template <class Ad>
std::shared_ptr<SimulatedAd> loadListening(std::shared_ptr<Ad> ad, std::vector<std::string>& events) {
  ad->onAdLoaded = [&events] { events.push_back("loaded"); };
  ad->onAdFailedToLoad = [&events](const std::string&) { events.push_back("failed"); };
  ad->loadAd(anyRequest());
  return ad;
}

class AdScenarioFillTest : public AdServicesFixture, public ::testing::WithParamInterface<FillCase> {};

// An ad that has already failed is picked up again by the fill command, without a second load call
// from the game. The last frame checks that this happens once and not at each delivery.
TEST_P(AdScenarioFillTest, FailedAdLoadsAtTheNextDeliveryWhenFillIsSet) {
  std::vector<std::string> events;
  ads.setFill(AdFill::Never);
  auto ad = GetParam().createAndLoad(ads, events);
  frame();
  ASSERT_THAT(events, ElementsAre("failed"));
  GetParam().setFill(ads, true);
  EXPECT_FALSE(ad->isLoaded()) << "not inside the setting call";
  frame();
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_THAT(events, ElementsAre("failed", "loaded"));
  frame();
  EXPECT_THAT(events, ElementsAre("failed", "loaded"));
}

// The fill is read when the load is answered, not when it is asked: a load made under Never
// succeeds if the fill is set before the frame, and the reverse holds for the second ad.
TEST_P(AdScenarioFillTest, PendingAdFollowsTheFillInForceWhenAnswered) {
  std::vector<std::string> events;
  ads.setFill(AdFill::Never);
  auto ad = GetParam().createAndLoad(ads, events);
  GetParam().setFill(ads, true);
  frame();
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_THAT(events, ElementsAre("loaded"));

  auto second = GetParam().createAndLoad(ads, events);
  GetParam().setFill(ads, false);
  frame();
  EXPECT_FALSE(second->isLoaded());
  // The first ad was loaded when the fill was cleared and expires silently, so the one new entry
  // belongs to the second ad.
  EXPECT_THAT(events, ElementsAre("loaded", "failed"));
}

// The two directions differ in timing: clearing the fill takes a loaded ad away inside the call,
// while setting it loads the expired ad again at the next delivery.
TEST_P(AdScenarioFillTest, ClearingFillExpiresALoadedAdAtOnceWithoutAnEvent) {
  std::vector<std::string> events;
  auto ad = GetParam().createAndLoad(ads, events);
  frame();
  ASSERT_TRUE(ad->isLoaded());
  GetParam().setFill(ads, false);
  EXPECT_FALSE(ad->isLoaded());
  frame();
  EXPECT_THAT(events, ElementsAre("loaded"));
  GetParam().setFill(ads, true);
  frame();
  EXPECT_TRUE(ad->isLoaded());
}

TEST_P(AdScenarioFillTest, FillOfOneKindLeavesTheOthersAlone) {
  std::vector<std::string> events;
  ads.setFill(AdFill::Never);
  OneOfEach each(ads);
  auto ad = GetParam().createAndLoad(ads, events);
  // Four ads are waiting here, all asked under Never. Setting one kind answers two of them with a
  // load, the one in `each` and `ad`; the other two must still fail.
  GetParam().setFill(ads, true);
  frame();
  const auto loaded = each.loaded();
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), true), 1) << "exactly the ad of the same kind loads";
  EXPECT_TRUE(ad->isLoaded());
}

// Four test bodies over three kinds give twelve tests, named by the lambda at the end.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, AdScenarioFillTest,
    ::testing::Values(
        FillCase{"PrimaryRewarded", [](AdServices& a, bool f) { a.setPrimaryRewardedFill(f); },
                 [](AdServices& a, std::vector<std::string>& events) {
                   return loadListening(a.primary().createRewardedAd("r2"), events);
                 }},
        FillCase{"PrimaryInterstitial", [](AdServices& a, bool f) { a.setPrimaryInterstitialFill(f); },
                 [](AdServices& a, std::vector<std::string>& events) {
                   return loadListening(a.primary().createInterstitial("i2"), events);
                 }},
        FillCase{"Secondary", [](AdServices& a, bool f) { a.setSecondaryFill(f); },
                 [](AdServices& a, std::vector<std::string>& events) -> std::shared_ptr<SimulatedAd> {
                   // Cannot go through loadListening(): this network's handlers have other names
                   // and its load() takes no request.
                   auto ad = a.secondary().createInterstitial("p2");
                   ad->onLoaded = [&events] { events.push_back("loaded"); };
                   ad->onFailedToLoad = [&events](const std::string&) { events.push_back("failed"); };
                   ad->load();
                   return ad;
                 }}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(AdServicesFixture, ScenarioStartsWithNothingReadyUntilACommandSaysSo) {
  ads.setFill(AdFill::Never);
  ads.video().initialize("game", false);
  EXPECT_FALSE(ads.video().isReady());
  // Overrides the Never fill for the video, and works without a frame in both directions.
  ads.setVideoReady(true);
  EXPECT_TRUE(ads.video().isReady()) << "video readiness takes effect at once";
  EXPECT_TRUE(ads.video().isReady("rewardedVideo"));
  ads.setVideoReady(false);
  EXPECT_FALSE(ads.video().isReady("rewardedVideo"));
}

TEST_F(AdServicesFixture, ShownAdIsNotLoadedAgainByAFillCommand) {
  auto ad = ads.primary().createInterstitial("i");
  ad->loadAd(anyRequest());
  frame();
  // Showing uses the ad up. A fill command brings back ads that are waiting, failed or expired,
  // but not one already shown.
  ad->show();
  ads.setPrimaryInterstitialFill(true);
  frame();
  EXPECT_FALSE(ad->isLoaded()) << "a shown interstitial needs a new load";
}

TEST_F(AdServicesFixture, ThrowingRunnerKeepsTheEventsBehindIt) {
  auto first = ads.primary().createRewardedAd("a");
  auto second = ads.primary().createRewardedAd("b");
  int secondLoaded = 0;
  first->onAdLoaded = [] {};
  second->onAdLoaded = [&] { ++secondLoaded; };
  first->loadAd(anyRequest());
  second->loadAd(anyRequest());
  // Throws in place of the first event. deliver() must have taken that event off the queue before
  // running it and must keep the rest, so the next frame hears one name, that of `second`.
  auto throwing = [](const std::string&, const std::function<void()>&) { throw std::runtime_error("boom"); };
  EXPECT_THROW(ads.deliver(throwing), std::runtime_error);
  EXPECT_EQ(secondLoaded, 0);
  frame();
  EXPECT_EQ(secondLoaded, 1);
  EXPECT_THAT(take(), ElementsAre("RewardedAd.onAdLoaded")) << "the failed event is not repeated";
}

TEST_F(AdServicesFixture, DropPendingForgetsQueuedResults) {
  ads.video().initialize("game", false);
  int calls = 0;
  ads.video().show("rewardedVideo", [&](ShowResult) { ++calls; });
  // The result of the show is queued, not reported inside show(), so dropping the queue means the
  // callback does not run at all.
  ads.dropPending();
  frame();
  EXPECT_EQ(calls, 0);
}

TEST_F(AdServicesFixture, InteractiveShowsWaitForTheCloseInOrder) {
  ads.setInteractive(true);
  ads.video().initialize("game", false);
  auto interstitial = ads.primary().createInterstitial("unit-i");
  interstitial->onAdOpening = [] {};
  interstitial->onAdClosed = [] {};
  interstitial->loadAd(anyRequest());
  frame();
  take();

  std::vector<ShowResult> results;
  ads.video().show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
  // Asked while the video is still on screen, so it queues behind it and current() goes on
  // describing the video.
  interstitial->show();
  ASSERT_TRUE(ads.covering());
  ASSERT_TRUE(ads.current().has_value());
  EXPECT_EQ(ads.current()->kind, "RewardedVideo");
  EXPECT_EQ(ads.current()->id, "rewardedVideo");
  EXPECT_DOUBLE_EQ(ads.current()->countdownSeconds, 5.0);
  EXPECT_TRUE(ads.current()->rewarded) << "a video with a result callback has a reward to lose";
  frame();
  frame();
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(take().empty());

  // Closing with false gives Skipped. The next ad comes up inside this call, but the result of the
  // closed one waits for the frame.
  ads.closeCurrent(false);
  ASSERT_TRUE(ads.covering()) << "the interstitial comes next";
  EXPECT_EQ(ads.current()->kind, "InterstitialAd");
  EXPECT_EQ(ads.current()->id, "unit-i");
  EXPECT_DOUBLE_EQ(ads.current()->countdownSeconds, 3.0);
  EXPECT_TRUE(results.empty()) << "not inside closeCurrent";
  frame();
  EXPECT_THAT(results, ElementsAre(ShowResult::Skipped));
  EXPECT_THAT(take(), ElementsAre("RewardedVideoService.onShowResult"));

  ads.closeCurrent(true);
  EXPECT_FALSE(ads.covering());
  EXPECT_FALSE(ads.current().has_value());
  frame();
  // Opening is held back until the close as well: the interstitial was already on screen during
  // the previous frame, which delivered only the video's result.
  EXPECT_THAT(take(), ElementsAre("InterstitialAd.onAdOpening", "InterstitialAd.onAdClosed"));
  ads.closeCurrent(true);  // nothing on screen: no effect
  frame();
  EXPECT_TRUE(take().empty());
}

TEST_F(AdServicesFixture, AVideoShownWithoutAResultCallbackHasNoRewardToLose) {
  ads.setInteractive(true);
  ads.video().initialize("game", false);
  // The same placement as in the test above; the missing callback alone turns `rewarded` off.
  ads.video().show("rewardedVideo");
  ASSERT_TRUE(ads.current().has_value());
  EXPECT_EQ(ads.current()->kind, "RewardedVideo");
  EXPECT_FALSE(ads.current()->rewarded) << "nobody is paid for it, so the player is not told of a reward";
}

TEST_F(AdServicesFixture, LeavingInteractiveModeClosesWhatIsOnScreen) {
  ads.setInteractive(true);
  ads.video().initialize("game", false);
  std::vector<ShowResult> results;
  ads.video().show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
  // Counts as watching to the end: the result is Finished, not Skipped, and it still arrives with
  // the next delivery.
  ads.setInteractive(false);
  EXPECT_FALSE(ads.covering());
  frame();
  EXPECT_THAT(results, ElementsAre(ShowResult::Finished));
}

TEST_F(AdServicesFixture, HistoryKeepsTheLatestLines) {
  auto ad = ads.primary().createRewardedAd("unit-h");
  // The requests alone fill the history, so what the frame adds must push the oldest lines out.
  // The front is still a request, since the answers take fewer lines than the limit.
  for (std::size_t i = 0; i < AdSimulation::historyLimit; ++i) ad->loadAd(anyRequest());
  frame();
  const auto lines = ads.history();
  ASSERT_EQ(lines.size(), AdSimulation::historyLimit);
  EXPECT_EQ(lines.back(), "RewardedAd(unit-h) loaded");
  EXPECT_EQ(lines.front(), "RewardedAd(unit-h) load requested");
}
