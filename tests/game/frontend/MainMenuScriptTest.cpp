// The main menu on a small fixture scene (MainMenuScene.json): its labels, the rate-dialog cadence
// over successive start-ups, the first-play tap hint, the exit dialog and its ad, the cash video,
// garage entry and the links. A "start-up" is a load of the fixture scene with the store kept.

#include <gtest/gtest.h>

#include <string>

#include "engine/ads/AdServices.h"
#include "engine/input/Key.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/TextLabel.h"
#include "game/frontend/MainMenuScript.h"
#include "game/garage/BusSelectionScriptNew.h"
#include "game/run/GamePlayHandler.h"
#include "game/state/StoreKeys.h"
#include "tests/support/GameWorld.h"

namespace {

// Each test gets a fresh world and store from GameWorld. The store outlives the scene loads within
// a test, so keys can be set before startUp() and the menu's own writes read back after it, or
// carried into the next start-up.
class MainMenuScriptTest : public ::testing::Test, protected testkit::GameWorld {
 protected:
  // With no ad fill a video is ready only after a test calls setVideoReady(true), so the branches
  // without a video need no setup.
  MainMenuScriptTest() : GameWorld(engine::WorldConfig{}, testkit::noAdFill) {}

  /// One start-up of the menu: the scene loads and its first frame runs the start-ups.
  void startUp() {
    world->loadSceneFile(CROSSTOWN_TEST_DIR "/game/frontend/MainMenuScene.json");
    frames();
  }

