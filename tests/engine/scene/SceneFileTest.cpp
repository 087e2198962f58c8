// Scene files: a bad file is refused with one message naming the file, where in it, and what was
// expected; references resolve to objects and components, buttons bind to methods; an object
// written as a copy of a definition builds exactly what the same object written out in full does.

#include <cstdio>

#include "tests/engine/EngineTest.h"

#include "engine/media/MeshRenderer.h"
#include "engine/scene/SceneError.h"
#include "engine/ui/Button.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/TextLabel.h"

namespace engine::tests {
namespace {

// Loads scene text written into the tests and compares either the exact error message or a printed
// picture of the objects that came out. The printing helpers walk a tree from the top, writing
// each object's own state, its components and the paths its references lead to, so two scenes can
// be compared as plain strings. The fixture registers a script with several kinds of field and
// wraps loading in two ways: one returns the error, the other builds in a new world and prints the
// result. Copies are checked by building the same scene twice, once with definitions and once
// written out.
std::string pathOf(const GameObject* o) {
  if (!o) return "null";
  return (o->parent() ? pathOf(o->parent()) : std::string()) + "/" + o->name();
}

/// Everything the scripts and the renderer can see of a tree, one line per object.
void describe(const GameObject& o, int depth, std::string& out) {
  const Transform& t = o.transform();
  // Ten numbers of at most 12 characters each, plus the labels, fit well within 256, and snprintf
  // would cut the text rather than run over. The %g format rounds to six significant digits, which
  // hides the last bits of a float.
  char place[256];
  std::snprintf(place, sizeof place, " p(%g %g %g) r(%g %g %g %g) s(%g %g %g)", t.localPosition.x, t.localPosition.y,
                t.localPosition.z, t.localRotation.w, t.localRotation.x, t.localRotation.y, t.localRotation.z,
                t.localScale.x, t.localScale.y, t.localScale.z);
  out += std::string(2 * depth, ' ') + o.name() + " tag=" + o.tag() + (o.activeSelf() ? " on" : " off") + place;
  // Components are printed in the order the object holds them, so a copy that puts them in another
  // order gives a different text.
  for (const auto& c : o.components()) {
    out += " [" + c->typeName() + (c->isEnabled() ? "" : " disabled");
    if (auto* m = dynamic_cast<const MeshRenderer*>(c.get())) out += " " + m->mesh + " " + std::to_string(m->color.r);
    if (auto* p = dynamic_cast<const Probe*>(c.get())) out += " " + p->label + " ->" + pathOf(p->target.get());
    // A call prints its method and the path of the object its target sits on, or null, so a button
    // bound to the wrong copy is visible.
    if (auto* b = dynamic_cast<const Button*>(c.get()))
      for (const ButtonCall& call : b->onClick)
        out += " " + call.method + "@" + (call.target ? pathOf(&call.target->gameObject()) : std::string("null"));
    out += "]";
  }
  out += "\n";
  // Each child follows its parent, one level deeper, so order and nesting both count in the
  // comparison.
  for (const GameObject* child : o.children()) describe(*child, depth + 1, out);
}

// One field of each kind the tests need: a reference to a component, a list of references to
// objects, and a plain number.
struct Holder : Behaviour {
  Ref<TextLabel> label;
  std::vector<Ref<GameObject>> items;
  float speed = 0;
};

class SceneFileTest : public EngineTest {
 protected:
  SceneFileTest() {
    // The names given here are the keys a scene file may use for this script; any other key is
    // refused, as the 'sped' case shows.
    registry.add<Holder>("Holder").field("label", &Holder::label).field("items", &Holder::items)
        .field("speed", &Holder::speed);
  }
  std::string errorOf(const std::string& json) {
    try {
      world->loadSceneText(json, "bad.json");
    } catch (const SceneError& e) {
      return e.what();
    }
    // Returned when the text was accepted. It equals none of the expected messages, so a wrongly
    // accepted file fails the comparison and is named by it.
    return "no error";
  }
  /// Loads `json` into a fresh world and describes what it built.
  std::string built(const std::string& json) {
    newWorld({});  // one world at a time: references look objects up in the current one
    // Drops the journal entries gathered so far, so that the next take() returns just the hooks
    // run by the load below.
    take();
    world->loadSceneText(json, "copies.json");
    std::string out;
    for (const GameObject* root : world->roots()) describe(*root, 0, out);
    // A template is not among the world's roots and has to be fetched by name. A scene without a
    // Kit simply adds nothing.
    if (const GameObject* t = world->loadTemplate("Kit")) describe(*t, 0, out);
    return out;
  }
};

TEST_F(SceneFileTest, BadFilesNameFilePathAndWhatWasExpected) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Places are given as slash-separated keys and indices counted from 0. A wrong label is reported
  // at the label, but a method that no script has is reported at the call's target. Broken JSON
  // has no such place yet, so the message counts characters: in {"objects": [}]} the stray brace
  // is the 14th.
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
  // All cases run in the same world one after the other, and the messages must match to the
  // letter. Anything left behind by one of them would be found by the check on the roots below.
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.json), c.message) << c.json;
  EXPECT_TRUE(world->roots().empty()) << "a refused file leaves no half-built scene";
}

