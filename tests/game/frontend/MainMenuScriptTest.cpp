// The main menu on a small fixture scene (MainMenuScene.json): its labels, the rate-dialog cadence
// over successive start-ups, the first-play tap hint, the exit dialog and its ad, the cash video,
// garage entry and the links. A "start-up" is a load of the fixture scene with the store kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/ads/AdServices.h"
#include "engine/core/World.h"
#include "engine/input/Key.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/scene/Registry.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/TextLabel.h"
#include "game/frontend/MainMenuScript.h"
#include "game/garage/BusSelectionScriptNew.h"
#include "game/register.h"
#include "game/run/GamePlayHandler.h"
#include "game/state/StoreKeys.h"

namespace {

class MainMenuScriptTest : public ::testing::Test {
 protected:
  engine::Registry reg;
  engine::MemoryStore store;
  engine::HeadlessOutsideWorld outside;
  std::unique_ptr<engine::World> world;

  void SetUp() override {
    game::registerGameTypes(reg);
    reg.restoreStatics();
    world = std::make_unique<engine::World>(reg, store, outside, engine::WorldConfig{});
    world->ads().setFill(engine::AdFill::Never);
  }

  /// One start-up of the menu: the scene loads and its first frame runs the start-ups.
  void startUp() {
    world->loadSceneFile(CROSSTOWN_TEST_DIR "/game/frontend/MainMenuScene.json");
    frame();
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) world->step(engine::Time::kFixedStep);
  }
  void waitSeconds(float seconds) { frame(static_cast<int>(seconds * engine::Time::kStepsPerSecond + 0.5f)); }

  game::MainMenuScript& menu() { return *world->allOfType<game::MainMenuScript>().at(0); }
  engine::GameObject& object(const std::string& path) {
    engine::GameObject* o = world->findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool shown(const std::string& path) { return object(path).activeSelf(); }
  std::string label(const std::string& path) { return object(path).getComponent<engine::TextLabel>()->text; }
  bool playing(const std::string& path) { return object(path).getComponent<engine::AudioSource>()->isPlaying(); }

  long logged(const std::string& text, engine::LogLine::Level level = engine::LogLine::Level::Info) const {
    const auto& lines = world->log().lines();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const engine::LogLine& l) { return l.text == text && l.level == level; });
  }
  /// Ad-history lines that start with `prefix` ("RewardedVideo(video) result Finished").
  long history(const std::string& prefix) const {
    auto lines = world->ads().history();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
  }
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
  EXPECT_TRUE(world->ads().video().isInitialized());
  EXPECT_EQ(world->ads().video().gameId(), "test-game-id");
  EXPECT_FALSE(world->ads().video().testMode());
}

TEST_F(MainMenuScriptTest, EveryEnablingRefreshesTheCountersButNotTheBestScore) {
  store.setInt(game::kUserCash, 1234);
  store.setInt(game::kDiamond, 56);
  store.setInt(game::kBestScore, 78);
  startUp();
  EXPECT_EQ(label("/Canvas/MainMenuButtons/Cash"), " 1234");
  EXPECT_EQ(label("/Canvas/MainMenuButtons/Diamonds"), " 56");
  EXPECT_EQ(label("/Canvas/MainMenuButtons/BestScore"), "78");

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
    EXPECT_EQ(shown("/Canvas/RateUsDialog"), start % 3 == 0);
    EXPECT_EQ(shown("/Canvas/MainMenuButtons"), start % 3 != 0);
    EXPECT_EQ(store.findInt(game::kShowRateDialog), start + 1);
  }
  menu().LikeButtonClicked();
  EXPECT_EQ(store.findInt(game::kAlreadyRated), 1);
  EXPECT_FALSE(shown("/Canvas/RateUsDialog"));
  EXPECT_TRUE(shown("/Canvas/MainMenuButtons"));
  EXPECT_TRUE(playing("/buttonclick"));
  ASSERT_EQ(outside.openedUrls().size(), 1u);
  EXPECT_EQ(outside.openedUrls()[0], "https://store.example.test/crosstown");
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
  EXPECT_FALSE(menu().isEnabled());
  EXPECT_TRUE(world->allOfType<game::GamePlayHandler>().at(0)->isEnabled());
  EXPECT_TRUE(shown("/MainMenuScene"));
  EXPECT_FALSE(shown("/CarSelectionScene"));
}

