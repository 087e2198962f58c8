// The run controller when the scene loads and each time it is enabled, its in-run buttons, the
// environments and the traffic waves, and the road's trigger scripts.

#include "tests/game/run/RunWorld.h"

#include "engine/media/RenderSettings.h"
#include "engine/physics/Rigidbody.h"
#include "game/run/EnvSpawnScript.h"
#include "game/run/TrafficStartScript.h"
#include "game/vehicle/DiamondScript.h"
#include "game/vehicle/EnemyScript.h"

namespace game::tests {
namespace {

// Follows the run controller from the loading of the scene to a run on the road. Tests that call
// only load see the scene as its enabling left it, before a frame has run; those that call
// startRun begin after the start-up, a restart and Play. Stored values are read into the HUD and
// the choice of bus when the controller is enabled. From there, frames drive the routines that
// fill in the waves, and the bus passing the trigger volumes advances two class-level counters
// that decide which environment slot and which wave comes next.
class RunControllerTest : public RunWorld {};

TEST_F(RunControllerTest, AFreshStoreShowsLevelZeroNoDiamondsAndBusZero) {
  load();
  EXPECT_EQ(label("/Canvas/HUD/LevelCurrent"), "0");
  EXPECT_EQ(label("/Canvas/HUD/LevelNext"), "1");
  EXPECT_EQ(label("/Canvas/HUD/Diamonds"), " 0");
  EXPECT_EQ(fill("/Canvas/HUD/Progress"), 0.0f);
  EXPECT_TRUE(shown("/Bus/Bus0"));
  EXPECT_FALSE(shown("/Bus/Bus1"));
  EXPECT_EQ(handler().currentCar.get(), &on<engine::MeshRenderer>("/Bus/Bus0"));
  EXPECT_EQ(handler().myCarClass.get(), &bus());
  EXPECT_EQ(handler().mycheckpos.get(), &check());
  EXPECT_EQ(handler().myDiamondScripts.size(), 1u);
  EXPECT_TRUE(handler().myEnemyScript.empty()) << "the hidden vehicles of wave 1 are not live yet";
  // The number of vehicles in wave 1. Filling in stops before the last child, so with 3 it
  // switches on Car1 and Car2 and leaves Car3 alone.
  EXPECT_EQ(handler().Level1TrafficIndex, 3);
  EXPECT_EQ(handler().Level2TrafficIndex, 2) << "counted on the scene's group, before the copy";
  // The value is 1 until the first restart and 2 after it; the second traffic trigger makes a new
  // wave 3 only while it is 1.
  EXPECT_EQ(GamePlayHandler::level3index, 1);
  EXPECT_EQ(handler().Level2Traffic->name(), "Level2Traffic(Clone)");
  EXPECT_TRUE(handler().Level1ENV) << "the first environment is placed";
  EXPECT_TRUE(GamePlayHandler::isBarFull);
  EXPECT_FALSE(GamePlayHandler::isWatchBar);
}

TEST_F(RunControllerTest, StoredLevelDiamondsAndBusAreShown) {
  // The values must be in the store before load, because the labels and the bus model are set
  // during the loading.
  store.setInt("Levels", 3);
  store.setInt("Diamond", 12);
  store.setInt("SelectedBus", 1);
  load();
  EXPECT_EQ(label("/Canvas/HUD/LevelCurrent"), "3");
  EXPECT_EQ(label("/Canvas/HUD/LevelNext"), "4");
  EXPECT_EQ(label("/Canvas/HUD/Diamonds"), " 12");
  EXPECT_FALSE(shown("/Bus/Bus0"));
  EXPECT_TRUE(shown("/Bus/Bus1"));
  EXPECT_TRUE(errors().empty());
}

TEST_F(RunControllerTest, AStoredBusOutsideTheModelsShowsBusZero) {
  // The scene has two models, 0 and 1, so 2 is the first index past the end, 14 lies far outside
  // and -1 lies below the range.
  for (int stored : {2, 14, -1}) {
    store.setInt("SelectedBus", stored);
    // Cleared in each round so that errors() holds only the message of the current load.
    world->log().clear();
    load();
    EXPECT_TRUE(shown("/Bus/Bus0")) << stored;
    EXPECT_FALSE(shown("/Bus/Bus1")) << stored;
    EXPECT_EQ(handler().currentCar.get(), &on<engine::MeshRenderer>("/Bus/Bus0")) << stored;
    ASSERT_EQ(errors().size(), 1u) << stored;
    EXPECT_EQ(errors()[0], "GamePlayHandler: the stored \"SelectedBus\" " + std::to_string(stored) +
                               " is not a bus of myCars (0 to 1); showing bus 0");
  }
}

TEST_F(RunControllerTest, TheStartUpFillsTheWavesPlaysAndPreparesAFreshRun) {
  load();
  frames(1);
  EXPECT_TRUE(shown("/Level1Traffic/Car1")) << "one vehicle per frame";
  EXPECT_FALSE(shown("/Level1Traffic/Car2"));
  EXPECT_TRUE(shown("/Canvas/HUD/TapToStart"));
  frames(1);
  EXPECT_TRUE(shown("/Level1Traffic/Car2"));
  EXPECT_FALSE(shown("/Level2Traffic(Clone)")) << "wave 2 filled in, collected, hidden";
  EXPECT_EQ(handler().myEnemyScript.size(), 3u) << "cars 1 and 2 and wave 2's first car";
  EXPECT_TRUE(on<engine::AudioSource>("/Moving").isEnabled()) << "the end of wave 2 enables the moving sound";
  EXPECT_EQ(GamePlayHandler::level3index, 2) << "and restarts";
  frames(1);
  EXPECT_FALSE(shown("/Canvas/HUD/TapToStart")) << "wave 1 is filled in";
  EXPECT_FALSE(shown("/Level1Traffic/Car3")) << "the last child keeps its scene state";

  // Three frames have run, and 0.1 s adds six: nine frames are 0.15 s, just past the autoplay's
  // Play at 0.1 s.
  seconds(0.1f);
  EXPECT_TRUE(shown("/Canvas/GamePlayButtons")) << "the autoplay pressed Play at 0.1 s";
  EXPECT_FALSE(menu().isEnabled());
  EXPECT_TRUE(shown("/Canvas/HUD/HandAnim")) << "and used up the first-play hint";
  // Now at 69 frames or 1.15 s, so only the tap at 1.1 s has come and the index went from -1 to 0.
  seconds(1.0f);
  EXPECT_EQ(CarClass::i, 0) << "first tap at 1.1 s";
  // Now at 213 frames or 3.55 s. The taps at 2.1 and 3.1 s raise the index to 1 and 2; the later
  // ones find the bus driving and do not count.
  seconds(2.4f);
  EXPECT_EQ(CarClass::i, 2) << "taps at 2.1 and 3.1 s; those at 3.2 to 3.4 s came while driving";
  seconds(0.7f);
  EXPECT_FALSE(shown("/Canvas/HUD/HandAnim"));
  EXPECT_EQ(store.getInt("Hand"), 2);
}

TEST_F(RunControllerTest, PausingHaltsTheFillingInAndTheAutoplay) {
  load();
  // Pressed before the first frame, so neither the filling in nor the autoplay has done anything
  // yet.
  handler().pauseButtonClicked();
  EXPECT_TRUE(shown("/Canvas/PauseDialog"));
  EXPECT_EQ(world->time().timeScale, 0.0f);
  // The world still steps, but with a time scale of 0 these 30 frames add nothing to the 0.1 s the
  // autoplay waits for.
  frames(30);
  EXPECT_FALSE(shown("/Level1Traffic/Car1"));
  EXPECT_TRUE(menu().isEnabled());
  handler().resumeButtonClicked();
  EXPECT_FALSE(shown("/Canvas/PauseDialog"));
  // Eight frames are 0.13 s, enough for two vehicles at one per frame and for the autoplay's Play
  // at 0.1 s.
  frames(8);
  EXPECT_TRUE(shown("/Level1Traffic/Car2"));
  EXPECT_TRUE(shown("/Canvas/GamePlayButtons"));
}

TEST_F(RunControllerTest, TwoCameraPressesGiveBackTheFirstCameraAndItSurvivesARestart) {
  startRun();
  handler().CameraButtonClicked();
  EXPECT_TRUE(shown("/Secondcam"));
  EXPECT_FALSE(shown("/Firstcam"));
  EXPECT_EQ(world->renderSettings().shadowDistance, 15.0f);
  EXPECT_TRUE(world->renderSettings().fog);
  handler().RestartBtnClicked();
  // The restart keeps the chosen camera, so the next press goes back to the first one instead of
  // on to the second.
  EXPECT_EQ(handler().cam, 1);
  EXPECT_TRUE(shown("/Secondcam"));
  handler().CameraButtonClicked();
  EXPECT_FALSE(shown("/Secondcam"));
  EXPECT_TRUE(shown("/Firstcam"));
  EXPECT_EQ(world->renderSettings().shadowDistance, 60.0f);
  EXPECT_FALSE(world->renderSettings().fog);
  // A value that is neither 0 nor 1 makes the press do nothing: the first camera stays on and the
  // number is not corrected.
  handler().cam = 5;
  handler().CameraButtonClicked();
  EXPECT_TRUE(shown("/Firstcam"));
  EXPECT_EQ(handler().cam, 5);
}

TEST_F(RunControllerTest, EnvironmentsGoOnTheMarkerOfTheirKind) {
  startRun();
  // The test does not know which kind a round places, so it works out the marker from the copy's
  // name: a name starting with "city" belongs at /Level2POS/City. Twelve rounds give several kinds
  // the chance to come up.
  for (int k = 0; k < 12; ++k) {
    handler().level2spawn();
    engine::GameObject& copy = *handler().Level2ENV;
    const std::string kind = copy.name().substr(0, 4);
    const std::string marker = kind == "city" ? "City" : kind == "farm" ? "Farm" : "Snow";
    EXPECT_EQ(copy.position(), at("/Level2POS/" + marker).position()) << copy.name();
  }
}

TEST_F(RunControllerTest, ASingleTemplateFillsEverySlotWithItsKind) {
  startRun();
  // With one entry in the list, each slot has to pick it, so the three positions differ only by
  // the slot's own marker group.
  handler().ENV = {world->loadTemplate("farm")};
  handler().level1spawn();
  handler().level2spawn();
  handler().level3spawn();
  EXPECT_EQ(handler().Level1ENV->position(), at("/Level1POS/Farm").position());
  EXPECT_EQ(handler().Level2ENV->position(), at("/Level2POS/Farm").position());
  EXPECT_EQ(handler().Level3ENV->position(), at("/Level3POS/Farm").position());
}

TEST_F(RunControllerTest, AWaveOfOneOrNoChildSwitchesNothingOnAndEndsAtOnce) {
  startRun();
  // Filling in covers children 0 to count - 2, which is no child for a count of 1 or 0. Only the
  // count is changed; the group itself keeps its vehicles.
  for (int children : {1, 0}) {
    // The start-up has already hidden the hint and shown Car1. Both are reset here, so the hint's
    // hiding proves that this routine reached its end.
    handler().tapToStart->setActive(true);
    handler().Level1Traffic->child(0).setActive(false);
    handler().Level1TrafficIndex = children;
    handler().Level1TrafficCount = 0;
    handler().startRoutine(handler().LevelOneTraffic(), "LevelOneTraffic");
    frames(1);
    EXPECT_FALSE(shown("/Canvas/HUD/TapToStart")) << children;
    EXPECT_FALSE(shown("/Level1Traffic/Car1")) << children;
    EXPECT_EQ(handler().Level1TrafficCount, 0) << children;
  }
}

TEST_F(RunControllerTest, AnUnknownKindStaysWhereCopiedAndTheFirstSlotStillClearsTheOthers) {
  startRun();
  // No marker belongs to this name, so a copy keeps the template's position, which is set away
  // from the origin to be recognisable.
  engine::GameObject& odd = world->createObject("desert");
  odd.setPosition(glm::vec3(7.0f, 0.0f, 7.0f));
  handler().ENV = {&odd};
  handler().level2spawn();
  handler().level3spawn();
  engine::GameObject* second = handler().Level2ENV.get();
  EXPECT_EQ(second->position(), glm::vec3(7.0f, 0.0f, 7.0f));
  handler().level1spawn();
  EXPECT_EQ(handler().Level1ENV->name(), "desert(Clone)");
  // The first slot's placing also drops the copies in slots 2 and 3; their Refs are read after a
  // frame, when the objects are gone.
  frames(1);
  EXPECT_FALSE(handler().Level2ENV);
  EXPECT_FALSE(handler().Level3ENV);
}

TEST_F(RunControllerTest, TheRoadTriggersPlaceEnvironmentsAndSwitchTheWaves) {
  startRun();
  engine::GameObject* firstEnv = handler().Level1ENV.get();
  // The first pass fills slot 2 and the second slot 3. passThrough takes the bus out again for a
  // frame, so that the next visit counts as a new entry.
  passThrough("/EnvSpawn");
  EXPECT_EQ(EnvSpawnScript::no, 1);
  ASSERT_TRUE(handler().Level2ENV);
  EXPECT_FALSE(handler().Level3ENV);

  // Each switch of wave also removes the environment left behind: the first pass drops slot 1, the
  // second slot 2.
  passThrough("/TrafficStart");
  EXPECT_EQ(TrafficStartScript::index, 1);
  EXPECT_FALSE(shown("/Level1Traffic"));
  EXPECT_TRUE(handler().Level2Traffic->activeSelf());
  EXPECT_FALSE(handler().Level1ENV) << "the first slot's copy is gone";
  (void)firstEnv;

  passThrough("/EnvSpawn");
  EXPECT_EQ(EnvSpawnScript::no, 2);
  ASSERT_TRUE(handler().Level3ENV);

  // After the start-up the third wave exists already: the group is only switched.
  engine::GameObject* wave3 = handler().Level3Traffic.get();
  passThrough("/TrafficStart");
  EXPECT_FALSE(handler().Level2Traffic->activeSelf());
  EXPECT_TRUE(wave3->activeSelf());
  EXPECT_FALSE(handler().Level2ENV);
  passThrough("/TrafficStart");
  EXPECT_EQ(TrafficStartScript::index, 3);
  EXPECT_EQ(handler().Level3Traffic.get(), wave3) << "nothing new is made";
  EXPECT_TRUE(wave3->activeSelf());
  // This line is logged when the trigger makes wave 3 itself, so its absence shows that the
  // existing group was used.
  EXPECT_FALSE(logged("helloooooooooooooo"));
}

TEST_F(RunControllerTest, TheSecondTrafficTriggerBeforeTheFirstRestartMakesWaveThree) {
  startRun();
  // The restart inside startRun has set this to 2. Putting it back to 1, its value after loading,
  // makes the second pass create the wave.
  GamePlayHandler::level3index = 1;
  passThrough("/TrafficStart");
  passThrough("/TrafficStart");
  EXPECT_TRUE(logged("helloooooooooooooo"));
  EXPECT_EQ(handler().Level3Traffic->name(), "Level3Traffic(Clone)");
  EXPECT_EQ(GamePlayHandler::level3index, 2);
  EXPECT_FALSE(handler().Level2Traffic->activeSelf());
  // Wave 3 has two children, so the count stops at 1 with child 0 on and child 1 off.
  frames(3);
  EXPECT_EQ(handler().Level3TrafficCount, 1) << "children 0 to count - 2";
  EXPECT_TRUE(handler().Level3Traffic->child(0).activeSelf());
  EXPECT_FALSE(handler().Level3Traffic->child(1).activeSelf());
  EXPECT_EQ(handler().myEnemyScript.size(), 1u) << "collected again: only wave 3's first car is live";
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(RunControllerTest, OnlyTheBusCountsAtTheRoadTriggers) {
  startRun();
  engine::GameObject& other = at("/Level1Traffic/Car1");
  // Gives the car a body of its own to enter the volumes with, so the counters stay at 0 because
  // the scripts tell it from the bus.
  other.addComponent<engine::Rigidbody>();
  for (const char* trigger : {"/EnvSpawn", "/TrafficStart", "/EnvOff"}) {
    other.setPosition(at(trigger).position());
    frames(2);
  }
  EXPECT_EQ(EnvSpawnScript::no, 0);
  EXPECT_EQ(TrafficStartScript::index, 0);
  EXPECT_TRUE(shown("/OldPiece"));
  // The bus does hide the piece, which shows that the trigger works and had ignored the car.
  passThrough("/EnvOff");
  EXPECT_FALSE(shown("/OldPiece"));
}

TEST_F(RunControllerTest, PolesTouchedByTheBusStayHiddenUntilTheRestart) {
  startRun();
  at("/Bus").setPosition(at("/Pole/P1").position());
  frames(2);
  EXPECT_FALSE(shown("/Pole/P1"));
  EXPECT_TRUE(shown("/Pole/P2"));
  // Something that is not a pole stays.
  at("/Bus").setPosition(at("/Diamond1").position());
  // Switches off the collecting of diamonds, so that Diamond1 could vanish only if the pole
  // handling took it for a pole.
  DiamondScript::isDiamond = false;
  frames(2);
  EXPECT_TRUE(shown("/Diamond1"));
  handler().RestartBtnClicked();
  EXPECT_TRUE(shown("/Pole/P1"));
}

TEST_F(RunControllerTest, TheEnablingShowsTheBusSelectedNow) {
  startRun();
  store.setInt("SelectedBus", 1);
  // Changing the store alone does not swap the model; switching the controller off and on runs its
  // enabling again, which reads the stored bus.
  handler().setEnabled(false);
  handler().setEnabled(true);
  EXPECT_TRUE(shown("/Bus/Bus1"));
  EXPECT_FALSE(shown("/Bus/Bus0"));
  EXPECT_EQ(handler().currentCar.get(), &on<engine::MeshRenderer>("/Bus/Bus1"));
}

TEST_F(RunControllerTest, NoOpHandlersChangeNothingButTheFog) {
  startRun();
  // Set beforehand so that allENVOff has fog to clear.
  world->renderSettings().fog = true;
  handler().carMeshOff();
  handler().carMeshOn();
  EXPECT_TRUE(shown("/Bus/Bus0"));
  handler().allENVOff();
  EXPECT_FALSE(world->renderSettings().fog);
}

}  // namespace
}  // namespace game::tests