  // Looked up on every call, because startUp() loads the scene again and a reference kept from an
  // earlier start-up would refer to the old menu. at(0) throws if the scene has no menu.
  game::MainMenuScript& menu() { return *world->allOfType<game::MainMenuScript>().at(0); }
};

// ---- labels and start-up state -----------------------------------------------------------------------

TEST_F(MainMenuScriptTest, FreshStoreShowsZeroCountersWithTheirSpaceAndBestScoreWithout) {
  startUp();
  EXPECT_EQ(label("/Canvas/MainMenuButtons/Cash"), " 0");
  EXPECT_EQ(label("/Canvas/MainMenuButtons/Diamonds"), " 0");
  EXPECT_EQ(label("/Canvas/MainMenuButtons/BestScore"), "0");
  EXPECT_FALSE(shown("/Canvas/RateUsDialog"));
  EXPECT_FALSE(shown("/Canvas/ExitDialog"));
  EXPECT_TRUE(shown("/Canvas/MainMenuButtons"));
  // No button has been pressed yet: starting the menu is enough to initialize the video service,
  // with test mode off.
  EXPECT_TRUE(world->ads().video().isInitialized());
  EXPECT_EQ(world->ads().video().gameId(), "test-game-id");
  EXPECT_FALSE(world->ads().video().testMode());
}

TEST_F(MainMenuScriptTest, EveryEnablingRefreshesTheCountersButNotTheBestScore) {
  // Three different numbers, so a label that reads another counter's key shows up as a wrong
  // value.
  store.setInt(game::kUserCash, 1234);
  store.setInt(game::kDiamond, 56);
  store.setInt(game::kBestScore, 78);
  startUp();
  EXPECT_EQ(label("/Canvas/MainMenuButtons/Cash"), " 1234");
  EXPECT_EQ(label("/Canvas/MainMenuButtons/Diamonds"), " 56");
  EXPECT_EQ(label("/Canvas/MainMenuButtons/BestScore"), "78");

  // Switching the script off and on repeats its enabling step without another start. No frame runs
  // before the labels are read, so the refresh must happen inside setEnabled(true). The best score
  // is still 78 although the store now holds 99, because that label is written at start-up.
  menu().setEnabled(false);
  store.setInt(game::kUserCash, 40);
  store.setInt(game::kDiamond, 7);
  store.setInt(game::kBestScore, 99);
  menu().setEnabled(true);
  EXPECT_EQ(label("/Canvas/MainMenuButtons/Cash"), " 40");
  EXPECT_EQ(label("/Canvas/MainMenuButtons/Diamonds"), " 7");
  EXPECT_EQ(label("/Canvas/MainMenuButtons/BestScore"), "78");
}

// ---- rate dialog -------------------------------------------------------------------------------------

TEST_F(MainMenuScriptTest, RateDialogComesUpEveryThirdStartUntilLiked) {
  for (int start = 1; start <= 6; ++start) {
    startUp();
    SCOPED_TRACE("start " + std::to_string(start));
    // Start n finds the count at n and leaves n + 1, an absent key counting as 1. Starts 3 and 6
    // are due; going on to 6 shows that the count runs on after the dialog has been up. The dialog
    // and the menu buttons replace each other, so exactly one of them is visible.
    EXPECT_EQ(shown("/Canvas/RateUsDialog"), start % 3 == 0);
    EXPECT_EQ(shown("/Canvas/MainMenuButtons"), start % 3 != 0);
    EXPECT_EQ(store.findInt(game::kShowRateDialog), start + 1);
  }
  // The loop ended on start 6, so the dialog is open here.
  menu().LikeButtonClicked();
  EXPECT_EQ(store.findInt(game::kAlreadyRated), 1);
  EXPECT_FALSE(shown("/Canvas/RateUsDialog"));
  EXPECT_TRUE(shown("/Canvas/MainMenuButtons"));
  EXPECT_TRUE(playing("/buttonclick"));
  ASSERT_EQ(outside.openedUrls().size(), 1u);
  EXPECT_EQ(outside.openedUrls()[0], "https://store.example.test/crosstown");
  // Starts 9 and 12 would be due by the count; only the stored rating keeps the dialog away.
  for (int start = 7; start <= 12; ++start) {
    startUp();
    EXPECT_FALSE(shown("/Canvas/RateUsDialog")) << "start " << start;
  }
}

TEST_F(MainMenuScriptTest, LaterOnlyClosesTheDialogItComesBackThreeStartsLater) {
  for (int start = 1; start <= 3; ++start) startUp();
  ASSERT_TRUE(shown("/Canvas/RateUsDialog"));
  menu().LaterButtonClicked();
  EXPECT_FALSE(shown("/Canvas/RateUsDialog"));
  EXPECT_TRUE(shown("/Canvas/MainMenuButtons"));
  // Later stores no rating, so the cadence goes on from the same count: starts 4 and 5 stay quiet
  // and start 6 brings the dialog back.
  EXPECT_EQ(store.findInt(game::kAlreadyRated), std::nullopt);

  startUp();
  startUp();
  EXPECT_FALSE(shown("/Canvas/RateUsDialog"));
  startUp();
  EXPECT_TRUE(shown("/Canvas/RateUsDialog"));
}

TEST_F(MainMenuScriptTest, AnyNonZeroAlreadyRatedSuppressesTheDialog) {
  for (int rated : {1, 2, -1}) {
    store.clear();
    // A count of 3 makes this very start a due one, so only the rating can suppress the dialog.
    // The count still moves on to 4.
    store.setInt(game::kShowRateDialog, 3);
    store.setInt(game::kAlreadyRated, rated);
    startUp();
    EXPECT_FALSE(shown("/Canvas/RateUsDialog")) << "AlreadyRated " << rated;
    EXPECT_EQ(store.findInt(game::kShowRateDialog), 4);
  }
}

// ---- play and the first-play hint ------------------------------------------------------------------

TEST_F(MainMenuScriptTest, PlayHandsOverToTheRunAndDisablesOnlyTheMenu) {
  startUp();
  menu().PlayButtonClicked();
  EXPECT_TRUE(playing("/buttonclick"));
  EXPECT_TRUE(playing("/Idle"));
  EXPECT_FALSE(shown("/Canvas/MainMenuButtons"));
  EXPECT_TRUE(shown("/Canvas/GamePlayButtons"));
  // Play switches off the menu script and hides its buttons, but the menu's scene stays up for the
  // run. Garage entry, by contrast, hides that scene.
  EXPECT_FALSE(menu().isEnabled());
  EXPECT_TRUE(world->allOfType<game::GamePlayHandler>().at(0)->isEnabled());
  EXPECT_TRUE(shown("/MainMenuScene"));
  EXPECT_FALSE(shown("/CarSelectionScene"));
}

TEST_F(MainMenuScriptTest, FirstPlayShowsTheHintForFourSecondsAndNeverAgain) {
  startUp();
  menu().PlayButtonClicked();
  EXPECT_TRUE(shown("/Canvas/HandAnim"));
  // 3.9 s and then 0.2 s more bracket the four seconds. The key is written when the hint goes
  // away, not when it appears, so it is still absent at the first check.
  seconds(3.9f);
  EXPECT_TRUE(shown("/Canvas/HandAnim"));
  EXPECT_EQ(store.findInt(game::kHand), std::nullopt);
  seconds(0.2f);  // runs although Play disabled the menu
  EXPECT_FALSE(menu().isEnabled());
  EXPECT_FALSE(shown("/Canvas/HandAnim"));
  EXPECT_EQ(store.findInt(game::kHand), game::kHandShown);

  // Enabling the menu by hand allows a second Play within the same start-up. The stored value must
  // hold the hint back here as well as after a new load.
  menu().setEnabled(true);
  menu().PlayButtonClicked();
  EXPECT_FALSE(shown("/Canvas/HandAnim"));

  startUp();  // the game started again
  menu().PlayButtonClicked();
  EXPECT_FALSE(shown("/Canvas/HandAnim"));
}

TEST_F(MainMenuScriptTest, OnlyAHandValueOfOneShowsTheHint) {
  // An absent key shows the hint too, as a fresh store does in the test above; these stored values
  // do not.
  for (int hand : {0, 2, 3}) {
    store.setInt(game::kHand, hand);
    startUp();
    menu().PlayButtonClicked();
    EXPECT_FALSE(shown("/Canvas/HandAnim")) << "Hand " << hand;
    EXPECT_TRUE(shown("/Canvas/GamePlayButtons"));
  }
}

TEST_F(MainMenuScriptTest, PlayClosesNoDialog) {
  startUp();
  menu().SettingbuttonClicked();
  // The settings dialog stays open over the run's buttons. Its OK button closes it and shows the
  // menu buttons again, even though Play had hidden them.
  menu().PlayButtonClicked();
  EXPECT_TRUE(shown("/Canvas/SettingDialouge"));
  menu().SettingOkButtonClicked();
  EXPECT_FALSE(shown("/Canvas/SettingDialouge"));
  EXPECT_TRUE(shown("/Canvas/MainMenuButtons"));
}

// ---- garage ------------------------------------------------------------------------------------------

TEST_F(MainMenuScriptTest, GarageEntrySwapsScenesAndScripts) {
  startUp();
  menu().CarSelectionButtonClicked();
  EXPECT_TRUE(playing("/buttonclick"));
  EXPECT_TRUE(world->allOfType<game::BusSelectionScriptNew>().at(0)->isEnabled());
  EXPECT_FALSE(world->allOfType<game::GamePlayHandler>().at(0)->isEnabled());
  EXPECT_FALSE(shown("/MainMenuScene"));
  EXPECT_TRUE(shown("/CarSelectionScene"));
  EXPECT_TRUE(shown("/Canvas/CarSelectionButtons"));
  EXPECT_FALSE(shown("/Canvas/MainMenuButtons"));
  EXPECT_FALSE(menu().isEnabled());
}

// ---- exit dialog ---------------------------------------------------------------------------------------

TEST_F(MainMenuScriptTest, ExitDialogShowsAReadyVideoWithoutAnInterstitial) {
  startUp();
  world->ads().setVideoReady(true);
  menu().ShowExitDialog();
  EXPECT_TRUE(playing("/buttonclick"));
  EXPECT_TRUE(shown("/Canvas/ExitDialog"));
  EXPECT_FALSE(shown("/Canvas/MainMenuButtons"));
  // The exit dialog uses the placement "video", not the "rewardedVideo" of the cash button. The
  // absent kSwitchAds confirms that no interstitial was requested beside it.
  EXPECT_EQ(historyStartingWith("RewardedVideo(video) result Finished"), 1);
  EXPECT_EQ(store.findInt(game::kSwitchAds), std::nullopt);
  // A video's result reaches the game in a later frame, so the cash is checked only after one has
  // run.
  frames();
  EXPECT_EQ(store.findInt(game::kUserCash), std::nullopt);  // nothing is paid for it
}

TEST_F(MainMenuScriptTest, ExitDialogWithoutAVideoRequestsAnInterstitialEachTime) {
  startUp();
  // The key is read during a frame, so it takes frames() to act, while the button handlers called
  // directly act at once.
  world->input().pressKey(engine::Key::Escape);
  frames();
  EXPECT_TRUE(shown("/Canvas/ExitDialog"));
  // kSwitchAds goes up by one with each interstitial request, which makes it the count of requests
  // in this test: 1 for the first Escape, 2 for the second, 3 for the quit button.
  EXPECT_EQ(store.findInt(game::kSwitchAds), 1);
  EXPECT_EQ(logged("Calling the primary network for an interstitial", engine::LogLine::Level::Info), 1);

  world->input().pressKey(engine::Key::Escape);  // again, over the open dialog
  frames();
  EXPECT_EQ(store.findInt(game::kSwitchAds), 2);

  menu().QuitButtonClicked();
  EXPECT_EQ(store.findInt(game::kSwitchAds), 3);
  EXPECT_EQ(historyStartingWith("RewardedVideo(video)"), 0);
}

TEST_F(MainMenuScriptTest, EscapeIsIgnoredWhileTheMenuIsDisabled) {
  startUp();
  // Play disables the menu script, and a disabled script does not react to the key in its frame.
  menu().PlayButtonClicked();
  world->input().pressKey(engine::Key::Escape);
  frames();
  EXPECT_FALSE(shown("/Canvas/ExitDialog"));
  EXPECT_EQ(store.findInt(game::kSwitchAds), std::nullopt);
}

TEST_F(MainMenuScriptTest, NoClosesTheExitDialogAndLeavesAnotherDialogOpen) {
  startUp();
  menu().SettingbuttonClicked();
  menu().ShowExitDialog();
  // No hides the exit dialog and brings back the menu buttons; it does not touch the settings
  // dialog opened before it.
  menu().NoButtonClicked();
  EXPECT_FALSE(shown("/Canvas/ExitDialog"));
  EXPECT_TRUE(shown("/Canvas/MainMenuButtons"));
  EXPECT_TRUE(shown("/Canvas/SettingDialouge"));
  EXPECT_FALSE(outside.quitRequested());
  menu().ShowExitDialog();
  menu().YesButtonClicked();
  EXPECT_TRUE(outside.quitRequested());
}

// ---- links ---------------------------------------------------------------------------------------------

TEST_F(MainMenuScriptTest, LinkButtonsOpenTheirSettings) {
  startUp();
  menu().FacebookButtonClicked();
  menu().TwitterButtonClicked();
  menu().MoreAppsButtonClicked();
  // The whole list is compared, so an extra link or a different order fails as well.
  EXPECT_EQ(outside.openedUrls(), (std::vector<std::string>{"https://social.example.test/crosstown",
                                                              "https://store.example.test/developer",
                                                              "https://store.example.test/search?q=publisher"}));
}

// ---- the cash video --------------------------------------------------------------------------------

TEST_F(MainMenuScriptTest, CashVideoPaysOnlyWhenWatchedToTheEnd) {
  using engine::LogLine;
  using engine::ShowResult;
  // Each case starts from 120 in cash. Finishing the video adds 500 and gives 620; skipping or
  // failing leaves 120. A failure is logged as an error, the other two as information.
  struct Case {
    ShowResult result;
    const char* line;
    LogLine::Level level;
    int cash;
  };
  for (Case c : {Case{ShowResult::Finished, "The ad was successfully shown.", LogLine::Level::Info, 620},
                 Case{ShowResult::Skipped, "The ad was skipped before reaching the end.", LogLine::Level::Info, 120},
                 Case{ShowResult::Failed, "The ad failed to be shown.", LogLine::Level::Error, 120}}) {
    SCOPED_TRACE(std::string(engine::toString(c.result)));
    store.setInt(game::kUserCash, 120);
    startUp();
    // All cases share one world, so the log is emptied after the start-up and the ad history at
    // the end of the case. Otherwise the counts of one would include lines from the case before.
    world->log().clear();
    world->ads().setVideoReady(true);
    world->ads().setNextVideoResult(c.result);
    menu().VideoButtonClicked();
    EXPECT_EQ(historyStartingWith("RewardedVideo(rewardedVideo) result " + std::string(engine::toString(c.result))), 1);
    EXPECT_EQ(logged(c.line, c.level), 0);  // the result comes in a later frame
    frames();
    EXPECT_EQ(logged(c.line, c.level), 1);
    EXPECT_EQ(store.findInt(game::kUserCash), c.cash);
    // No start-up or enabling lies between the result and this check, so the payment itself has to
    // rewrite the label.
    EXPECT_EQ(label("/Canvas/MainMenuButtons/Cash"), " " + std::to_string(c.cash)) << "the menu shows the cash at once";
    world->ads().clearHistory();
  }
}

TEST_F(MainMenuScriptTest, CashVideoButtonDoesNothingWithoutAReadyVideo) {
  startUp();
  menu().VideoButtonClicked();
  frames();
  EXPECT_EQ(historyStartingWith("RewardedVideo(rewardedVideo)"), 0);
  EXPECT_EQ(store.findInt(game::kUserCash), std::nullopt);
  // The click sound stays silent too, so a press without a ready video leaves no trace.
  EXPECT_FALSE(playing("/buttonclick"));
}

}  // namespace
