// Scene files: a bad file is refused with one message naming the file, where in it, and what was
// expected; references resolve to objects and components, buttons bind to methods.

#include "tests/engine/Probe.h"

#include "engine/scene/SceneError.h"
#include "engine/ui/Button.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/TextLabel.h"

namespace engine::tests {
namespace {

struct Holder : Behaviour {
  Ref<TextLabel> label;
  std::vector<Ref<GameObject>> items;
  float speed = 0;
};

class SceneFileTest : public EngineTest {
 protected:
  SceneFileTest() {
    registry.add<Holder>("Holder").field("label", &Holder::label).field("items", &Holder::items)
        .field("speed", &Holder::speed);
  }
  std::string errorOf(const std::string& json) {
    try {
      world->loadSceneText(json, "bad.json");
    } catch (const SceneError& e) {
      return e.what();
    }
    return "no error";
  }
};

TEST_F(SceneFileTest, BadFilesNameFilePathAndWhatWasExpected) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "speed": "fast"}]}]})",
       "bad.json: at /objects/0/components/0/speed: expected a number, found text"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "label": "/Nowhere"}]}]})",
       "bad.json: at /objects/0/components/0/label: expected a path to an object (\"/Parent/Child\" or "
       "\"template:Name/Child\"), but '/Nowhere' names nothing"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "label": "/A"}]}]})",
       "bad.json: at /objects/0/components/0/label: expected an object with a TextLabel component, '/A' has none"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
       "bad.json: at /objects/0/children/0/components/0/type: unknown component type 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "sped": 1}]}]})",
       "bad.json: at /objects/0/components/0/sped: Holder has no field 'sped'"},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "bad.json: at /objects/0/position: expected [x, y, z]"},
      {R"({"objects": [{"tag": "x"}]})", "bad.json: at /objects/0/name: expected the object's name"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"target": "/A", "method": "Go"}]}]}]})",
       "bad.json: at /objects/0/components/0/onClick/0/target: no script on '/A' has a public method 'Go'"},
      {R"({"objects": [}]})", "bad.json: parse error at line 1, column 14: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
      {R"({"objects": {}})", "bad.json: at /objects: expected an array of objects"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.json), c.message) << c.json;
  EXPECT_TRUE(world->roots().empty()) << "a refused file leaves no half-built scene";
}

TEST_F(SceneFileTest, ReferencesAndButtonCallsResolve) {
  world->loadSceneText(R"({"objects": [
      {"name": "Canvas", "children": [
        {"name": "Score", "components": [{"type": "TextLabel", "text": "0"}, {"type": "FilledImage", "fillAmount": 0.25}]},
        {"name": "Play", "components": [{"type": "Button", "shortcut": "Space",
            "onClick": [{"target": "/Logic#Probe", "method": "bump"}, {"target": "/Logic", "method": "add", "arg": 5}]}]}]},
      {"name": "Logic", "components": [{"type": "Holder", "label": "/Canvas/Score", "items": ["/Canvas", null, "/Logic"],
                                        "speed": 3}, {"type": "Probe"}]}]})");
  auto holder = world->findObjectOfType<Holder>();
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->label->text, "0");
  ASSERT_EQ(holder->items.size(), 3u);
  EXPECT_FALSE(holder->items[1]);
  EXPECT_FLOAT_EQ(holder->speed, 3.0f);
  EXPECT_FLOAT_EQ(world->findPath("/Canvas/Score")->getComponent<FilledImage>()->fillAmount(), 0.25f);
  world->input().pressKey(Key::Space);
  frame();
  EXPECT_EQ(world->findObjectOfType<Probe>()->counter, 6);
}

}  // namespace
}  // namespace engine::tests
