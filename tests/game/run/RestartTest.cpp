// The restart and home buttons prepare a fresh run and return to the main menu; level completion
// moves the HUD to the next level and lets the run go on.

#include "tests/game/run/RunWorld.h"

#include "game/run/EnvSpawnScript.h"
#include "game/run/TrafficStartScript.h"
#include "game/vehicle/DiamondScript.h"
#include "game/vehicle/EdgeScoreScript.h"
#include "game/vehicle/EnemyScript.h"

namespace game::tests {
namespace {

// Checks the handler's restart, home and level-completion buttons against a run played in the
// small scene. The fixture begins with a run already started and no rewarded ads ready, and
// playAndFail changes the state that a restart has to undo. The tests then press a button and read
// the result from the class-level flags, the scene objects and the store. Whether old objects are
// destroyed is read one frame after the press.
class RestartTest : public RunWorld {
 protected:
  void SetUp() override {
    startRun();
    adsReady(false);
    frames(1);
  }
  /// A run that got somewhere: two arrivals, a diamond, a pole, a crash, the pause dialog open.
  void playAndFail() {
    ASSERT_TRUE(tapAndArrive());
    ASSERT_TRUE(tapAndArrive());
    // The bus waits at the second waypoint. Its place is kept because the loop below moves it by
    // hand onto each volume, for one frame each so that the physics step sees the overlap. Without
    // the move back, the next tap would start from the EnvSpawn volume.
    const glm::vec3 waiting = at("/Bus").position();
    for (const char* path : {"/Diamond1", "/Pole/P1", "/EnvSpawn"}) {
      at("/Bus").setPosition(at(path).position());
      frames(1);
    }
    at("/Bus").setPosition(waiting);
    frames(1);
    // Three frames are 0.05 s, so the car hits the bus while it is still driving.
    bus().onTapClick();
    frames(3);
    hitBusWith("/Level1Traffic/Car1");
    frames(1);
    ASSERT_TRUE(shown("/Canvas/FailDialog"));
    // Pausing on top of the fail dialog sets the time scale to 0, so the restart has a stopped
    // clock to undo as well.
    handler().pauseButtonClicked();
  }
};

TEST_F(RestartTest, RestartPreparesAFreshRunAndReturnsToTheMainMenu) {
  playAndFail();
  // Held as Refs, which turn false once their object is destroyed; the checks after the next frame
  // rely on that.
  const engine::Ref<engine::GameObject> oldRoute = bus().Targets;
  const engine::Ref<engine::GameObject> oldEnv = handler().Level1ENV;
  const engine::Ref<engine::GameObject> secondEnv = handler().Level2ENV;
  ASSERT_TRUE(secondEnv) << "the run had placed the second environment";
  // Recorded before the press because the restart leaves these three as they are, whatever values
  // the crash left in them.
  const bool leftClick = checkPosScript::isclick, leftCheck = checkPosScript::isCheck;
  const float leftDistance = CarClass::Distance;
  // Written straight to the store, so the menu's label can show 30 only if its enabling reads the
  // store again.
  store.setInt("Diamond", 30);

  handler().RestartBtnClicked();
  EXPECT_EQ(world->time().timeScale, 1.0f);
  EXPECT_FALSE(shown("/Canvas/PauseDialog"));
  EXPECT_FALSE(shown("/Canvas/FailDialog"));
  EXPECT_FALSE(shown("/Canvas/ReviveDialog"));
  EXPECT_EQ(label("/Canvas/HUD/Score"), "0");
  EXPECT_EQ(fill("/Canvas/HUD/Progress"), 0.0f);
  EXPECT_EQ(fill("/Canvas/ReviveDialog/Bar"), 1.0f);
  EXPECT_TRUE(shown("/Diamond1")) << "the diamonds are back on the road";
  EXPECT_TRUE(shown("/Pole/P1"));
  EXPECT_TRUE(shown("/Level1Traffic"));
  EXPECT_FALSE(handler().Level2Traffic->activeSelf());
  EXPECT_FALSE(handler().Level3Traffic->activeSelf());

  // The index stands before the first waypoint, so the next tap makes it 0.
  EXPECT_EQ(CarClass::i, -1);
  EXPECT_EQ(CarClass::j, 0);
  EXPECT_TRUE(CarClass::isSound);
  EXPECT_TRUE(CarClass::isTapClick);
  EXPECT_FALSE(CarClass::isTap);
  EXPECT_TRUE(CarClass::isProgressBar);
  EXPECT_EQ(checkPosScript::CurrentScore, 0);
  EXPECT_EQ(EnvSpawnScript::no, 0);
  EXPECT_EQ(TrafficStartScript::index, 0);
  EXPECT_EQ(GamePlayHandler::level3index, 2);
  EXPECT_TRUE(EdgeScoreScript::isDiamond);
  EXPECT_TRUE(DiamondScript::isDiamond);
  for (const auto& hazard : handler().myEnemyScript) EXPECT_TRUE(hazard->isFail);
  for (const auto& path : handler().MyPathMove) EXPECT_FALSE(path->isPaused());
  EXPECT_FALSE(on<engine::ParticleSystem>("/Bus/Burst").isPlaying());
  EXPECT_FALSE(playing("/Bus/Sounds/Idle"));
  EXPECT_TRUE(playing("/traffic"));
  EXPECT_TRUE(playing("/BGSound"));
  EXPECT_EQ(checkPosScript::isclick, leftClick) << "left as the run ended";
  EXPECT_EQ(checkPosScript::isCheck, leftCheck);
  EXPECT_EQ(CarClass::Distance, leftDistance);

  EXPECT_TRUE(menu().isEnabled());
  EXPECT_EQ(label("/Canvas/Menu/Diamonds"), " 30") << "the menu's enabling refreshed its counters";
  EXPECT_TRUE(shown("/Canvas/MainMenuButtons"));
  EXPECT_FALSE(shown("/Canvas/GamePlayButtons"));
  EXPECT_EQ(at("/Bus").position(), at("/Start").position());
  EXPECT_FALSE(bus().endMarker);
  EXPECT_FALSE(bus().NextTarget);
  EXPECT_EQ(steering().NextTarget.get(), &at("/LookTargets/Face"));
  EXPECT_TRUE(steering().tire1->emitting) << "the steering's enabling shows the trails again";
  // The old run's points are dropped, so its trail is not carried over to the start.
  EXPECT_TRUE(steering().tire1->points.empty());
  EXPECT_TRUE(bus().isEnabled());
  EXPECT_TRUE(check().isEnabled());
  EXPECT_TRUE(steering().isEnabled());

  frames(1);
  EXPECT_FALSE(oldRoute) << "the old route is destroyed";
  EXPECT_TRUE(bus().Targets);
  EXPECT_FALSE(oldEnv);
  EXPECT_TRUE(handler().Level1ENV) << "a new first environment";
  EXPECT_FALSE(secondEnv) << "the second slot's copy is gone";
  EXPECT_EQ(bus().Targets->position(), at("/Start").position());

  menu().PlayButtonClicked();
  ASSERT_TRUE(tapAndArrive()) << "the next run starts at waypoint 0";
  // The two arrivals of the failed run no longer count: from 0, one arrival gives 1.
  EXPECT_EQ(checkPosScript::CurrentScore, 1);
}

TEST_F(RestartTest, HomeIsARestartThatAlsoDropsTheRoute) {
  playAndFail();
  handler().HomebuttonClicked();
  frames(1);
  // Counts the route copies among the root objects. One must remain for the next run; a copy left
  // over from the failed run would make it 2.
  int routes = 0;
  for (engine::GameObject* root : world->roots())
    if (root->name() == "Targets(Clone)") ++routes;
  EXPECT_EQ(routes, 1);
  EXPECT_TRUE(shown("/Canvas/MainMenuButtons"));
  EXPECT_TRUE(bus().isEnabled());
  EXPECT_TRUE(check().isEnabled());
  EXPECT_EQ(CarClass::i, -1);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(RestartTest, CompletingLevelThreeStoresFourAndShowsFourAndFive) {
  store.setInt("Levels", 3);
  ASSERT_TRUE(tapAndArrive());
  // The dialog is opened by hand, as a single arrival adds only about 0.05 to the bar.
  handler().CompleteDialouge->setActive(true);
  handler().CompleteresumeButtonClicked();
  EXPECT_EQ(store.getInt("Levels"), 4);
  EXPECT_EQ(label("/Canvas/HUD/LevelCurrent"), "4");
  EXPECT_EQ(label("/Canvas/HUD/LevelNext"), "5");
  EXPECT_FALSE(shown("/Canvas/CompleteDialog"));
  EXPECT_EQ(fill("/Canvas/HUD/Progress"), 0.0f);
  EXPECT_EQ(checkPosScript::CurrentScore, 1) << "the run goes on";
  ASSERT_TRUE(tapAndArrive());
  EXPECT_EQ(checkPosScript::CurrentScore, 2);
}

TEST_F(RestartTest, AFullBarOpensTheCompleteDialogAtTheArrivalThatFillsIt) {
  // Five arrivals fill a quarter of the bar, so one adds 0.05 and the next arrival takes 0.95 to
  // 1. The frame before the tap shows that 0.95 alone is not enough.
  handler().ProgresssBar->setFillAmount(0.95f);
  frames(1);
  EXPECT_FALSE(shown("/Canvas/CompleteDialog"));
  bus().onTapClick();
  while (!CarClass::isTapClick) {
    frames(1);
    EXPECT_EQ(shown("/Canvas/CompleteDialog"), CarClass::isTapClick) << "opens in the arrival's own frame";
  }
  EXPECT_TRUE(shown("/Canvas/CompleteDialog"));
  handler().CompleteresumeButtonClicked();
  frames(1);
  EXPECT_FALSE(shown("/Canvas/CompleteDialog"));
}

TEST_F(RestartTest, ReachingTheLastWaypointOfTheRoadOpensTheCompleteDialogOnce) {
  // The scene's route has six waypoints, so five arrivals leave one to go with the bar at 0.25.
  // The dialog can then open only because the road ends.
  for (int n = 1; n <= 5; ++n) ASSERT_TRUE(tapAndArrive()) << n;
  EXPECT_FALSE(shown("/Canvas/CompleteDialog")) << "a quarter of the bar, waypoints left";
  bus().onTapClick();  // to the last waypoint
  for (int frame = 0; frame < 600; ++frame) {
    frames(1);
    // Leaving the loop on the distance limits the check below to frames in which the bus is still
    // short of the waypoint; 600 frames give it 10 s.
    if (CarClass::Distance < CarClass::kArriveDistance) break;
    ASSERT_FALSE(shown("/Canvas/CompleteDialog")) << "not before the bus is there";
  }
  EXPECT_TRUE(shown("/Canvas/CompleteDialog")) << "nothing left to drive: the level is done";
  handler().CompleteresumeButtonClicked();
  frames(30);
  EXPECT_FALSE(shown("/Canvas/CompleteDialog")) << "standing there opens it no more";
  // A fresh store counts from 0, so 1 means that the level was completed a single time.
  EXPECT_EQ(store.getInt("Levels"), 1);
}

}  // namespace
}  // namespace game::tests