TEST_F(MainMenuScriptTest, FirstPlayShowsTheHintForFourSecondsAndNeverAgain) {
  startUp();
  menu().PlayButtonClicked();
  EXPECT_TRUE(shown("/Canvas/HandAnim"));
  waitSeconds(3.9f);
  EXPECT_TRUE(shown("/Canvas/HandAnim"));
  EXPECT_EQ(store.findInt(game::kHand), std::nullopt);
  waitSeconds(0.2f);  // runs although Play disabled the menu
  EXPECT_FALSE(menu().isEnabled());
  EXPECT_FALSE(shown("/Canvas/HandAnim"));
  EXPECT_EQ(store.findInt(game::kHand), game::kHandShown);

  menu().setEnabled(true);
  menu().PlayButtonClicked();
  EXPECT_FALSE(shown("/Canvas/HandAnim"));

  startUp();  // the game started again
  menu().PlayButtonClicked();
  EXPECT_FALSE(shown("/Canvas/HandAnim"));
}

TEST_F(MainMenuScriptTest, OnlyAHandValueOfOneShowsTheHint) {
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
  EXPECT_EQ(history("RewardedVideo(video) result Finished"), 1);
  EXPECT_EQ(store.findInt(game::kSwitchAds), std::nullopt);
  frame();
  EXPECT_EQ(store.findInt(game::kUserCash), std::nullopt);  // nothing is paid for it
}

TEST_F(MainMenuScriptTest, ExitDialogWithoutAVideoRequestsAnInterstitialEachTime) {
  startUp();
  world->input().pressKey(engine::Key::Escape);
  frame();
  EXPECT_TRUE(shown("/Canvas/ExitDialog"));
  EXPECT_EQ(store.findInt(game::kSwitchAds), 1);
  EXPECT_EQ(logged("Calling the primary network for an interstitial"), 1);

  world->input().pressKey(engine::Key::Escape);  // again, over the open dialog
  frame();
  EXPECT_EQ(store.findInt(game::kSwitchAds), 2);

  menu().QuitButtonClicked();
  EXPECT_EQ(store.findInt(game::kSwitchAds), 3);
  EXPECT_EQ(history("RewardedVideo(video)"), 0);
}

TEST_F(MainMenuScriptTest, EscapeIsIgnoredWhileTheMenuIsDisabled) {
  startUp();
  menu().PlayButtonClicked();
  world->input().pressKey(engine::Key::Escape);
  frame();
  EXPECT_FALSE(shown("/Canvas/ExitDialog"));
  EXPECT_EQ(store.findInt(game::kSwitchAds), std::nullopt);
}

TEST_F(MainMenuScriptTest, NoClosesTheExitDialogAndLeavesAnotherDialogOpen) {
  startUp();
  menu().SettingbuttonClicked();
  menu().ShowExitDialog();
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
  EXPECT_EQ(outside.openedUrls(), (std::vector<std::string>{"https://social.example.test/crosstown",
                                                              "https://store.example.test/developer",
                                                              "https://store.example.test/search?q=publisher"}));
}

// ---- the cash video --------------------------------------------------------------------------------

TEST_F(MainMenuScriptTest, CashVideoPaysOnlyWhenWatchedToTheEnd) {
  using engine::LogLine;
  using engine::ShowResult;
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
    world->log().clear();
    world->ads().setVideoReady(true);
    world->ads().setNextVideoResult(c.result);
    menu().VideoButtonClicked();
    EXPECT_EQ(history("RewardedVideo(rewardedVideo) result " + std::string(engine::toString(c.result))), 1);
    EXPECT_EQ(logged(c.line, c.level), 0);  // the result comes in a later frame
    frame();
    EXPECT_EQ(logged(c.line, c.level), 1);
    EXPECT_EQ(store.findInt(game::kUserCash), c.cash);
    world->ads().clearHistory();
  }
}

TEST_F(MainMenuScriptTest, CashVideoButtonDoesNothingWithoutAReadyVideo) {
  startUp();
  menu().VideoButtonClicked();
  frame();
  EXPECT_EQ(history("RewardedVideo(rewardedVideo)"), 0);
  EXPECT_EQ(store.findInt(game::kUserCash), std::nullopt);
  EXPECT_FALSE(playing("/buttonclick"));
}

}  // namespace
