// The trigger step's bookkeeping: only volumes of live objects take part (hidden groups cost
// nothing and come back with fresh overlaps), volumes come and go in any order, a volume's box
// follows its object's turns, scale and size, and a copied volume looks for its own body.

#include "tests/engine/EngineTest.h"

#include "engine/physics/Rigidbody.h"

namespace engine::tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

class BroadPhaseTest : public EngineTest {
 protected:
  GameObject& bus() {
    GameObject& o = world->createObject("bus");
    o.addComponent<BoxCollider>().size = {2, 2, 2};
    o.addComponent<Rigidbody>();
    probe(o, "bus");
    return o;
  }
  GameObject& gate(const std::string& name, glm::vec3 at, GameObject* parent = nullptr) {
    GameObject& o = world->createObject(name, parent);
    o.transform().localPosition = at;
    o.addComponent<BoxCollider>().isTrigger = true;
    probe(o, name);
    return o;
  }
  /// The bus's enter and exit events of this frame, as "+name" and "-name".
  std::vector<std::string> busEvents() {
    std::vector<std::string> out;
    for (auto& e : take()) {
      // Appended: "literal" + std::string&& sets off a false -Wrestrict in GCC 12 at -O3.
      if (e.rfind("bus.enter:", 0) == 0) out.push_back(std::string("+").append(e, 10));
      if (e.rfind("bus.exit:", 0) == 0) out.push_back(std::string("-").append(e, 9));
    }
    return out;
  }
};

TEST_F(BroadPhaseTest, AHiddenGroupTakesNoPartAndVolumesComeAndGoInAnyOrder) {
  GameObject& b = bus();
  GameObject& wave = world->createObject("wave");
  std::vector<GameObject*> cars;
  for (int i = 0; i < 40; ++i)  // every fourth one on the bus, the rest far away
    cars.push_back(&gate("car" + std::to_string(i), i % 4 == 0 ? glm::vec3(0.5f, 0, 0) : glm::vec3(50.0f + 3 * i, 0, 0), &wave));
  wave.setActive(false);
  frame();
  EXPECT_THAT(busEvents(), IsEmpty()) << "a hidden wave touches nothing";
  wave.setActive(true);
  frame();
  std::vector<std::string> expected;
  for (int i = 0; i < 40; i += 4) expected.push_back("+car" + std::to_string(i));
  EXPECT_THAT(busEvents(), UnorderedElementsAreArray(expected));
  // Destroy some from the middle of the physics' lists; the others go on as before.
  world->destroy(cars[4]);
  world->destroy(cars[17]);
  frame();
  EXPECT_THAT(busEvents(), IsEmpty()) << "a destroyed volume ends its overlap silently";
  b.transform().localPosition = {0, 0, 30};
  frame();
  expected.clear();
  for (int i = 0; i < 40; i += 4)
    if (i != 4) expected.push_back("-car" + std::to_string(i));
  EXPECT_THAT(busEvents(), UnorderedElementsAreArray(expected));
  // A far one moved onto the bus, a second body, and a volume disabled by its flag.
  cars[5]->setPosition({0, 0, 30});
  auto& second = gate("second", {0, 0, 30});
  second.addComponent<Rigidbody>();
  cars[8]->setPosition({0, 0, 30});
  cars[8]->getComponent<BoxCollider>()->enabled = false;
  frame();
  EXPECT_THAT(busEvents(), UnorderedElementsAreArray({"+car5", "+second"}));
}

TEST_F(BroadPhaseTest, AVolumesBoxFollowsItsTurnsScaleSizeAndTurningParents) {
  bus();
  // A thin plank beside the bus: along x it misses, turned a quarter it reaches over.
  GameObject& plank = gate("plank", {0, 0, 3});
  plank.transform().localScale = {0.2f, 1, 6};
  frame();
  EXPECT_THAT(busEvents(), ElementsAre("+plank")) << "6 long along z, from z = 0 to 6";
  plank.transform().localRotation = eulerDegrees({0, 90, 0});
  frame();
  EXPECT_THAT(busEvents(), ElementsAre("-plank")) << "turned, it lies along x at z = 3";
  auto& box = *plank.getComponent<BoxCollider>();
  box.size = {30, 1, 1};  // its thickness, now along z: 6
  frame();
  EXPECT_THAT(busEvents(), ElementsAre("+plank")) << "a size change is seen at once";
  box.size = {1, 1, 1};
  frame();
  EXPECT_THAT(busEvents(), ElementsAre("-plank"));
  box.center = {10, 0, 0};  // 2 towards the bus (its local x is the world's -z)
  frame();
  EXPECT_THAT(busEvents(), ElementsAre("+plank"));
  box.center = {0, 0, 0};
  frame();
  EXPECT_THAT(busEvents(), ElementsAre("-plank"));
  // Below a parent that turns, the plank turns with it.
  GameObject& turner = world->createObject("turner");
  turner.transform().localPosition = {0, 0, 3};
  GameObject& held = gate("held", {0, 0, 0}, &turner);
  held.transform().localScale = {6, 1, 0.2f};
  frame();
  EXPECT_THAT(busEvents(), IsEmpty()) << "along x at z = 3";
  turner.transform().localRotation = eulerDegrees({0, 90, 0});
  frame();
  EXPECT_THAT(busEvents(), ElementsAre("+held"));
  turner.transform().localScale = {0.1f, 1, 1};
  frame();
  EXPECT_THAT(busEvents(), ElementsAre("-held")) << "and shrinks with it";
}

TEST_F(BroadPhaseTest, SpheresFollowTheirScaleAndCentre) {
  bus();
  GameObject& ball = world->createObject("ball");
  ball.transform().localPosition = {0, 0, 2.2f};
  auto& sphere = ball.addComponent<SphereCollider>();
  sphere.isTrigger = true;
  sphere.radius = 0.5f;
  probe(ball, "ball");
  frame();
  EXPECT_THAT(busEvents(), IsEmpty());
  ball.transform().localScale = {1, 1, -3};  // the largest axis counts, whatever its sign
  frame();
  EXPECT_THAT(busEvents(), ElementsAre("+ball"));
  ball.transform().localScale = {1, 1, 1};
  sphere.center = {0, 0, -1};
  frame();
  EXPECT_THAT(busEvents(), IsEmpty()) << "still overlapping through its centre";
  sphere.center = {0, 0, 1};
  frame();
  EXPECT_THAT(busEvents(), ElementsAre("-ball"));
}

TEST_F(BroadPhaseTest, ACopiedVolumeLooksForItsOwnBody) {
  GameObject& b = bus();
  GameObject& pole = world->createObject("pole", &b);
  pole.addComponent<BoxCollider>().isTrigger = true;
  gate("gate", {20, 0, 0});
  frame();  // the pole's body (the bus) is looked up and remembered
  take();
  GameObject& copy = world->instantiate(pole);  // a root of its own: no body
  probe(copy, "copy");
  frame();
  EXPECT_THAT(busEvents(), ElementsAre("+pole(Clone)")) << "the copy is no part of the bus";
  copy.setPosition({20, 0, 0});
  frame();
  auto journal = take();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "copy.enter:gate"), 0) << "two volumes without a body";
}

}  // namespace
}  // namespace engine::tests
