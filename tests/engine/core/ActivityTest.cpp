// Being live (active in hierarchy) as objects are shown, hidden, created, copied and loaded, and
// which scripts update in a frame when one script shows, hides, enables or disables another in
// the middle of the update phase.

#include "tests/engine/EngineTest.h"

#include <functional>

namespace engine::tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Runs `act` in its update; an early execution order, so the probes (order 0) come after it.
class Director : public Behaviour {
 public:
  // Set by a test to do its work in the middle of the update phase, and set to {} to stop it. Its
  // lambdas capture the test's locals by reference.
  std::function<void()> act;
  void onUpdate() override {
    // Calling an empty std::function throws, and a director has no action until a test gives it
    // one.
    if (act) act();
  }
};
/// The same, running after the probes.
class LateDirector : public Director {};

class ActivityTest : public EngineTest {
 protected:
  ActivityTest() {
    // The order belongs to the registered type, which is why LateDirector is a type of its own.
    // Lower orders update first: Director at -10, the probes at 0, LateDirector at 10.
    registry.add<Director>("Director").order(-10);
    registry.add<LateDirector>("LateDirector").order(10);
  }
  // Reduces the journal to the labels that updated, so "later.onUpdate" becomes "later" and other
  // hooks are dropped. It empties the journal through take(), so call it once per check; labels
  // must not contain a dot.
  std::vector<std::string> updates() {
    std::vector<std::string> out;
    for (auto& e : take())
      if (e.find(".onUpdate") != std::string::npos) out.push_back(e.substr(0, e.find('.')));
    return out;
  }
};

TEST_F(ActivityTest, LiveFollowsEveryAncestorAndObjectsMadeBelowHiddenOnesAreNotLive) {
  GameObject& road = world->createObject("Road");
  GameObject& lane = world->createObject("Lane", &road);
  GameObject& car = world->createObject("Car", &lane);
  GameObject& wheel = world->createObject("Wheel", &car);
  EXPECT_TRUE(wheel.activeInHierarchy());
  // Two levels are hidden, so showing Road again must bring back Lane and stop at Car.
  car.setActive(false);
  road.setActive(false);
  EXPECT_FALSE(lane.activeInHierarchy());
  road.setActive(true);
  EXPECT_TRUE(lane.activeInHierarchy());
  EXPECT_FALSE(wheel.activeInHierarchy()) << "its own parent is still hidden";
  GameObject& spare = world->createObject("Spare", &car);
  EXPECT_FALSE(spare.activeInHierarchy()) << "made below a hidden object";
  car.setActive(true);
  EXPECT_TRUE(wheel.activeInHierarchy());
  EXPECT_TRUE(spare.activeInHierarchy());
  lane.setActive(false);
  EXPECT_FALSE(spare.activeInHierarchy());
  // The object's own flag is separate from being live: Car is still set active although Lane hides
  // it.
  EXPECT_TRUE(car.activeSelf());
}

TEST_F(ActivityTest, TemplatesAreNeverLiveAndCopiesOfHiddenPartsOnlyOnceShown) {
  world->loadSceneText(R"({"objects": [{"name": "Here"}],
      "templates": [{"name": "Wave", "children": [{"name": "Shown"}, {"name": "Hidden", "active": false,
                                                                       "children": [{"name": "Inside"}]}]}]})");
  GameObject* wave = world->loadTemplate("Wave");
  ASSERT_NE(wave, nullptr);
  // "Shown" is active itself, so being part of a template is what keeps it from being live.
  EXPECT_FALSE(wave->child(0).activeInHierarchy());
  GameObject& copy = world->instantiate(*wave);
  EXPECT_TRUE(copy.child(0).activeInHierarchy());
  // The copy takes over the inactive flag of "Hidden", which keeps "Inside" below it from being
  // live.
  EXPECT_FALSE(copy.child(1).child(0).activeInHierarchy());
  copy.child(1).setActive(true);
  EXPECT_TRUE(copy.child(1).child(0).activeInHierarchy());
  EXPECT_FALSE(wave->child(1).child(0).activeInHierarchy()) << "the template stays as it was";
}

