// Presses: a touch goes to the button drawn on top under it (the last in scene order among the
// live, interactable ones), a shortcut key to the last button that answers to it; hidden,
// switched-off and template buttons take nothing.
#include <map>

#include "tests/engine/EngineTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"

namespace engine::tests {
namespace {

class InputTest : public EngineTest {
 protected:
  // A full-screen button on `o` that bumps the probe labelled `label` on the object "Logic".
  void button(GameObject& o, Key shortcut = Key::None) {
    auto& rect = o.addComponent<UIRect>();
    rect.size = {720.0f, 1280.0f};
    auto& b = o.addComponent<Button>();
    b.shortcut = shortcut;
    b.onClick.push_back(ButtonCall{Ref<Component>(probes.at(o.name())), "bump", {}});
  }
  GameObject& node(const std::string& name, GameObject* parent = nullptr) {
    GameObject& o = world->createObject(name, parent);
    probes[name] = &probe(world->createObject(name + "Logic"), name);
    return o;
  }
  // Which buttons' probes a touch (or the key) bumped.
  std::vector<std::string> pressed() {
    frame();
    std::vector<std::string> out;
    for (auto& [name, p] : probes)
      if (p->counter > 0) out.push_back(name), p->counter = 0;
    return out;
  }
  std::map<std::string, Probe*> probes;
};

TEST_F(InputTest, ATouchGoesToTheButtonOnTopAndAKeyToTheLastThatAnswersIt) {
  GameObject& back = node("Back");
  GameObject& panel = node("Panel");
  GameObject& deep = node("Deep", &panel);
  GameObject& front = node("Front");
  for (GameObject* o : {&back, &panel, &deep}) button(*o, Key::Space);
  button(front);
  frame();

  // The last root comes last; below it, a child after its parent.
  world->input().pointerPress({360.0f, 640.0f});
  EXPECT_THAT(pressed(), testing::ElementsAre("Front"));
  front.setActive(false);
  world->input().pointerPress({360.0f, 640.0f});
  EXPECT_THAT(pressed(), testing::ElementsAre("Deep"));
  // A key goes to the last of the buttons with that shortcut, whatever is under the pointer.
  front.setActive(true);
  world->input().pressKey(Key::Space);
  EXPECT_THAT(pressed(), testing::ElementsAre("Deep"));
  // A button that takes no presses is passed over; so is a hidden branch.
  deep.getComponent<Button>()->interactable = false;
  world->input().pressKey(Key::Space);
  EXPECT_THAT(pressed(), testing::ElementsAre("Panel"));
  deep.getComponent<Button>()->interactable = true;
  panel.setActive(false);
  world->input().pressKey(Key::Space);
  EXPECT_THAT(pressed(), testing::ElementsAre("Back"));
  back.setActive(false);
  world->input().pressKey(Key::Space);
  EXPECT_THAT(pressed(), testing::IsEmpty());
  panel.setActive(true);
  world->input().pointerPress({360.0f, 640.0f});
  EXPECT_THAT(pressed(), testing::ElementsAre("Front"));
  world->input().pointerPress({2000.0f, 640.0f});  // outside every button
  EXPECT_THAT(pressed(), testing::IsEmpty());
}

}  // namespace
}  // namespace engine::tests