TEST_F(SceneFileTest, ReferencesAndButtonCallsResolve) {
  // References point forwards as well as back: the Play button names /Logic, which comes later in
  // the text, so paths can be resolved only once the objects exist. The first target picks its
  // script with #Probe; the second gives just the object, and the script is found by its method.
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
  // The null in the list stays as an empty reference, so the list keeps its three entries and
  // /Logic keeps its index 2.
  EXPECT_FALSE(holder->items[1]);
  EXPECT_FLOAT_EQ(holder->speed, 3.0f);
  EXPECT_FLOAT_EQ(world->findPath("/Canvas/Score")->getComponent<FilledImage>()->fillAmount(), 0.25f);
  // Space is the Play button's shortcut, and the press takes effect during the next frame.
  world->input().pressKey(Key::Space);
  frame();
  // The add call brings 5 of the 6, so a total of 6 shows that the bump call ran too.
  EXPECT_EQ(world->findObjectOfType<Probe>()->counter, 6);
}

// Both texts go through built(), each in a world of its own, and must give the same printed tree,
// the same hooks in the same order and the same number of roots.
TEST_F(SceneFileTest, ACopyBuildsWhatTheSameObjectWrittenOutInFullBuilds) {
  // A van (a body with a nested wheel definition and a script pointing at the road), copied
  // twice with its own placement, name, extra component and extra child; a lamp copied inside a
  // template, and a definition that is itself a copy of the van; a button in a definition;
  // references into a copy.
  const std::string withCopies = R"({
    "definitions": {
      "wheel": {"name": "Wheel", "scale": 0.5, "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": "#ff0000"}]},
      "van": {"name": "Van", "tag": "Enemy", "components": [{"type": "MeshRenderer", "color": "#00ff00"},
                                                           {"type": "Probe", "label": "van", "target": "/Road"}],
              "children": [{"copyOf": "wheel", "position": [1, 0, 0]}, {"copyOf": "wheel", "name": "Back", "position": [-1, 0, 0]},
                           {"name": "Horn", "components": [{"type": "Button", "onClick": [{"target": "/Road#Probe", "method": "bump"}]}]}]},
      "lamp": {"name": "Lamp", "active": false, "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]},
      "spareVan": {"copyOf": "van", "name": "SpareVan", "children": [{"copyOf": "lamp", "name": "Beacon"}]}
    },
    "objects": [
      {"name": "Road", "components": [{"type": "Probe", "label": "road", "target": "/Traffic/V2/Back"}]},
      {"name": "Traffic", "children": [
        {"copyOf": "van", "name": "V1", "position": [0, 0, 5], "rotation": [0, 90, 0]},
        {"copyOf": "van", "name": "V2", "active": false, "tag": "Spare", "scale": [2, 2, 2],
         "components": [{"type": "Probe", "label": "v2-own", "target": "/Traffic/V1/Wheel"}],
         "children": [{"name": "Load", "components": [{"type": "MeshRenderer", "mesh": "box"}]}]}]}],
    "templates": [{"name": "Kit", "children": [{"copyOf": "lamp"}, {"copyOf": "lamp", "name": "Lamp2", "active": true},
                                               {"copyOf": "spareVan", "position": [0, 1, 0]}]}]})";
  // Starts in the middle of an object, after the name and position, because those two are what
  // differs between the copies of the wheel.
  const std::string wheel = R"("scale": 0.5, "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": "#ff0000"}])";
  // Written without the surrounding brackets so that V2 can add its own component behind these
  // two. The children below are left open in the same way.
  const std::string vanParts = R"({"type": "MeshRenderer", "color": "#00ff00"}, {"type": "Probe", "label": "van", "target": "/Road"})";
  const std::string vanKids = R"({"name": "Wheel", "position": [1, 0, 0], )" + wheel + R"(},
      {"name": "Back", "position": [-1, 0, 0], )" + wheel + R"(},
      {"name": "Horn", "components": [{"type": "Button", "onClick": [{"target": "/Road#Probe", "method": "bump"}]}]})";
  // Spells out how a copy is put together. Single values given by the copy replace the
  // definition's: V2 is tagged Spare, not Enemy. Components and children are added after the
  // definition's: V2 has the van's two components and then v2-own, the van's three children and
  // then Load. Lamp2 turns the lamp's active false back to true, so no active key is needed here.
  // A copy of a copy follows the same rule, which puts Beacon after the three children the spare
  // van takes from the van.
  const std::string inFull = R"({
    "objects": [
      {"name": "Road", "components": [{"type": "Probe", "label": "road", "target": "/Traffic/V2/Back"}]},
      {"name": "Traffic", "children": [
        {"name": "V1", "tag": "Enemy", "position": [0, 0, 5], "rotation": [0, 90, 0], "components": [)" + vanParts +
                             R"(], "children": [)" + vanKids + R"(]},
        {"name": "V2", "tag": "Spare", "active": false, "scale": [2, 2, 2],
         "components": [)" + vanParts + R"(, {"type": "Probe", "label": "v2-own", "target": "/Traffic/V1/Wheel"}],
         "children": [)" + vanKids + R"(, {"name": "Load", "components": [{"type": "MeshRenderer", "mesh": "box"}]}]}]}],
    "templates": [{"name": "Kit", "children": [{"name": "Lamp", "active": false, "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]},
                                               {"name": "Lamp2", "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]},
                                               {"name": "SpareVan", "tag": "Enemy", "position": [0, 1, 0], "components": [)" + vanParts +
                         R"(], "children": [)" + vanKids + R"(, {"name": "Beacon", "active": false,
                                                 "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]}]}]}]})";

  const std::string copied = built(withCopies);
  // Has to be read before the second built(), which empties the journal and replaces the world.
  // The root count is taken here for the same reason.
  const std::vector<std::string> copiedHooks = take();
  const std::size_t objectsWithCopies = world->roots().size();
  // These guard against two texts that agree because both lack the same thing. They pin a replaced
  // tag and active state, a reference out of a copy, a button bound inside one, and a reference
  // from Road into a copy that comes later in the file.
  EXPECT_THAT(copied, ::testing::HasSubstr("V2 tag=Spare off"));
  EXPECT_THAT(copied, ::testing::HasSubstr("[Probe van ->/Road]"));
  EXPECT_THAT(copied, ::testing::HasSubstr("[Button bump@/Road]"));
  EXPECT_THAT(copied, ::testing::HasSubstr("[Probe road ->/Traffic/V2/Back]"));
  const std::string full = built(inFull);
  EXPECT_EQ(copied, full);
  EXPECT_EQ(copiedHooks, take()) << "creation hooks run in the same order";
  EXPECT_EQ(objectsWithCopies, world->roots().size());

  // The definitions themselves are no part of the scene: only the copies' scripts are live.
  world->loadSceneText(withCopies, "copies.json");
  // The four are the one on Road, the one on V1, and two on V2: the van's and its own. The scripts
  // on V2 count although V2 is inactive, while the one in the Kit template does not. A count of
  // four also means the scene loaded before was replaced.
  EXPECT_EQ(world->allOfType<Probe>().size(), 4u);
  EXPECT_EQ(world->findPath("/Van"), nullptr);
  // Each copy gets a wheel object of its own, so changing one van leaves the other as it was.
  EXPECT_NE(world->findPath("/Traffic/V1/Wheel"), world->findPath("/Traffic/V2/Wheel"));
}

TEST_F(SceneFileTest, BadCopiesAreRefusedNamingTheCopyOf) {
  struct Case {
    const char* json;
    const char* message;
  };
  // A fault is reported where it is written, not where it is copied: a wrong label inside a
  // definition is placed under /definitions/a, even though objects/0 brings it in, while a bad
  // name given by the copy itself is placed under /objects/0. The cases with copies inside
  // themselves have no objects at all, so definitions are checked even when nothing uses them.
  // Where a holds a copy of b and b is a copy of a, the error lands on the copyOf in b, which
  // closes the circle.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "children": [{"copyOf": "van"}]}]})",
       "bad.json: at /objects/0/children/0/copyOf: no definition named 'van' (expected a key of \"definitions\")"},
      {R"({"definitions": {"a": {"name": "A", "children": [{"copyOf": "b"}]}, "b": {"copyOf": "a"}}, "objects": []})",
       "bad.json: at /definitions/b/copyOf: the definition 'a' is copied inside itself (a definition may not copy "
       "itself, directly or through others)"},
      {R"({"definitions": {"a": {"name": "A", "children": [{"name": "B", "children": [{"copyOf": "a"}]}]}}, "objects": []})",
       "bad.json: at /definitions/a/children/0/children/0/copyOf: the definition 'a' is copied inside itself (a "
       "definition may not copy itself, directly or through others)"},
      {R"({"objects": [{"copyOf": 3}]})", "bad.json: at /objects/0/copyOf: expected the name of a definition, found an integer"},
      {R"({"definitions": [], "objects": []})", "bad.json: at /definitions: expected an object of definitions by name"},
      {R"({"definitions": {"a": 1}, "objects": []})", "bad.json: at /definitions/a: expected an object, found an integer"},
      {R"({"definitions": {"a": {"name": "A", "components": [{"type": "Probe", "label": 2}]}}, "objects": [{"copyOf": "a"}]})",
       "bad.json: at /definitions/a/components/0/label: expected text, found an integer"},
      {R"({"definitions": {"a": {"name": "A"}}, "objects": [{"copyOf": "a", "name": "x/y"}]})",
       "bad.json: at /objects/0/name: an object name may not contain '/' or '#'"},
      {R"({"definitions": {"a": {"name": "A"}}, "objects": [{"copyOf": "a", "colour": 1}]})",
       "bad.json: at /objects/0/colour: unknown key (expected name, tag, active, position, rotation, scale, "
       "components, children, copyOf)"},
      {R"({"definitions": {"a": {"name": "A", "components": [{"type": "Probe", "target": "/Nowhere"}]}},
           "objects": [{"copyOf": "a"}]})",
       "bad.json: at /definitions/a/components/0/target: expected a path to an object (\"/Parent/Child\" or "
       "\"template:Name/Child\"), but '/Nowhere' names nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.json), c.message) << c.json;
  // The last case fails on a reference after its object has been copied, so the refusal has to
  // hold even that late in the load.
  EXPECT_TRUE(world->roots().empty()) << "a refused file leaves no half-built scene";
}

}  // namespace
}  // namespace engine::tests
