// The flight recorder: a ring of the last frames, the nearest objects first within a radius and
// a cap, boxes that follow their object's pose, and the copy a contact freezes.

#include "tests/engine/EngineTest.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/replay/FlightRecorder.h"

namespace engine::tests {
namespace {

// Drives a recorder through whole frames and inspects the record it freezes. A frame opens with
// beginFrame, which takes the subject, may collect nearby objects through offer, and is closed by
// endFrame; freeze then copies what the ring holds into a ReplayRecord. The shapes handed in are
// measured beforehand with TrackedShape::of, so the recorder has to place each box from the
// object's current pose. The helper builds the named box objects the tests move about.
class FlightRecorderTest : public EngineTest {
 protected:
  GameObject& boxAt(const char* name, glm::vec3 at, glm::vec3 size = glm::vec3(1.0f)) {
    GameObject& o = world->createObject(name);
    o.transform().localPosition = at;
    o.addComponent<BoxCollider>().size = size;
    return o;
  }
};

TEST_F(FlightRecorderTest, KeepsTheLastFramesOldestFirst) {
  FlightRecorder recorder(10.0f, 4);
  GameObject& bus = boxAt("bus", {0, 0, 0});
  const TrackedShape shape = TrackedShape::of(bus);
  // Six frames go into a ring of four, so k = 0 and 1 are pushed out and k = 2 to 5 remain, with
  // times 1.0 to 2.5. The shape is measured once, before the bus moves, which is why the box
  // centre is checked against the position as well.
  for (int k = 0; k < 6; ++k) {
    bus.transform().localPosition = {static_cast<float>(k), 0, 0};
    recorder.beginFrame(k * 0.5, bus, shape, bus.position(), 0, k == 5 ? RecordedFrame::kTap : 0);
    recorder.endFrame();
  }
  ReplayRecord record;
  recorder.freeze(record);
  ASSERT_EQ(record.frames.size(), 4u) << "the ring holds four frames";
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(record.frames[k].time, (k + 2) * 0.5);
    EXPECT_FLOAT_EQ(record.frames[k].subject.position.x, static_cast<float>(k + 2));
    EXPECT_FLOAT_EQ(record.frames[k].subject.box.centre.x, static_cast<float>(k + 2)) << "the box goes with the bus";
  }
  EXPECT_EQ(record.frames[3].events, RecordedFrame::kTap);
  EXPECT_EQ(record.frames[3].subject.object, bus.id().serial);
  recorder.clear();
  EXPECT_EQ(recorder.size(), 0u);
}

TEST_F(FlightRecorderTest, KeepsTheNearestWithinTheRadiusUpToTheCap) {
  FlightRecorder recorder(20.0f, 8);
  GameObject& bus = boxAt("bus", {0, 0, 0});
  std::vector<GameObject*> cars;
  std::vector<TrackedShape> shapes;
  // 16 cars at 1, 2, ... 16 units, offered farthest first, and one beyond the radius.
  for (int k = 16; k >= 1; --k) cars.push_back(&boxAt("car", {static_cast<float>(k), 0, 0}));
  // Offered after the 16 others, at 25 units against a radius of 20, so it must be turned down for
  // its distance.
  cars.push_back(&boxAt("far", {25, 0, 0}));
  for (GameObject* c : cars) shapes.push_back(TrackedShape::of(*c));
  recorder.beginFrame(0.0, bus, TrackedShape::of(bus), bus.position(), 0, 0);
  // The car at index k stands 16 - k units away, so each car is nearer than the one before and has
  // to displace a farther one once the list is full. Odd indices are armed; index 15 is the car at
  // 1 unit, which ends up in near[0].
  for (std::size_t k = 0; k < cars.size(); ++k)
    recorder.offer(*cars[k], shapes[k], cars[k]->position(), k % 2 ? RecordedBody::kArmed : 0);
  recorder.endFrame();
  ReplayRecord record;
  recorder.freeze(record);
  const RecordedFrame& f = record.frames.at(0);
  ASSERT_EQ(f.nearCount, RecordedFrame::kMaxNear);
  for (std::size_t k = 0; k < f.nearCount; ++k) {
    EXPECT_FLOAT_EQ(f.near[k].position.x, static_cast<float>(k + 1)) << "nearest first";
    EXPECT_TRUE(f.near[k].flags & RecordedBody::kHasBox);
  }
  EXPECT_EQ(f.near[0].flags & RecordedBody::kArmed, RecordedBody::kArmed) << "the car at 1 was offered 16th (odd)";
}

TEST_F(FlightRecorderTest, ABoxTurnsAndMovesWithItsObject) {
  FlightRecorder recorder(50.0f, 4);
  GameObject& bus = boxAt("bus", {0, 0, 0});
  GameObject& car = boxAt("car", {5, 0, 0}, {2, 1, 4});
  car.getComponent<BoxCollider>()->center = {0, 0, 1};  // the box sits ahead of the car's origin
  // Measured before the car turns and moves, so a recorder that kept the old world box would fail
  // below.
  const TrackedShape shape = TrackedShape::of(car);
  // The car turns a quarter round and drives on after its shape was measured.
  car.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  car.transform().localPosition = {8, 0, 0};
  recorder.beginFrame(0.0, bus, TrackedShape::of(bus), bus.position(), 0, 0);
  recorder.offer(car, shape, car.position(), 0);
  recorder.endFrame();
  ReplayRecord record;
  recorder.freeze(record);
  const OrientedBox recorded = record.frames.at(0).near[0].box.oriented();
  const OrientedBox actual = car.getComponent<BoxCollider>()->orientedBox();
  // The quarter turn about y takes the offset (0, 0, 1) to (1, 0, 0), so both centres lie near x =
  // 9.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(recorded.centre[i], actual.centre[i], 1e-4f);
    EXPECT_NEAR(recorded.half[i], actual.half[i], 1e-4f);
    // The axes are compared without sign because an axis and its opposite describe the same box.
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(std::abs(recorded.axes[i][j]), std::abs(actual.axes[i][j]), 1e-4f);
  }
}

}  // namespace
}  // namespace engine::tests