TEST_F(ActivityTest, AScriptShownEarlierInTheUpdatePhaseUpdatesInItIfItComesLaterInTheOrder) {
  GameObject& holder = world->createObject("Holder");
  Director& director = holder.addComponent<Director>();
  GameObject& laterObject = world->createObject("Later");
  probe(laterObject, "later");
  GameObject& hidden = world->createObject("Hidden");
  probe(hidden, "hidden");
  frame();  // everything starts
  take();
  hidden.setActive(false);
  // Runs at order -10, before the probes' turn at 0, so a change made here still counts in the
  // same frame.
  director.act = [&] { hidden.setActive(true); };
  frame();
  EXPECT_THAT(updates(), ElementsAre("later", "hidden")) << "shown before its turn, by a script of an earlier order";

  // Each showing makes the script due again; it must not end up in the phase twice.
  director.act = [&] {
    hidden.setActive(false);
    hidden.setActive(true);
    hidden.setActive(false);
    hidden.setActive(true);
  };
  frame();
  EXPECT_THAT(updates(), ElementsAre("later", "hidden")) << "hidden and shown again: still once";

  director.act = [&] { laterObject.setActive(false); };
  frame();
  EXPECT_THAT(updates(), ElementsAre("hidden")) << "hidden before its turn";
  director.act = {};
  laterObject.setActive(true);
  take();
  frame();
  EXPECT_THAT(updates(), ElementsAre("later", "hidden")) << "back in its place in creation order";
}

// The reverse of the test above: the director runs at order 10, when the probes' turn is over, so
// a script it shows misses this frame and updates in the next.
TEST_F(ActivityTest, AScriptShownOrEnabledAfterItsTurnWaitsForTheNextFrame) {
  GameObject& early = world->createObject("Early");
  Probe& earlyProbe = probe(early, "early");
  GameObject& holder = world->createObject("Holder");
  LateDirector& director = holder.addComponent<LateDirector>();
  frame();
  take();
  early.setActive(false);
  director.act = [&] { early.setActive(true); };
  frame();
  EXPECT_THAT(updates(), IsEmpty()) << "its turn had passed when it was shown";
  director.act = {};
  frame();
  EXPECT_THAT(updates(), ElementsAre("early"));

  // The same check through the component's own flag, with the object left active.
  earlyProbe.setEnabled(false);
  director.act = [&] { earlyProbe.setEnabled(true); };
  frame();
  EXPECT_THAT(updates(), IsEmpty());
  director.act = {};
  frame();
  EXPECT_THAT(updates(), ElementsAre("early"));
}

TEST_F(ActivityTest, ScriptsDisabledOrEnabledDuringTheUpdatePhaseFollowTheSameRule) {
  GameObject& holder = world->createObject("Holder");
  Director& director = holder.addComponent<Director>();
  GameObject& a = world->createObject("A");
  Probe& pa = probe(a, "a");
  GameObject& b = world->createObject("B");
  Probe& pb = probe(b, "b");
  frame();
  take();
  pb.setEnabled(false);
  // Swaps the two before their turn: `a` loses its update in this frame and `b` gains one.
  director.act = [&] {
    pa.setEnabled(false);
    pb.setEnabled(true);
  };
  frame();
  EXPECT_THAT(updates(), ElementsAre("b"));
  director.act = [&] { pa.setEnabled(true); };
  frame();
  // `a` comes first although it was enabled last, because creation order decides and not the order
  // of enabling.
  EXPECT_THAT(updates(), ElementsAre("a", "b"));
  // A script that has never started does not update when it is enabled, only from the next frame.
  GameObject& fresh = world->createObject("Fresh");
  Probe& pf = probe(fresh, "fresh");
  // Disabled before it has seen a frame, so it has not started when the director enables it.
  pf.setEnabled(false);
  director.act = [&] { pf.setEnabled(true); };
  frame();
  EXPECT_THAT(updates(), ElementsAre("a", "b"));
  director.act = {};
  frame();
  EXPECT_THAT(updates(), ElementsAre("a", "b", "fresh"));
}

TEST_F(ActivityTest, ShowingAWholeGroupUpdatesItsScriptsInCreationOrder) {
  GameObject& group = world->createObject("Group");
  std::vector<GameObject*> cars;
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i);  // named: "literal" + std::string&& sets off a false -Wrestrict in GCC 12 at -O3
    cars.push_back(&world->createObject("Car" + n, &group));
    probe(*cars.back(), "c" + n);
  }
  frame();
  take();
  cars[3]->setActive(false);
  cars[1]->setActive(false);
  group.setActive(false);
  frame();
  EXPECT_THAT(updates(), IsEmpty());
  // Car3 is set active while the group is still hidden, so it goes live with c0, c2 and c4 when
  // the group is shown, and c1 follows last. The updates must still come in creation order.
  cars[3]->setActive(true);
  group.setActive(true);
  cars[1]->setActive(true);
  frame();
  EXPECT_THAT(updates(), ElementsAre("c0", "c1", "c2", "c3", "c4"));
  // Destruction is deferred: c2 updates once more in the next frame and is missing from the one
  // after.
  world->destroy(cars[2]);
  frame();
  EXPECT_THAT(updates(), ElementsAre("c0", "c1", "c2", "c3", "c4")) << "gone at the end of the frame";
  frame();
  EXPECT_THAT(updates(), ElementsAre("c0", "c1", "c3", "c4"));
}

}  // namespace
}  // namespace engine::tests
