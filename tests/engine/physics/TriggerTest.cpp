// Trigger volumes: which pairs are tested, when enter and exit fire, and that deactivation ends
// an overlap silently.

#include "tests/engine/Probe.h"

#include "engine/physics/Rigidbody.h"

namespace engine::tests {
namespace {

using ::testing::ElementsAre;

// Each test places a few volumes, runs frames and compares the enter and exit lines that the
// probes wrote to the journal. A pair reports only if at least one side is a trigger and at least
// one has a body, so the tests vary these two flags.
class TriggerTest : public EngineTest {
 protected:
  // The box keeps its default size of 1 in each direction, so it reaches 0.5 to either side of
  // `at`.
  GameObject& volume(const char* name, glm::vec3 at, bool trigger, bool body) {
    GameObject& o = world->createObject(name);
    o.transform().localPosition = at;
    auto& box = o.addComponent<BoxCollider>();
    box.isTrigger = trigger;
    if (body) o.addComponent<Rigidbody>();
    probe(o, name);
    return o;
  }
  // Takes the journal and keeps only the trigger lines, so creation and other hooks don't disturb
  // the comparisons. Lines already taken don't come back, so each call tells what happened since
  // the one before.
  std::vector<std::string> events() {
    std::vector<std::string> out;
    for (auto& e : take())
      if (e.find(".enter:") != std::string::npos || e.find(".exit:") != std::string::npos) out.push_back(e);
    return out;
  }
};

TEST_F(TriggerTest, EnterAndExitReachBothObjectsOnlyWhenOneHasARigidbody) {
  GameObject& bus = volume("bus", {0, 0, 0}, false, true);
  volume("gate", {0.5f, 0, 0}, true, false);
  volume("lonely", {0, 0, 0.5f}, true, false);  // overlaps the gate too, but neither has a body
  frame();
  // ElementsAre checks the order too: pair by pair, with the bus told first in each. The gate and
  // the lonely volume give no lines for each other.
  EXPECT_THAT(events(), ElementsAre("bus.enter:gate", "gate.enter:bus", "bus.enter:lonely", "lonely.enter:bus"));
  frame();
  EXPECT_TRUE(events().empty()) << "an overlap enters once";
  bus.transform().localPosition = {10, 0, 0};
  frame();
  EXPECT_THAT(events(), ElementsAre("bus.exit:gate", "gate.exit:bus", "bus.exit:lonely", "lonely.exit:bus"));
}

TEST_F(TriggerTest, TwoSolidVolumesOrAPausedWorldReportNothing) {
  volume("a", {0, 0, 0}, false, true);
  volume("b", {0, 0, 0}, false, false);
  frame();
  EXPECT_TRUE(events().empty());
  world->time().timeScale = 0.0f;
  // Of the pairs with c, only a and c can report: b has no body either. That gives the 2 events
  // expected after the pause, one for each side.
  volume("c", {0, 0, 0}, true, false);
  frame();
  EXPECT_TRUE(events().empty()) << "no physics step while paused";
  world->time().timeScale = 1.0f;
  frame();
  EXPECT_EQ(events().size(), 2u);
}

TEST_F(TriggerTest, DeactivatingAnObjectEndsItsOverlapWithoutAnExit) {
  volume("bus", {0, 0, 0}, false, true);
  GameObject& diamond = volume("diamond", {0, 0, 0}, true, false);
  frame();
  // Drops the enter lines of the first overlap, so that the check after the deactivation sees only
  // what came later.
  events();
  diamond.setActive(false);
  frame(3);
  EXPECT_TRUE(events().empty());
  diamond.setActive(true);
  frame();
  EXPECT_THAT(events(), ElementsAre("bus.enter:diamond", "diamond.enter:bus")) << "a new overlap when shown again";
}

TEST_F(TriggerTest, RotatedBoxesAndSpheresUseTheirTrueShape) {
  GameObject& bus = volume("bus", {0, 0, 0}, false, true);
  GameObject& diag = world->createObject("diag");
  // The turned box's bounds reach 0.707 from its centre, so they start at 1.2 - 0.707 = 0.493 on x
  // and z, just inside the bus's 0.5. Along the diagonal its face lies at 1.697 - 0.5 = 1.197,
  // while the bus's corner is at 0.707.
  diag.transform().localPosition = {1.2f, 0, 1.2f};
  diag.transform().localRotation = eulerDegrees({0, 45, 0});
  diag.addComponent<BoxCollider>().isTrigger = true;
  probe(diag, "diag");
  frame();
  EXPECT_TRUE(events().empty()) << "the boxes' bounds overlap but the rotated box does not reach the bus";
  auto& ball = world->createObject("ball").addComponent<SphereCollider>();
  ball.isTrigger = true;
  ball.radius = 0.3f;
  // The ball reaches from 0.7 down to 0.4 on x, 0.1 into the bus.
  ball.gameObject().transform().localPosition = {0.7f, 0, 0};
  probe(ball.gameObject(), "ball");
  frame();
  EXPECT_THAT(events(), ElementsAre("bus.enter:ball", "ball.enter:bus"));
  (void)bus;
}

}  // namespace
}  // namespace engine::tests
