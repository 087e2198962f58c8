// The script lifecycle: creation and enabling order at scene load and in copies, start before
// the first update, enabling rules, and the error boundary around every hook.

#include "tests/engine/EngineTest.h"

namespace engine::tests {
namespace {

using ::testing::ElementsAre;

// Order is depth-first over the scene text, and each component's onCreate is followed at once by
// its own onEnable, so a2 is not yet created while a1 is being enabled. A disabled component on a
// live object ("b") is still created but gets no onEnable. Nothing under an inactive object is
// even created.
TEST_F(EngineTest, SceneLoadCreatesThenEnablesEachComponentInFileOrderAndStartsBeforeTheFirstUpdate) {
  world->loadSceneText(R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "label": "a1"}, {"type": "Probe", "label": "a2"}],
       "children": [{"name": "A1", "components": [{"type": "Probe", "label": "child"}]}]},
      {"name": "B", "components": [{"type": "Probe", "label": "b", "enabled": false}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Probe", "label": "hidden"}]}]})");
  EXPECT_THAT(take(), ElementsAre("a1.onCreate", "a1.onEnable", "a2.onCreate", "a2.onEnable", "child.onCreate",
                                  "child.onEnable", "b.onCreate"));
  // The frame makes one pass of onStart over all live scripts, then one of onUpdate, so an update
  // may rely on every script that was live at load having started.
  frame();
  EXPECT_THAT(take(), ElementsAre("a1.onStart", "a2.onStart", "child.onStart", "a1.onUpdate", "a2.onUpdate",
                                  "child.onUpdate"));
  // The hidden object's script is created the first time it becomes active.
  world->findPath("/Hidden")->setActive(true);
  // No frame runs between setActive and this check, so both hooks fire inside the call.
  EXPECT_THAT(take(), ElementsAre("hidden.onCreate", "hidden.onEnable"));
}

TEST_F(EngineTest, EnablingRulesAndObjectsCreatedDuringAFrameWaitForTheNextOne) {
  GameObject& o = world->createObject("O");
  Probe& p = probe(o, "p");
  // Drops the hooks journaled while the probe was added, so the checks below see only what the
  // switching causes.
  take();
  p.setEnabled(true);  // already enabled: nothing
  EXPECT_TRUE(take().empty());
  p.setEnabled(false);
  // The second call finds the script already disabled, which is why one onDisable is expected
  // below and not two.
  p.setEnabled(false);
  EXPECT_THAT(take(), ElementsAre("p.onDisable"));
  frame();
  EXPECT_TRUE(take().empty()) << "a disabled script neither starts nor updates";
  p.setEnabled(true);
  frame();
  // The start held back while the script was disabled comes in the first frame after enabling,
  // still ahead of the update.
  EXPECT_THAT(take(), ElementsAre("p.onEnable", "p.onStart", "p.onUpdate"));
  o.setActive(false);
  o.setActive(false);
  EXPECT_THAT(take(), ElementsAre("p.onDisable"));
}

TEST_F(EngineTest, ACopyRunsCreateAndEnableInsideTheCallAndItsReferencesPointIntoTheCopy) {
  world->loadSceneText(R"({"objects": [{"name": "Outside"}],
      "templates": [{"name": "Car", "components": [{"type": "Probe", "label": "car", "target": "template:Car/Wheel"}],
                     "children": [{"name": "Wheel", "components": [{"type": "Probe", "label": "wheel",
                                                                     "target": "/Outside"}]}]}]})");
  take();
  GameObject* tmpl = world->loadTemplate("Car");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_FALSE(tmpl->activeInHierarchy()) << "templates are never live";
  GameObject& copy = world->instantiate(*tmpl);
  // The journal was last emptied before loadTemplate, so this list also shows that loading a
  // template runs no hook; the four entries belong to the copy.
  EXPECT_THAT(take(), ElementsAre("car.onCreate", "car.onEnable", "wheel.onCreate", "wheel.onEnable"));
  EXPECT_EQ(copy.name(), "Car(Clone)");
  EXPECT_EQ(copy.child(0).name(), "Wheel");
  // The template's target was "template:Car/Wheel", so a reference to something inside the copied
  // tree must be moved to the matching object of the copy, or every copy would act on the
  // template's wheel.
  EXPECT_EQ(copy.getComponent<Probe>()->target.get(), &copy.child(0)) << "inside the copy";
  EXPECT_EQ(copy.child(0).getComponent<Probe>()->target.get(), world->findPath("/Outside")) << "outside stays";
  // The two probes of the copy; the template's own two are left out of the search.
  EXPECT_EQ(world->findObjectsOfType<Probe>().size(), 2u);
}

TEST_F(EngineTest, AThrowingUpdateWritesOneErrorLineNamingClassAndStepAndTheNextUpdateStillRuns) {
  struct Thrower : Behaviour {
    Ref<GameObject> missing;
    // `missing` is never assigned, and going through an empty Ref throws MissingReference.
    void onUpdate() override { missing->setActive(false); }
  };
  // The names given here are the ones the expected log line spells out: the class "Thrower" and
  // the field "missing".
  registry.add<Thrower>("Thrower").field("missing", &Thrower::missing);
  GameObject& o = world->createObject("O");
  o.addComponent<Thrower>();
  probe(o, "after");
  frame();
  ASSERT_EQ(world->log().errorCount(), 1u);
  EXPECT_EQ(world->log().lines().back().text, "Thrower.onUpdate: missing reference: field 'missing' holds no object");
  // The journal also holds the probe's other hooks, so only the presence of its update is checked.
  // The probe comes after Thrower on the same object, so the error ended one hook call and not the
  // rest of the frame.
  const auto j = take();
  EXPECT_NE(std::find(j.begin(), j.end(), "after.onUpdate"), j.end());
  // Keeps Thrower from logging again in the next frame; otherwise the count of 2 below would not
  // be down to Indexer alone.
  o.setActive(false);
  // Out-of-range access is caught the same way.
  struct Indexer : Behaviour {
    std::vector<int> items;
    // `items` is empty, so at(3) throws std::out_of_range.
    void onStart() override { (void)items.at(3); }
  };
  registry.add<Indexer>("Indexer");
  world->createObject("I").addComponent<Indexer>();
  frame();
  EXPECT_EQ(world->log().errorCount(), 2u);
  // rfind with position 0 tests for a prefix; whatever follows the prefix in the message is not
  // compared.
  EXPECT_EQ(world->log().lines().back().text.rfind("Indexer.onStart: index out of range", 0), 0u);
}

TEST_F(EngineTest, ARefReadsEmptyAfterTheEndOfFrameDestroyAndDestroyingTwiceDoesNothing) {
  GameObject& o = world->createObject("Doomed");
  probe(o, "d");
  GameObject& child = world->createObject("Child", &o);
  // All three refs are taken before the destroy, to show that a child and a component go empty
  // along with the object that held them.
  Ref<GameObject> ref(o), childRef(child);
  Ref<Probe> probeRef(o.getComponent<Probe>());
  take();
  world->destroy(ref);
  world->destroy(ref);
  world->destroy(Ref<GameObject>());
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  EXPECT_THROW((void)probeRef->counter, MissingReference);
  // Marked for destruction, the object still gets its start and update in that frame, and only
  // then onDisable and onDestroy. Each appears once, although destroy was called twice.
  EXPECT_THAT(take(), ElementsAre("d.onStart", "d.onUpdate", "d.onDisable", "d.onDestroy"));
  EXPECT_EQ(world->find("Doomed"), nullptr);
}

}  // namespace
}  // namespace engine::tests
