#pragma once
// The fixture of the engine's tests: a test world of the kit over the test's own registry, which
// holds the lifecycle Probe (tests add their own behaviours to it), and the Probe's journal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

namespace engine::tests {

using testkit::Probe;

/// The registry with the Probe in it; a base before the world, so that the world is made over it.
struct ProbeRegistry {
  ProbeRegistry() { registry.add<Probe>("Probe", &Probe::reflect); }
  Registry registry;
};

/// A headless world with the Probe registered, its journal read with take().
class EngineTest : public ::testing::Test, protected ProbeRegistry, protected testkit::TestWorld {
 protected:
  EngineTest() : TestWorld(registry) { Probe::journal = &journal; }
  ~EngineTest() override { Probe::journal = nullptr; }

  Probe& probe(GameObject& o, const std::string& label) {
    auto& p = o.addComponent<Probe>();
    p.label = label;
    return p;
  }
  void frame(int n = 1, float dt = Time::kFixedStep) { frames(n, dt); }
  /// The hooks recorded since the last take(), in order, clearing the journal.
  std::vector<std::string> take() { return std::exchange(journal, {}); }

  std::vector<std::string> journal;
};

}  // namespace engine::tests
