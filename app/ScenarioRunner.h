#pragma once
// ScenarioRunner: plays scenario scripts against the game headless. Each script starts like a
// fresh install on a fresh process: an empty memory store (the player's own progress is never
// touched), class-level flags at their start values, no ad ready or loaded, local time at
// 2026-01-01T00:00:00, frames of 1/60 s. A failed expectation prints "FILE:LINE: expected …,
// got …" and the script goes on; an error log line that no `expect log` accounts for fails it too.

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Scenario.h"

namespace engine {
class Registry;
}

namespace app {

class ScenarioRun;

/// Runs scenario scripts and counts passes and failures.
class ScenarioRunner {
 public:
  /// Messages go to `out`; `contentDir` holds scenes.json and the scenes.
  ScenarioRunner(engine::Registry& registry, std::filesystem::path contentDir, std::ostream& out);
  /// Runs one script; true when every expectation held.
  bool run(const Scenario& scenario);
  int passed() const { return passed_; }
  int failed() const { return failed_; }
  /// Echo the game's log lines while running.
  void setVerbose(bool verbose) { verbose_ = verbose; }

 private:
  engine::Registry& registry_;
  std::filesystem::path contentDir_;
  std::ostream& out_;
  int passed_ = 0, failed_ = 0;
  bool verbose_ = false;
};

}  // namespace app
