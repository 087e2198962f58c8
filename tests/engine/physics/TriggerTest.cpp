// Trigger volumes: which pairs are tested, when enter and exit fire, and that deactivation ends
// an overlap silently.

#include "tests/engine/EngineTest.h"

#include <functional>

#include "engine/physics/Rigidbody.h"

namespace engine::tests {
namespace {

using ::testing::ElementsAre;

class TriggerTest : public EngineTest {
 protected:
  // Builds a box of the default size, 1 along each axis, so at scale 1 it reaches 0.5 from its
  // centre. The probe journals the enter and exit events that reach this object.
  GameObject& volume(const char* name, glm::vec3 at, bool trigger, bool body) {
    GameObject& o = world->createObject(name);
    o.transform().localPosition = at;
    auto& box = o.addComponent<BoxCollider>();
    box.isTrigger = trigger;
    if (body) o.addComponent<Rigidbody>();
    probe(o, name);
    return o;
  }
  // Frames also journal starts and updates, so only enter and exit lines are kept. take() empties
  // the journal, so each call reports just what happened since the previous one, and calling it
  // without using the result discards old events.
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
  // The exact list matters: "gate" and "lonely" share the square from 0 to 0.5 in x and z, yet no
  // event pairs them with each other.
  EXPECT_THAT(events(), ElementsAre("bus.enter:gate", "gate.enter:bus", "bus.enter:lonely", "lonely.enter:bus"));
  frame();
  EXPECT_TRUE(events().empty()) << "an overlap enters once";
  // 10 units away is clear of both volumes, so the two overlaps end in the same step.
  bus.transform().localPosition = {10, 0, 0};
  frame();
  EXPECT_THAT(events(), ElementsAre("bus.exit:gate", "gate.exit:bus", "bus.exit:lonely", "lonely.exit:bus"));
}

TEST_F(TriggerTest, TwoSolidVolumesOrAPausedWorldReportNothing) {
  // "a" has a body, but neither box is a trigger, so the pair is not reported.
  volume("a", {0, 0, 0}, false, true);
  volume("b", {0, 0, 0}, false, false);
  frame();
  EXPECT_TRUE(events().empty());
  world->time().timeScale = 0.0f;
  volume("c", {0, 0, 0}, true, false);
  frame();
  EXPECT_TRUE(events().empty()) << "no physics step while paused";
  world->time().timeScale = 1.0f;
  frame();
  // The overlap made during the pause is found by the first step after it. Only "a" with "c"
  // counts, one event for each side; "b" and "c" overlap too, but neither has a body.
  EXPECT_EQ(events().size(), 2u);
}

TEST_F(TriggerTest, DeactivatingAnObjectEndsItsOverlapWithoutAnExit) {
  volume("bus", {0, 0, 0}, false, true);
  GameObject& diamond = volume("diamond", {0, 0, 0}, true, false);
  frame();
  // Throws away the first enter events, so the next check sees only what hiding the diamond
  // causes.
  events();
  diamond.setActive(false);
  frame(3);
  EXPECT_TRUE(events().empty());
  diamond.setActive(true);
  frame();
  EXPECT_THAT(events(), ElementsAre("bus.enter:diamond", "diamond.enter:bus")) << "a new overlap when shown again";
}

// Switched off and on again between two physics steps while it still overlaps: the switch-off
// ended the overlap, so the next step sees it begin again (a run's restart hides the traffic and
// shows it again in one frame, and a vehicle on the bus's start must then touch the bus anew).
TEST_F(TriggerTest, AVolumeSwitchedOffAndOnBetweenStepsEntersAgain) {
  // One way of switching a volume between two steps, and whether the next step must report the
  // overlap as new.
  struct Case {
    const char* what;
    std::function<void(GameObject& bus, GameObject& gate)> toggle;
    bool entersAgain;
  };
  const std::vector<Case> cases = {
      {"nothing switched", [](GameObject&, GameObject&) {}, false},
      {"the gate hidden and shown",
       [](GameObject&, GameObject& gate) {
         gate.setActive(false);
         gate.setActive(true);
       },
       true},
      {"the bus hidden and shown",
       [](GameObject& bus, GameObject&) {
         bus.setActive(false);
         bus.setActive(true);
       },
       true},
      {"the gate's collider disabled and enabled by its flag",
       [](GameObject&, GameObject& gate) {
         auto& box = *gate.getComponent<BoxCollider>();
         // By the next step the flag reads true again, so comparing its value from step to step
         // would miss the change. The assignment itself has to end the overlap, while assigning
         // true to a flag that is already true, as in the last case, must not.
         box.enabled = false;
         box.enabled = true;
       },
       true},
      {"the bus's collider switched off and on",
       [](GameObject& bus, GameObject&) {
         auto& box = *bus.getComponent<BoxCollider>();
         box.setEnabled(false);
         box.setEnabled(true);
       },
       true},
      {"the gate's collider enabled while enabled",
       [](GameObject&, GameObject& gate) { gate.getComponent<BoxCollider>()->enabled = true; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Comes before bus and gate are made, so they belong to the new world and no overlap or
    // journal entry of the previous case is left to blur this one.
    newWorld({});  // a fresh world per case
    GameObject& bus = volume("bus", {0, 0, 0}, false, true);
    GameObject& gate = volume("gate", {0.5f, 0, 0}, true, false);
    frame();
    EXPECT_THAT(events(), ElementsAre("bus.enter:gate", "gate.enter:bus"));
    c.toggle(bus, gate);
    frame();
    // Both lists are matched in full, so a stray exit event would fail either branch.
    if (c.entersAgain)
      EXPECT_THAT(events(), ElementsAre("bus.enter:gate", "gate.enter:bus")) << "a fresh overlap, and no exit";
    else
      EXPECT_THAT(events(), ::testing::IsEmpty()) << "the overlap went on";
    // A second step with nothing switched makes sure the restarted overlap is remembered and not
    // reported again in each step.
    frame();
    EXPECT_THAT(events(), ::testing::IsEmpty()) << "it enters once";
  }
}

TEST_F(TriggerTest, RotatedBoxesAndSpheresUseTheirTrueShape) {
  GameObject& bus = volume("bus", {0, 0, 0}, false, true);
  GameObject& diag = world->createObject("diag");
  // Turned by 45 degrees, the box has bounds reaching 0.707 from its centre, so they begin at
  // 0.493 and cut into the bus, which ends at 0.5. Along the diagonal, though, its face lies at
  // 1.697 - 0.5 = 1.197 from the origin, while the bus's corner is at 0.707. A test on bounds
  // alone would wrongly report an overlap.
  diag.transform().localPosition = {1.2f, 0, 1.2f};
  diag.transform().localRotation = eulerDegrees({0, 45, 0});
  diag.addComponent<BoxCollider>().isTrigger = true;
  probe(diag, "diag");
  frame();
  EXPECT_TRUE(events().empty()) << "the boxes' bounds overlap but the rotated box does not reach the bus";
  auto& ball = world->createObject("ball").addComponent<SphereCollider>();
  ball.isTrigger = true;
  ball.radius = 0.3f;
  // The ball spans x from 0.4 to 1.0 and so reaches 0.1 into the bus, whose face is at 0.5. It
  // could not pair with "diag" in any case, as neither has a body.
  ball.gameObject().transform().localPosition = {0.7f, 0, 0};
  probe(ball.gameObject(), "ball");
  frame();
  EXPECT_THAT(events(), ElementsAre("bus.enter:ball", "ball.enter:bus"));
  (void)bus;
}

}  // namespace
}  // namespace engine::tests
