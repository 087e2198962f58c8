// The end of a run: the fail step, the revive countdown, declining, reviving by video or by
// diamonds, the step back to the waypoint of the interrupted leg and the safe blink after a revive.

#include "tests/game/run/RunWorld.h"

#include "engine/ads/ShowResult.h"
#include "game/vehicle/EdgeScoreScript.h"
#include "game/vehicle/EnemyScript.h"

namespace game::tests {
namespace {

// A crash moves a traffic vehicle onto the bus, after which the run either offers a revive, with a
// bar that empties over ten seconds, or goes straight to the fail dialog. The tests steer that
// choice through the ad state, then let the bar run out, decline, or revive by video or diamonds.
// Results are read from the dialogs, the store and the class-level flags shared by the run
// scripts. Tests with several cases call startRun() before each one, and set up ads and store
// values after it.
class FailReviveTest : public RunWorld {
 protected:
  void SetUp() override {
    startRun();
    adsReady(true);
    frames(1);
  }
  /// A traffic vehicle hits the bus; it is then taken off the bus again.
  void crash(const std::string& vehicle = "/Level1Traffic/Car1") {
    // The first frame lets the hit take effect and the second runs with the vehicle far away. Left
    // on the bus, it could crash it again as soon as a revive ends.
    hitBusWith(vehicle);
    frames(1);
    at(vehicle).setPosition(glm::vec3(300.0f, 0.0f, 0.0f));
    frames(1);
  }
  bool trafficFrozen() const {
    // One moving path is enough for false, and so is an empty list, so a scene without traffic
    // cannot pass as frozen.
    for (const auto& path : handler().MyPathMove)
      if (!path->isPaused()) return false;
    return !handler().MyPathMove.empty();
  }
  bool trafficArmed() const {
    // Armed means that every hazard has isFail set. A false result therefore says only that at
    // least one is disarmed, or that there are none.
    for (const auto& hazard : handler().myEnemyScript)
      if (!hazard->isFail) return false;
    return !handler().myEnemyScript.empty();
  }
  /// Runs frames until the revive countdown has run out; the frames it took.
  int runOutCountdown() {
    int n = 0;
    // The limit of 1200 frames is twice the ten seconds of the countdown, so a bar that never
    // empties ends the loop and fails the caller's check instead of hanging.
    while (fill("/Canvas/ReviveDialog/Bar") > 0.0f && n < 1200) {
      frames(1);
      ++n;
    }
    return n;
  }
};

TEST_F(FailReviveTest, TheFailPaysTheScoreAndKeepsTheBest) {
  struct Case {
    int score, best, bestShown;
    bool menuUpdated;
  };
  // With a best of 5, a score of 7 replaces it, while 5 and 3 do not: an equal score is no new
  // best. The score is paid in every case, so the 40 in cash becomes 47, 45 and 43.
  for (const Case c : {Case{7, 5, 7, true}, Case{5, 5, 5, false}, Case{3, 5, 5, false}}) {
    startRun();
    store.setInt("UserCash", 40);
    store.setInt("BestScore", c.best);
    // A marker text, so that the check below can tell a label left alone from one rewritten with
    // the same number.
    on<engine::TextLabel>("/Canvas/Menu/Best").text = "menu";
    checkPosScript::CurrentScore = c.score;
    crash();
    EXPECT_EQ(store.getInt("UserCash"), 40 + c.score) << c.score;
    EXPECT_EQ(store.getInt("BestScore"), c.bestShown) << c.score;
    EXPECT_EQ(label("/Canvas/FailDialog/Best"), std::to_string(c.bestShown)) << c.score;
    EXPECT_EQ(label("/Canvas/FailDialog/Score"), std::to_string(c.score)) << c.score;
    EXPECT_EQ(label("/Canvas/Menu/Best"), c.menuUpdated ? std::to_string(c.score) : "menu") << c.score;
    EXPECT_TRUE(trafficFrozen());
    EXPECT_FALSE(trafficArmed());
  }
}

TEST_F(FailReviveTest, EitherAdOpensTheReviveDialogNoAdTheFailDialogAtOnce) {
  struct Case {
    bool video, primary, revive;
  };
  // One kind of ad is enough to offer a revive; only with neither does the crash end the run at
  // once.
  for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
    startRun();
    world->ads().setVideoReady(c.video);
    world->ads().setPrimaryRewardedFill(c.primary);
    frames(1);
    store.setInt("Diamond", 3);
    store.setInt("UserCash", 40);
    // Both sounds are started by hand so that the checks can see who stops them: they go on under
    // the revive dialog and end with the fail dialog.
    on<engine::AudioSource>("/traffic").play();
    on<engine::AudioSource>("/BGSound").play();
    crash();
    EXPECT_EQ(shown("/Canvas/ReviveDialog"), c.revive) << c.video << c.primary;
    EXPECT_EQ(shown("/Canvas/FailDialog"), !c.revive) << c.video << c.primary;
    EXPECT_EQ(GamePlayHandler::isWatchBar, c.revive);
    EXPECT_EQ(playing("/Fail"), !c.revive);
    EXPECT_EQ(playing("/traffic"), c.revive);
    EXPECT_EQ(playing("/BGSound"), c.revive);
    if (!c.revive) {
      EXPECT_EQ(label("/Canvas/FailDialog/Diamonds"), " 3");
      EXPECT_EQ(label("/Canvas/FailDialog/Cash"), " 40");
    }
  }
}

TEST_F(FailReviveTest, TheCountdownShowsFiveAtOnceAndOpensTheFailDialogAfterTenSeconds) {
  crash();
  EXPECT_EQ(label("/Canvas/ReviveDialog/Count"), "5");
  // Only changes are recorded, so the final list proves that each number appeared once and in
  // falling order, without a skip.
  std::vector<std::string> counts{"5"};
  int n = 0;
  while (fill("/Canvas/ReviveDialog/Bar") > 0.0f && n < 1200) {
    // Checked before each frame while the bar is above 0, so a fail dialog that opens early is
    // caught.
    EXPECT_FALSE(shown("/Canvas/FailDialog"));
    frames(1);
    ++n;
    if (label("/Canvas/ReviveDialog/Count") != counts.back()) counts.push_back(label("/Canvas/ReviveDialog/Count"));
  }
  // Ten seconds are 600 frames, and crash() has already run two of them.
  EXPECT_NEAR(n, 600 - 2, 2) << "10 s of 1/60 s frames from the crash";
  EXPECT_TRUE(shown("/Canvas/FailDialog")) << "in the frame in which the bar reached 0";
  EXPECT_FALSE(shown("/Canvas/ReviveDialog"));
  EXPECT_FALSE(GamePlayHandler::isWatchBar);
  EXPECT_FALSE(GamePlayHandler::isBarFull) << "the end is handled once";
  EXPECT_EQ(counts, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
}

TEST_F(FailReviveTest, PausingStopsTheCountdownAndResumingGoesOnFromThere) {
  crash();
  seconds(2.0f);
  const float before = fill("/Canvas/ReviveDialog/Bar");
  handler().pauseButtonClicked();
  // Two seconds that would take 0.2 off a running bar. The comparison below is exact because a
  // paused bar must not move at all.
  frames(120);
  EXPECT_EQ(fill("/Canvas/ReviveDialog/Bar"), before);
  handler().resumeButtonClicked();
  frames(60);
  // 60 frames are one second of ten, so a tenth of the bar.
  EXPECT_NEAR(fill("/Canvas/ReviveDialog/Bar"), before - 0.1f, 1e-3f);
}

TEST_F(FailReviveTest, EveryCountdownThatRunsOutOpensTheFailDialog) {
  crash();
  runOutCountdown();
  ASSERT_TRUE(shown("/Canvas/FailDialog"));
  // The second run is reached through the game's own restart and play buttons, not through
  // startRun(), so whatever the first countdown left behind is still in force.
  handler().RestartBtnClicked();
  menu().PlayButtonClicked();
  frames(1);
  crash();
  ASSERT_TRUE(shown("/Canvas/ReviveDialog"));
  runOutCountdown();
  EXPECT_TRUE(shown("/Canvas/FailDialog")) << "the second countdown's end is armed too";
  EXPECT_FALSE(shown("/Canvas/ReviveDialog"));
}

TEST_F(FailReviveTest, DecliningOpensTheFailDialogAndLeavesTheBarWhereItStopped) {
  crash();
  seconds(3.0f);
  handler().noThanksClicked();
  EXPECT_TRUE(shown("/Canvas/FailDialog"));
  EXPECT_FALSE(shown("/Canvas/ReviveDialog"));
  EXPECT_TRUE(playing("/buttonclick"));
  const float stopped = fill("/Canvas/ReviveDialog/Bar");
  // Three of ten seconds are gone. The two frames inside crash() take about 0.003 more, well
  // within the tolerance.
  EXPECT_NEAR(stopped, 0.7f, 0.01f);
  seconds(2.0f);
  EXPECT_EQ(fill("/Canvas/ReviveDialog/Bar"), stopped);
}

TEST_F(FailReviveTest, AFinishedVideoRevivesSkippedOrFailedOnlyLog) {
  struct Case {
    engine::ShowResult result;
    const char* line;
    bool error, revived;
  };
  for (const Case c : {Case{engine::ShowResult::Finished, "The ad was successfully shown.", false, true},
                       Case{engine::ShowResult::Skipped, "The ad was skipped before reaching the end.", false, false},
                       Case{engine::ShowResult::Failed, "The ad failed to be shown.", true, false}}) {
    startRun();
    adsReady(true);
    world->ads().setNextVideoResult(c.result);
    crash();
    // Lets the bar fall below 1, so that the 1.0 expected after a revive proves it was refilled.
    seconds(1.0f);
    const float bar = fill("/Canvas/ReviveDialog/Bar");
    handler().VideoButtonClicked();
    frames(1);
    EXPECT_TRUE(logged(c.line)) << c.line;
    EXPECT_EQ(!errors().empty(), c.error) << c.line;
    EXPECT_EQ(shown("/Canvas/ReviveDialog"), !c.revived) << c.line;
    EXPECT_EQ(CarClass::isTapClick, true) << c.line;
    if (c.revived) {
      EXPECT_EQ(fill("/Canvas/ReviveDialog/Bar"), 1.0f);
      EXPECT_FALSE(trafficFrozen());
      EXPECT_TRUE(CarClass::isProgressBar);
      EXPECT_FALSE(on<engine::ParticleSystem>("/Bus/Burst").isPlaying());
      EXPECT_FALSE(on<engine::ParticleSystem>("/Bus/Fire").isPlaying());
      EXPECT_TRUE(playing("/traffic"));
      EXPECT_TRUE(playing("/BGSound"));
    } else {
      // A skipped or failed video must leave the countdown running, otherwise the player would be
      // stuck in the dialog with the traffic frozen.
      EXPECT_LT(fill("/Canvas/ReviveDialog/Bar"), bar) << "the countdown goes on";
      EXPECT_TRUE(trafficFrozen());
    }
  }
}

TEST_F(FailReviveTest, TheVideoButtonDoesNothingWithoutAReadyVideo) {
  crash();
  // The video goes away after the dialog has opened, so the button has to ask again at the press
  // and not rely on what was ready at the crash.
  world->ads().setVideoReady(false);
  handler().VideoButtonClicked();
  frames(2);
  EXPECT_TRUE(shown("/Canvas/ReviveDialog"));
  EXPECT_TRUE(world->log().lines().empty());
}

TEST_F(FailReviveTest, ReviveForTenDiamondsTakesThemNineAreNotEnough) {
  struct Case {
    int held, left;
    bool revived;
  };
  // A revive costs 10, whatever number the handler's name carries: 10 leaves 0, 25 leaves 15, and
  // 9 stays 9.
  for (const Case c : {Case{10, 0, true}, Case{9, 9, false}, Case{25, 15, true}}) {
    startRun();
    // Without ads the crash opens the fail dialog, so here the diamonds are spent from there and
    // not from the countdown.
    adsReady(false);
    store.setInt("Diamond", c.held);
    crash();
    ASSERT_TRUE(shown("/Canvas/FailDialog"));
    handler().give3DiamondToReviveButtonClicked();
    EXPECT_EQ(store.getInt("Diamond"), c.left) << c.held;
    EXPECT_EQ(shown("/Canvas/NotEnoughDiamonds"), !c.revived) << c.held;
    EXPECT_EQ(shown("/Canvas/FailDialog"), !c.revived) << c.held;
    EXPECT_EQ(trafficFrozen(), !c.revived) << c.held;
    if (c.revived) {
      EXPECT_EQ(label("/Canvas/HUD/Diamonds"), " " + std::to_string(c.left));
    }
    // Called in the revived cases too, where the dialog was never opened and must simply stay
    // hidden.
    handler().notEnoughDiamondsOk();
    EXPECT_FALSE(shown("/Canvas/NotEnoughDiamonds"));
  }
}

TEST_F(FailReviveTest, ACrashHalfwayIsDrivenToThatSameWaypointAfterTheRevive) {
  ASSERT_TRUE(tapAndArrive());
  bus().onTapClick();  // to waypoint 1, which the bus steers at
  frames(5);
  crash();
  handler().give3DiamondToReviveButtonClicked();  // not enough: nothing changes
  store.setInt("Diamond", 10);
  handler().give3DiamondToReviveButtonClicked();
  EXPECT_EQ(CarClass::i, 0);
  EXPECT_EQ(bus().endMarker.get(), &waypoint(0)) << "back to the waypoint last left";
  // The end marker is back at waypoint 0 while the steering already aims at waypoint 1, so the
  // next tap drives the interrupted leg again and skips no waypoint.
  EXPECT_EQ(steering().NextTarget.get(), &waypoint(1));
  frames(10);
  EXPECT_FALSE(CarClass::isTap) << "the bus waits for a tap";
  bus().onTapClick();
  EXPECT_EQ(bus().endMarker.get(), &waypoint(1));
  // Stops at the second point, or after 300 frames if the arrival is never counted.
  for (int k = 0; k < 300 && checkPosScript::CurrentScore < 2; ++k) frames(1);
  EXPECT_EQ(checkPosScript::CurrentScore, 2) << "the interrupted leg's arrival is still counted";
}

TEST_F(FailReviveTest, ACrashWhileStandingIsNotSteppedBack) {
  ASSERT_TRUE(tapAndArrive());
  // The bus has arrived and no leg is under way. Stepping back here would make the next tap repeat
  // waypoint 0 instead of going on to 1.
  crash();
  handler().watchVideToReviveButtonClicked();
  EXPECT_EQ(CarClass::i, 0);
  bus().onTapClick();
  EXPECT_EQ(bus().endMarker.get(), &waypoint(1));
}

TEST_F(FailReviveTest, ACrashBeforeTheFirstTapIsNoStepBack) {
  // Neither marker is set before the first tap, so the revive has no waypoint to return to and
  // must get by without one, logging no error.
  ASSERT_FALSE(bus().endMarker);
  ASSERT_FALSE(bus().NextTarget);
  crash();
  handler().watchVideToReviveButtonClicked();
  EXPECT_EQ(CarClass::i, -1);
  EXPECT_TRUE(errors().empty()) << errors().front();
  bus().onTapClick();
  EXPECT_EQ(bus().endMarker.get(), &waypoint(0));
}

TEST_F(FailReviveTest, TheBusBlinksAndIsSafeForThreePointTwoSeconds) {
  crash();
  handler().watchVideToReviveButtonClicked();
  engine::GameObject& model = at("/Bus/Bus0");
  std::vector<int> toggles;  // frames at which the model was hidden or shown again
  bool wasShown = model.activeSelf();
  // -1 means not seen yet, so each variable keeps the first frame at which its condition held.
  int edgesAt = -1, armedAt = -1;
  // 200 frames are a little over 3.3 seconds, just past the 3.2 at which the traffic is armed.
  for (int f = 1; f <= 200; ++f) {
    frames(1);
    if (model.activeSelf() != wasShown) toggles.push_back(f);
    wasShown = model.activeSelf();
    if (edgesAt < 0 && EdgeScoreScript::isDiamond) edgesAt = f;
    if (armedAt < 0 && trafficArmed()) armedAt = f;
    if (f == 60) {  // one second in: the traffic drives through the bus
      hitBusWith("/Level1Traffic/Car2");
      // This frame is not counted by f, so from here on f lags behind the frames really run.
      frames(1);
      EXPECT_FALSE(shown("/Canvas/ReviveDialog")) << "no crash during the blink";
      at("/Level1Traffic/Car2").setPosition(glm::vec3(300.0f, 0.0f, 0.0f));
    }
  }
  // The model switches about every 12 frames, or 0.2 s, so the fourteenth switch comes near 2.8 s.
  // The number must be even, or the bus would stay hidden after the blink. ASSERT stops the test
  // before the loop below measures a wrong list.
  ASSERT_EQ(toggles.size(), 14u);
  for (std::size_t k = 0; k < toggles.size(); ++k)
    EXPECT_NEAR(toggles[k], 12 * static_cast<int>(k + 1) + (k > 3 ? 1 : 0), 2) << "toggle " << k;
  EXPECT_TRUE(model.activeSelf());
  EXPECT_NEAR(edgesAt, 181, 3) << "edges score again at 3.0 s";
  EXPECT_NEAR(armedAt, 193, 3) << "the traffic is armed at 3.2 s";

  crash("/Level1Traffic/Car2");
  EXPECT_TRUE(shown("/Canvas/ReviveDialog")) << "after the blink the traffic crashes the bus again";
}

TEST_F(FailReviveTest, ARevivedRunThatFailsAgainPaysItsWholeScoreAgain) {
  checkPosScript::CurrentScore = 4;
  crash();
  EXPECT_EQ(store.getInt("UserCash"), 4);
  handler().watchVideToReviveButtonClicked();
  // Longer than the 3.2 safe seconds; a crash within them would not count and nothing more would
  // be paid.
  seconds(3.4f);
  crash();
  // The revive does not reset the score, so the same 4 is paid a second time: 4 + 4 = 8.
  EXPECT_EQ(store.getInt("UserCash"), 8);
}

}  // namespace
}  // namespace game::tests
