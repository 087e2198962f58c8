// The bus's tap, drive, arrive cycle: what a tap takes and ignores, the glide, the 4-unit
// thresholds of the trails and the arrival, the order of the three within a frame, the score and
// the progress bar, and the two ends of the road.

#include "tests/game/run/RunWorld.h"

#include <glm/geometric.hpp>

namespace game::tests {
namespace {

// Drives the bus through the real game world one frame at a time and checks the state left behind.
// Much of that state sits in static fields of CarClass and checkPosScript, so it outlives a single
// leg, and a fresh run has to be started before a test may rely on it. A tap picks the waypoint
// and arms the arrival check, frames then shrink CarClass::Distance, and falling below the
// threshold scores, moves the steering on and reopens taps. Tests either go through tapAndArrive
// for whole legs or tap and step frames by hand to look inside one.
class BusMotionTest : public RunWorld {
 protected:
  void SetUp() override { startRun(); }
  glm::vec3 busAt() const { return at("/Bus").position(); }
};

TEST_F(BusMotionTest, AcceptedTapSetsTheFlagsAndTargetsTheNextWaypoint) {
  ASSERT_FALSE(CarClass::isTap);
  bus().onTapClick();
  EXPECT_EQ(bus().endMarker.get(), &waypoint(0)) << "the first tap of a run targets child 0";
  EXPECT_TRUE(CarClass::isTap);
  EXPECT_EQ(CarClass::i, 0);
  EXPECT_TRUE(CarClass::isDistance);
  EXPECT_TRUE(checkPosScript::isCheck) << "a tap from a standstill arms the arrival";
  EXPECT_FALSE(CarClass::isSound);
  EXPECT_TRUE(checkPosScript::isclick);
  EXPECT_FALSE(CarClass::isTapClick);
  EXPECT_TRUE(playing("/Bus/Sounds/Moving"));
  EXPECT_FALSE(steering().tire1->emitting);
  EXPECT_FALSE(steering().tire2->emitting);

  // A leg is already under way at the top of each pass, yet the target advances by one waypoint
  // and not two, because a tap during a leg is ignored. For n = 2 the leg to waypoint(0) is
  // finished first, then the explicit tap targets waypoint(1).
  for (int n = 2; n <= 4; ++n) {
    ASSERT_TRUE(tapAndArrive());
    bus().onTapClick();
    EXPECT_EQ(bus().endMarker.get(), &waypoint(n - 1)) << "tap " << n;
  }
}

TEST_F(BusMotionTest, TapDuringALegChangesNothing) {
  bus().onTapClick();
  frames(3);
  // Silenced by hand, so that a playing sound after the second tap could only have been started by
  // that tap.
  on<engine::AudioSource>("/Bus/Sounds/Moving").stop();
  const glm::vec3 before = busAt();
  bus().onTapClick();
  EXPECT_EQ(CarClass::i, 0);
  EXPECT_EQ(bus().endMarker.get(), &waypoint(0));
  EXPECT_FALSE(playing("/Bus/Sounds/Moving")) << "no sound";
  EXPECT_EQ(busAt(), before);
}

TEST_F(BusMotionTest, GlidesAShareOfTheRemainingWayAndStandsStillWhilePaused) {
  // With 60 steps per second the speed is 6, and 6 x 1/60 = 0.1 per frame. The first waypoint is
  // 10 units away, so the distance goes 10, 9, 8.1 and the bus stands at z = 1, then 1.9.
  bus().speed = engine::Time::kStepsPerSecond / 10.0f;  // a tenth of the way per frame
  bus().onTapClick();
  frames(1);
  EXPECT_NEAR(busAt().z, 1.0f, 1e-4f);
  EXPECT_NEAR(CarClass::Distance, 9.0f, 1e-4f);
  frames(1);
  EXPECT_NEAR(CarClass::Distance, 8.1f, 1e-4f) << "the remaining way shrinks by the same share";

  world->time().timeScale = 0.0f;
  frames(30);
  EXPECT_NEAR(busAt().z, 1.9f, 1e-4f);
  EXPECT_NEAR(CarClass::Distance, 8.1f, 1e-4f);

  world->time().timeScale = 1.0f;
  bus().speed = static_cast<float>(engine::Time::kStepsPerSecond);  // frame time x speed = 1: lands on the waypoint
  frames(1);
  EXPECT_EQ(busAt(), waypoint(0).position());
  EXPECT_EQ(CarClass::Distance, 0.0f);
}

// The leg's remaining distance is set by placing the waypoint; with speed 0 the bus stays put,
// so the distance the motion step measures is exactly the one placed.
TEST_F(BusMotionTest, FourUnitsIsNeitherTrailNorArrivalJustBelowIsBoth) {
  struct Case {
    float distance;
    bool arrives;
  };
  // Both comparisons are strict: 4.0 still counts as far, 3.99 as near. Each case starts its own
  // run because an arrival changes the score and the static flags the next case reads.
  for (const Case c : {Case{4.0f, false}, Case{3.99f, true}, Case{4.01f, false}}) {
    startRun();
    bus().speed = 0.0f;
    waypoint(0).setPosition(busAt() + glm::vec3(0.0f, 0.0f, c.distance));
    bus().onTapClick();
    // One frame is enough for measuring, trails and arrival, so all the expectations below belong
    // to the same frame.
    frames(1);
    EXPECT_FLOAT_EQ(CarClass::Distance, c.distance);
    EXPECT_EQ(steering().tire1->emitting, c.arrives) << c.distance;
    EXPECT_EQ(CarClass::isDistance, !c.arrives) << c.distance;
    EXPECT_EQ(checkPosScript::CurrentScore, c.arrives ? 1 : 0) << c.distance;
    EXPECT_EQ(CarClass::isTapClick, c.arrives) << c.distance;
  }
}

TEST_F(BusMotionTest, ArrivalScoresSteersOnReopensTapsAndFillsTheBar) {
  ASSERT_TRUE(tapAndArrive());
  EXPECT_EQ(checkPosScript::CurrentScore, 1);
  EXPECT_EQ(label("/Canvas/HUD/Score"), "1");
  EXPECT_EQ(CarClass::j, 1);
  EXPECT_EQ(bus().NextTarget.get(), &waypoint(1)) << "the first arrival steers towards child 1";
  EXPECT_EQ(steering().NextTarget.get(), &waypoint(1));
  EXPECT_TRUE(CarClass::isSound);
  EXPECT_FALSE(checkPosScript::isclick);
  EXPECT_FALSE(checkPosScript::isCheck);
  EXPECT_TRUE(playing("/Bus/Sounds/Skid"));
  EXPECT_TRUE(playing("/Bus/Sounds/Idle"));
  EXPECT_FLOAT_EQ(fill("/Canvas/HUD/Progress"), 0.05f);
  EXPECT_TRUE(steering().tire1->emitting) << "the trails came on near the waypoint";

  // The bus is still within 4 units for this whole second; only the cleared isCheck keeps the
  // arrival from being counted again.
  frames(60);
  EXPECT_EQ(checkPosScript::CurrentScore, 1) << "waiting at the waypoint counts nothing more";
  EXPECT_TRUE(steering().tire1->emitting) << "the trails stay on until the next tap";
}

TEST_F(BusMotionTest, TheArrivalTestSeesOnlyADistanceMeasuredAfterTheTap) {
  const engine::Registry& r = testkit::gameRegistry();
  // The lower order lets CarClass measure the new leg before checkPosScript looks at it. The other
  // way round, the tap would arm the check while Distance still held the last leg's value below 4,
  // and a false arrival would score.
  EXPECT_LT(r.find("CarClass")->order, r.find("checkPosScript")->order);

  ASSERT_TRUE(tapAndArrive());
  ASSERT_LT(CarClass::Distance, CarClass::kArriveDistance) << "the last leg's distance is below 4";
  bus().onTapClick();
  frames(1);
  EXPECT_EQ(checkPosScript::CurrentScore, 1) << "a leg is not counted before the bus has moved";
  EXPECT_GT(CarClass::Distance, CarClass::kArriveDistance);
}

TEST_F(BusMotionTest, TwentyArrivalsFillTheBarExactlyATwentyFirstLeavesItFull) {
  // Lengthen the route to 24 waypoints, 10 units apart.
  for (int k = 6; k < 24; ++k) {
    const std::string index = std::to_string(k);  // named: "literal" + std::string&& sets off a false -Wrestrict in GCC 12 at -O3
    // Continues the spacing of the six existing waypoints: k = 6 lands at z = 70. The 21 arrivals
    // below each need a further waypoint to steer to, or they would be ignored.
    world->createObject("W" + index, bus().Targets.get()).transform().localPosition =
        glm::vec3(0.0f, 0.0f, 10.0f * static_cast<float>(k + 1));
  }
  // Each arrival adds a twentieth, so 19 of them leave the bar at about 0.95.
  for (int n = 1; n <= 19; ++n) ASSERT_TRUE(tapAndArrive()) << n;
  EXPECT_LT(fill("/Canvas/HUD/Progress"), 1.0f);
  EXPECT_FALSE(shown("/Canvas/CompleteDialog"));
  ASSERT_TRUE(tapAndArrive());
  EXPECT_EQ(fill("/Canvas/HUD/Progress"), 1.0f);
  EXPECT_TRUE(shown("/Canvas/CompleteDialog")) << "a full bar opens the level-complete dialog at once";

  // Hidden again so that only the next arrival could bring it back.
  handler().CompleteDialouge->setActive(false);
  handler().ProgresssBar->setFillAmount(1.0f);  // as if the player had not completed the level
  ASSERT_TRUE(tapAndArrive());
  EXPECT_EQ(fill("/Canvas/HUD/Progress"), 1.0f);
  EXPECT_FALSE(shown("/Canvas/CompleteDialog")) << "a bar that stays full does not open it again";
  EXPECT_EQ(checkPosScript::CurrentScore, 21);
}

TEST_F(BusMotionTest, AnArrivalWithNoWaypointAfterItIsIgnored) {
  // Five arrivals use up the waypoints that have a successor; the sixth leg ends at waypoint(5),
  // after which there is nothing to steer to.
  for (int n = 1; n <= 5; ++n) ASSERT_TRUE(tapAndArrive()) << n;
  ASSERT_EQ(CarClass::j, 5) << "steering at the last waypoint";
  bus().onTapClick();
  frames(120);
  EXPECT_LT(CarClass::Distance, CarClass::kArriveDistance) << "the bus has reached the last waypoint";
  EXPECT_EQ(checkPosScript::CurrentScore, 5);
  EXPECT_EQ(CarClass::j, 5);
  EXPECT_FALSE(CarClass::isTapClick);
  EXPECT_TRUE(checkPosScript::isclick);
  EXPECT_FALSE(checkPosScript::isCheck) << "the last leg's check is over";
  EXPECT_FLOAT_EQ(fill("/Canvas/HUD/Progress"), 0.25f);
  // The streamed front() is evaluated only when the expectation fails, which means the list is not
  // empty.
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(BusMotionTest, HomeFromTheLastWaypointStartsTheNextRunWithoutAFreeArrival) {
  for (int n = 1; n <= 5; ++n) ASSERT_TRUE(tapAndArrive()) << n;
  bus().onTapClick();
  frames(120);  // the arrival at the last waypoint is not counted
  handler().HomebuttonClicked();
  // Distance may still be below 4 from the old run, so a check left armed would score within these
  // frames, before any tap.
  frames(5);
  EXPECT_EQ(checkPosScript::CurrentScore, 0) << "no arrival counted before the first tap of the run";
  EXPECT_EQ(CarClass::j, 0);
  EXPECT_EQ(CarClass::i, -1);
  ASSERT_TRUE(tapAndArrive());
  EXPECT_EQ(CarClass::j, 1) << "steering one waypoint ahead of the bus, not two";
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(BusMotionTest, ATapWithNoWaypointLeftIsIgnored) {
  // Standing at the last waypoint with taps open (as after a revive there).
  CarClass::i = 5;
  // An accepted tap clears isSound and starts the moving sound, so both are set the opposite way
  // here to reveal a tap that was wrongly taken.
  CarClass::isSound = true;
  on<engine::AudioSource>("/Bus/Sounds/Moving").stop();
  // Taps must be open, otherwise the refusal would prove nothing about the missing waypoint.
  ASSERT_TRUE(CarClass::isTapClick);
  bus().onTapClick();
  EXPECT_EQ(CarClass::i, 5);
  EXPECT_FALSE(CarClass::isTap);
  EXPECT_TRUE(CarClass::isTapClick);
  EXPECT_TRUE(CarClass::isSound);
  EXPECT_FALSE(checkPosScript::isclick);
  EXPECT_FALSE(playing("/Bus/Sounds/Moving"));
  frames(1);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(BusMotionTest, TheShownModelSetsTheGlideRate) {
  EXPECT_FLOAT_EQ(bus().speed, 2.0f) << "bus 0's rate";
  store.setInt("SelectedBus", 1);
  // Storing the selection does not change the speed by itself; the handler picks the model, and
  // its rate, when it is enabled.
  handler().setEnabled(false);
  handler().setEnabled(true);
  EXPECT_FLOAT_EQ(bus().speed, 3.0f) << "bus 1's rate";
}

}  // namespace
}  // namespace game::tests
