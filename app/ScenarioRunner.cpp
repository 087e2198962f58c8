/*
 * Gives each script a ScenarioRun of its own, so no run object carries over into the next script,
 * and keeps the tallies that the caller reads after the last one.
 */
#include "app/ScenarioRunner.h"

#include "app/ScenarioRun.h"

namespace app {

ScenarioRunner::ScenarioRunner(engine::Registry& registry, std::filesystem::path contentDir, std::ostream& out)
    : registry_(registry), contentDir_(std::move(contentDir)), out_(out) {}

bool ScenarioRunner::run(const Scenario& scenario) {
  ScenarioRun run(registry_, contentDir_, scenario, out_, verbose_);
  const int failures = run.play();
  if (failures == 0) {
    ++passed_;
    out_ << "ok " << scenario.file.string() << "\n";
    return true;
  }
  ++failed_;
  out_ << "FAILED " << scenario.file.string() << " (" << failures << (failures == 1 ? " problem)" : " problems)")
       << "\n";
  return false;
}

}  // namespace app
