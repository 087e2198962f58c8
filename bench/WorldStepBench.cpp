// World::step with many moving trigger volumes (traffic) and one bus with a Rigidbody: the cost
// of a frame's physics, update and routine phases as the traffic grows.

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/nav/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/scene/Registry.h"
#include "engine/store/MemoryStore.h"

namespace {

void WorldStepWithMovingColliders(benchmark::State& state) {
  engine::Registry registry;
  engine::MemoryStore store;
  engine::HeadlessOutsideWorld outside;
  engine::World world(registry, store, outside, {});
  const int count = static_cast<int>(state.range(0));
  // Lanes of vehicles crossing the road along x, 4 units apart, 10 units between lanes.
  for (int i = 0; i < count; ++i) {
    engine::GameObject& car = world.createObject("Car");
    auto& box = car.addComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {2.0f, 1.5f, 1.0f};
    auto& path = car.addComponent<engine::PathFollower>();
    const float z = static_cast<float>(i / 50) * 10.0f;
    path.points = {{-100.0f, 0.0f, z}, {100.0f, 0.0f, z}};
    path.speed = 6.0f;
    path.startOffset = static_cast<float>(i % 50) * 4.0f;
  }
  engine::GameObject& bus = world.createObject("Bus");
  bus.addComponent<engine::BoxCollider>().size = {2.5f, 2.0f, 6.0f};
  bus.addComponent<engine::Rigidbody>();
  world.step(engine::Time::kFixedStep);
  for (auto _ : state) {
    bus.transform().localPosition.z += 0.05f;
    world.step(engine::Time::kFixedStep);
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["colliders"] = count;
}
BENCHMARK(WorldStepWithMovingColliders)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
