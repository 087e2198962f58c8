#pragma once
// Test tools for the engine: a Probe behaviour that records every hook it receives, in order, into
// a shared journal, and a fixture with a registry, a memory store and a headless world.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/scene/Registry.h"
#include "engine/store/MemoryStore.h"

namespace engine::tests {

/// Records "<label>.<hook>" for each hook into `journal` (shared by all probes of a test).
class Probe : public Behaviour {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  std::string label = "probe";
  Ref<GameObject> target;  ///< a reference field, for copy remapping and scene files
  int counter = 0;

  void onCreate() override { note("onCreate"); }
  void onEnable() override { note("onEnable"); }
  void onStart() override { note("onStart"); }
  void onUpdate() override { note("onUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void onTriggerEnter(Collider& other) override { note("enter:" + other.gameObject().name()); }
  void onTriggerExit(Collider& other) override { note("exit:" + other.gameObject().name()); }
  void bump() { ++counter; }
  void add(int n) { counter += n; }

  static void reflect(Reflect<Probe>& r) {
    r.field("label", &Probe::label).field("target", &Probe::target).field("counter", &Probe::counter)
        .method("bump", &Probe::bump).method("add", &Probe::add);
  }

 private:
  void note(const std::string& hook) {
    if (journal) journal->push_back(label + "." + hook);
  }
};

/// A headless world with the Probe registered.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    registry.add<Probe>("Probe", &Probe::reflect);
    Probe::journal = &journal;
    world = std::make_unique<World>(registry, store, outside, WorldConfig{});
    outside.setLog(&world->log());
  }
  ~EngineTest() override { Probe::journal = nullptr; }

  Probe& probe(GameObject& o, const std::string& label) {
    auto& p = o.addComponent<Probe>();
    p.label = label;
    return p;
  }
  void frame(int n = 1, float dt = engine::Time::kFixedStep) {
    for (int i = 0; i < n; ++i) world->step(dt);
  }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    std::swap(out, journal);
    return out;
  }

  std::vector<std::string> journal;
  Registry registry;
  MemoryStore store;
  HeadlessOutsideWorld outside;
  std::unique_ptr<World> world;
};

}  // namespace engine::tests
