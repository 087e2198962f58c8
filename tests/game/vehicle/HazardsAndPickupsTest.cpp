// Traffic hazards, scoring edges and diamonds: only the bus counts, an armed vehicle crashes it in
// a fixed order, edges add 2 that the label shows at the next arrival, a diamond adds one to the
// stored count once.

#include "tests/game/run/RunWorld.h"

#include "game/vehicle/DiamondScript.h"
#include "game/vehicle/EdgeScoreScript.h"
#include "game/vehicle/EnemyScript.h"
#include "engine/physics/Rigidbody.h"

namespace game::tests {
namespace {

// Sits on the revive dialog: when the fail step opens it, notes what the crash had done by then.
struct CrashWitness : engine::Behaviour {
  // A copy of the state at one moment, taken inside the crash handling. onEnable() fills it by
  // position and all members are bool, so a changed order here or there still compiles but mixes
  // up the values.
  struct Seen {
    bool progressFilling, burst, fire, idle, crashSound, busUnderWay, edgesLive, vehicleArmed;
  };
  // Points at a vector owned by the test. onEnable() uses it without a check, so it must be set
  // before the dialog can open.
  static inline std::vector<Seen>* seen = nullptr;
  engine::Ref<EnemyScript> vehicle;
  void onEnable() override {
    CarClass& bus = *World::current().findObjectOfType<CarClass>();
    auto* particles = World::current().findPath("/Bus/Burst")->getComponent<engine::ParticleSystem>();
    auto* fire = World::current().findPath("/Bus/Fire")->getComponent<engine::ParticleSystem>();
    seen->push_back({CarClass::isProgressBar, particles->isPlaying(), fire->isPlaying(), bus.carIdleSound->isPlaying(),
                     bus.carCrashSound->isPlaying(), CarClass::isTap, EdgeScoreScript::isDiamond, vehicle->isFail});
  }
};

class HazardsAndPickupsTest : public RunWorld {
 protected:
  void SetUp() override {
    startRun();
    // With an ad ready a crash opens the revive dialog, which the witness sits on; without one it
    // would open the fail dialog.
    adsReady(true);
  }
  EnemyScript& car(int n) const { return on<EnemyScript>("/Level1Traffic/Car" + std::to_string(n)); }
};

TEST_F(HazardsAndPickupsTest, AnArmedVehicleCrashesTheBusInOrder) {
  std::vector<CrashWitness::Seen> seen;
  CrashWitness::seen = &seen;
  auto& witness = at("/Canvas/ReviveDialog").addComponent<CrashWitness>();
  witness.vehicle = &car(1);
  ASSERT_TRUE(car(1).isFail) << "the restart armed the traffic";
  // The idle sound and the tap give the crash something to end: without them, finding both off
  // afterwards would prove nothing.
  on<engine::AudioSource>("/Bus/Sounds/Idle").play();
  bus().onTapClick();
  frames(2);

  hitBusWith("/Level1Traffic/Car1");
  frames(1);
  // The static pointer outlives this test's local vector, so it is cleared once the crash has been
  // noted.
  CrashWitness::seen = nullptr;
  ASSERT_EQ(seen.size(), 1u) << "the fail step opened the revive dialog";
  const CrashWitness::Seen s = seen.front();
  EXPECT_FALSE(s.progressFilling);
  EXPECT_TRUE(s.burst);
  EXPECT_TRUE(s.fire);
  EXPECT_FALSE(s.idle);
  EXPECT_TRUE(s.crashSound);
  EXPECT_FALSE(s.busUnderWay);
  EXPECT_FALSE(s.edgesLive);
  EXPECT_FALSE(s.vehicleArmed) << "the fail step disarms every listed vehicle";
  EXPECT_FALSE(car(1).isFail);

  const glm::vec3 stopped = at("/Bus").position();
  const float distance = CarClass::Distance;
  frames(30);
  EXPECT_EQ(at("/Bus").position(), stopped) << "the bus stays where it crashed";
  EXPECT_EQ(CarClass::Distance, distance);
}

TEST_F(HazardsAndPickupsTest, UnarmedVehiclesAndOtherCollidersDoNothing) {
  // The restart armed this car too; isFail alone now separates it from one that crashes the bus.
  car(2).isFail = false;
  hitBusWith("/Level1Traffic/Car2");
  frames(2);
  EXPECT_FALSE(shown("/Canvas/ReviveDialog"));
  EXPECT_FALSE(shown("/Canvas/FailDialog"));
  EXPECT_TRUE(CarClass::isProgressBar);

  // A moving body that is not the bus passing a diamond and an edge: neither reacts.
  engine::GameObject& other = at("/Level1Traffic/Car2");
  other.addComponent<engine::Rigidbody>();
  other.setPosition(at("/Diamond1").position());
  frames(2);
  other.setPosition(at("/Edge1").position());
  frames(2);
  // Edges score when they are left, so the body has to move away before the checks below mean
  // anything.
  other.setPosition(glm::vec3(300.0f, 0.0f, 0.0f));
  frames(2);
  EXPECT_TRUE(shown("/Diamond1"));
  EXPECT_EQ(store.getInt("Diamond"), 0);
  EXPECT_EQ(checkPosScript::CurrentScore, 0);
  EXPECT_FALSE(shown("/Canvas/HUD/TextAnim"));
  EXPECT_FALSE(shown("/Canvas/FailDialog"));
}

TEST_F(HazardsAndPickupsTest, ACrashWhileWaitingAtAWaypointFailsTheRunToo) {
  ASSERT_TRUE(tapAndArrive());
  hitBusWith("/Level1Traffic/Car1");
  frames(1);
  EXPECT_TRUE(shown("/Canvas/ReviveDialog"));
  EXPECT_TRUE(CarClass::isTapClick) << "a bus hit while waiting keeps taking taps";
  EXPECT_TRUE(CarClass::isSound);

  at("/Level1Traffic/Car1").setPosition(glm::vec3(300.0f, 0.0f, 0.0f));
  ASSERT_TRUE(tapAndArrive());
  EXPECT_EQ(checkPosScript::CurrentScore, 2) << "the arrival still counts";
  // The 0.05 is from the arrival before the crash; the crash cleared isProgressBar, so the second
  // arrival adds to the score and not to the bar.
  EXPECT_FLOAT_EQ(fill("/Canvas/HUD/Progress"), 0.05f) << "but no longer fills the bar";
}

TEST_F(HazardsAndPickupsTest, LeavingEdgesScoresTwoEachShownAtTheNextArrival) {
  ASSERT_TRUE(tapAndArrive());
  ASSERT_EQ(label("/Canvas/HUD/Score"), "1");
  // passThrough() moves the bus, so its place at the waypoint is kept and put back before the next
  // leg.
  const glm::vec3 waiting = at("/Bus").position();
  passThrough("/Edge1");
  passThrough("/Edge2");
  // 1 for the arrival plus 2 for each edge: 1 + 2 + 2 = 5. The next arrival adds 1 and writes the
  // label, which jumps from 1 to 6.
  EXPECT_EQ(checkPosScript::CurrentScore, 5) << "two edges left in quick succession give +4";
  EXPECT_EQ(label("/Canvas/HUD/Score"), "1") << "the label waits for the next arrival";
  EXPECT_TRUE(shown("/Canvas/HUD/TextAnim"));
  EXPECT_TRUE(playing("/Canvas/HUD/TextAnim"));
  at("/Bus").setPosition(waiting);
  ASSERT_TRUE(tapAndArrive());
  EXPECT_EQ(label("/Canvas/HUD/Score"), "6");

  EdgeScoreScript::isDiamond = false;  // as after a crash
  passThrough("/Edge1");
  EXPECT_EQ(checkPosScript::CurrentScore, 6);
}

TEST_F(HazardsAndPickupsTest, TheEdgeEffectHidesOneSecondAfterEachCall) {
  passThrough("/Edge1");
  ASSERT_TRUE(shown("/Canvas/HUD/TextAnim"));
  // The effect began during passThrough(), so a full second from here covers at least its whole
  // delay.
  seconds(1.0f);
  EXPECT_FALSE(shown("/Canvas/HUD/TextAnim"));
}

TEST_F(HazardsAndPickupsTest, ADiamondWithSevenStoredShowsAndStoresEightOnce) {
  // Stored after the run has started: a result of 8 shows that the pickup adds to the stored
  // count, not to one remembered from the start.
  store.setInt("Diamond", 7);
  passThrough("/Diamond1");
  EXPECT_EQ(label("/Canvas/HUD/Diamonds"), "8") << "no leading space on a pickup";
  EXPECT_EQ(store.getInt("Diamond"), 8);
  EXPECT_EQ(on<DiamondScript>("/Diamond1").diamondCol, 8);
  EXPECT_FALSE(shown("/Diamond1"));
  EXPECT_TRUE(shown("/Canvas/HUD/DiamondAnim"));
  EXPECT_TRUE(playing("/diamond"));

  at("/Bus").setPosition(at("/Diamond1").position());
  frames(2);
  EXPECT_EQ(store.getInt("Diamond"), 8) << "a hidden diamond cannot be collected again";
}

TEST_F(HazardsAndPickupsTest, TwoPickupsHalfASecondApartHideTheEffectOneSecondAfterTheFirst) {
  handler().DiamondAnimCall();
  seconds(0.5f);
  handler().DiamondAnimCall();
  // This is one second after the first call and half a second after the second. The second call
  // does not put off the hiding, or the effect would stay until 1.5 s.
  seconds(0.5f);
  EXPECT_FALSE(shown("/Canvas/HUD/DiamondAnim"));
}

TEST_F(HazardsAndPickupsTest, PickupsAndEdgesAreOffFromTheirStartUntilTheRestart) {
  load();  // a fresh scene: the scripts start in the first frame, the restart comes later
  frames(1);
  EXPECT_FALSE(DiamondScript::isDiamond);
  EXPECT_FALSE(EdgeScoreScript::isDiamond);
  frames(3);
  EXPECT_TRUE(DiamondScript::isDiamond) << "the restart after wave 2 switched them on";
  EXPECT_TRUE(EdgeScoreScript::isDiamond);

  // An edge that starts later switches edge scoring off again for all of them.
  engine::GameObject& late = world->createObject("LateEdge");
  // isDiamond is one static flag for all edges, and an edge's start clears it, so a single late
  // edge stops the scoring until a restart sets it again.
  late.addComponent<EdgeScoreScript>();
  frames(1);
  EXPECT_FALSE(EdgeScoreScript::isDiamond);
}

}  // namespace
}  // namespace game::tests
