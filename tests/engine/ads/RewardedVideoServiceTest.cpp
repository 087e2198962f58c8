/*
 * Checks how the rewarded video service turns each show() into one ShowResult. The service must be
 * initialised with a game id and have a video ready, or the show ends as Failed. Without
 * interactive mode the result is the one set on the services; in interactive mode it depends on
 * how closeCurrent() ends the video. Either way the callback runs at a later frame(), never inside
 * show() or closeCurrent().
 */
#include "AdServicesFixture.h"

using namespace engine;
using ::testing::ElementsAre;

// Takes the result to set as its parameter, so the same delivery rules are checked for Finished,
// Skipped and Failed.
class RewardedVideoResultTest : public AdServicesFixture, public ::testing::WithParamInterface<ShowResult> {};

TEST_P(RewardedVideoResultTest, CallbackComesOnceAtTheNextDeliveryWithTheSetResult) {
  ads.video().initialize("game-id", false);
  ads.setNextVideoResult(GetParam());
  std::vector<ShowResult> results;
  ads.video().show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
  EXPECT_TRUE(results.empty()) << "never inside show()";
  EXPECT_FALSE(ads.covering()) << "headless, the video closes at once";
  // The first frame delivers the result; the two after it would expose a repeated callback.
  frame();
  frame();
  frame();
  EXPECT_THAT(results, ElementsAre(GetParam()));
  EXPECT_THAT(take(), ElementsAre("RewardedVideoService.onShowResult"));
}

INSTANTIATE_TEST_SUITE_P(EveryResult, RewardedVideoResultTest,
                         ::testing::Values(ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed));

TEST_F(AdServicesFixture, VideoResultStaysSetForLaterShowsAndDefaultsToFinished) {
  ads.video().initialize("game-id", false);
  std::vector<ShowResult> results;
  auto record = [&](ShowResult r) { results.push_back(r); };
  ads.video().show("rewardedVideo", record);
  // The first show is still undelivered here, yet it reports Finished: a result is fixed at the
  // time of show(), so the new setting affects only the two shows that follow.
  ads.setNextVideoResult(ShowResult::Skipped);
  ads.video().show("rewardedVideo", record);
  ads.video().show("rewardedVideo", record);
  frame();
  EXPECT_THAT(results, ElementsAre(ShowResult::Finished, ShowResult::Skipped, ShowResult::Skipped));
}

TEST_F(AdServicesFixture, VideoShownWhenNotReadyReportsFailedLater) {
  std::vector<ShowResult> results;
  ads.video().show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });  // not initialised
  // Initialising now does not rescue the show made before it; both shows report Failed in the same
  // frame.
  ads.video().initialize("game-id", false);
  ads.setVideoReady(false);
  ads.setInteractive(true);
  ads.video().show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
  EXPECT_FALSE(ads.covering()) << "nothing to put on screen";
  EXPECT_TRUE(results.empty());
  frame();
  EXPECT_THAT(results, ElementsAre(ShowResult::Failed, ShowResult::Failed));
}

TEST_F(AdServicesFixture, VideoInitialisationNeedsAGameId) {
  ads.video().initialize("", false);
  EXPECT_FALSE(ads.video().isInitialized());
  EXPECT_FALSE(ads.video().isReady());
  ads.video().initialize("1234567", true);
  EXPECT_TRUE(ads.video().isInitialized());
  EXPECT_EQ(ads.video().gameId(), "1234567");
  EXPECT_TRUE(ads.video().testMode());
}

TEST_F(AdServicesFixture, DefaultPlacementShowsWithoutAnyCallback) {
  ads.video().initialize("game-id", false);
  ads.setInteractive(true);
  ads.video().show();
  ASSERT_TRUE(ads.current().has_value());
  EXPECT_EQ(ads.current()->id, RewardedVideoService::defaultPlacement);
  // Without a callback the finished video leaves no journal entry either, so take() is empty after
  // the frame.
  ads.closeCurrent(true);
  frame();
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(ads.video().isReady()) << "the next video is ready again";
}

// Pairs the argument given to closeCurrent() with the result it must produce.
struct InteractiveVideoCase {
  bool watchedToEnd;
  ShowResult expected;
};

class InteractiveVideoTest : public AdServicesFixture,
                             public ::testing::WithParamInterface<InteractiveVideoCase> {};

TEST_P(InteractiveVideoTest, ResultFollowsHowThePlayerClosedIt) {
  ads.setInteractive(true);
  ads.video().initialize("game-id", false);
  ads.setNextVideoResult(ShowResult::Skipped);  // the player decides in the window, not the setting
  std::vector<ShowResult> results;
  ads.video().show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
  ASSERT_TRUE(ads.covering());
  frame();
  EXPECT_TRUE(results.empty()) << "nothing until the ad is closed";
  // With true the result is Finished although the setting says Skipped, which proves that the
  // window overrides the setting.
  ads.closeCurrent(GetParam().watchedToEnd);
  EXPECT_FALSE(ads.covering());
  EXPECT_TRUE(results.empty());
  frame();
  EXPECT_THAT(results, ElementsAre(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(WatchedOrNot, InteractiveVideoTest,
                         ::testing::Values(InteractiveVideoCase{true, ShowResult::Finished},
                                           InteractiveVideoCase{false, ShowResult::Skipped}));

TEST_F(AdServicesFixture, FailingVideoNeverReachesTheScreen) {
  ads.setInteractive(true);
  ads.video().initialize("game-id", false);
  // A Failed setting does count in interactive mode, unlike Skipped above: no window opens, so
  // there is nothing to close and the next frame reports the failure.
  ads.setNextVideoResult(ShowResult::Failed);
  std::vector<ShowResult> results;
  ads.video().show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
  EXPECT_FALSE(ads.covering());
  frame();
  EXPECT_THAT(results, ElementsAre(ShowResult::Failed));
}
