#pragma once
// The lifecycle probe: a behaviour that records every hook it receives, in order, as
// "<label>.<hook>" into a journal shared by all probes of a test.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"

namespace testkit {

/// Records "<label>.<hook>" for each hook into `journal` (shared by all probes of a test).
class Probe : public engine::Behaviour {
 public:
  /// The journal of the running test; null records nothing. Set and cleared by the fixture.
  static inline std::vector<std::string>* journal = nullptr;
  std::string label = "probe";
  engine::Ref<engine::GameObject> target;  ///< a reference field, for copy remapping and scene files
  int counter = 0;

  void onCreate() override { note("onCreate"); }
  void onEnable() override { note("onEnable"); }
  void onStart() override { note("onStart"); }
  void onUpdate() override { note("onUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void onTriggerEnter(engine::Collider& other) override { note("enter:" + other.gameObject().name()); }
  void onTriggerExit(engine::Collider& other) override { note("exit:" + other.gameObject().name()); }
  void bump() { ++counter; }
  void add(int n) { counter += n; }

  static void reflect(engine::Reflect<Probe>& r) {
    r.field("label", &Probe::label).field("target", &Probe::target).field("counter", &Probe::counter)
        .method("bump", &Probe::bump).method("add", &Probe::add);
  }

 private:
  void note(const std::string& hook) {
    if (journal) journal->push_back(label + "." + hook);
  }
};

}  // namespace testkit
