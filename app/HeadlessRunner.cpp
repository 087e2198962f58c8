/*
 * Steps a world as fast as the machine allows and times the run with a steady wall clock, so
 * changes to the system clock do not disturb the figure. A quit request or a load error ends the
 * loop early, and the report is still printed. The state left in the world then decides the exit
 * code.
 */
#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/platform/OutsideWorld.h"

namespace app {

int runHeadless(engine::World& world, const HeadlessOptions& options, std::ostream& out) {
  world.setProfiling(options.profile);
  engine::PhaseTimes total;
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t stepped = 0;
  for (; stepped < options.frames; ++stepped) {
    world.step(engine::Time::kFixedStep);
    if (options.profile) {
      const engine::PhaseTimes& p = world.lastPhaseTimes();
      total.clocks += p.clocks;
      total.start += p.start;
      total.physics += p.physics;
      total.input += p.input;
      total.update += p.update;
      total.routines += p.routines;
      total.destroy += p.destroy;
    }
    // Tested after the step, so even a run that is to stop at once makes one step when any frames
    // were asked for.
    if (world.outside().quitRequested()) break;
    if (!world.loadError().empty()) break;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double fps = seconds > 0 ? static_cast<double>(stepped) / seconds : 0.0;
  char line[200];
  std::snprintf(line, sizeof line, "%llu frames (%.1f s of game time) in %.3f s: %.0f frames per second, %.0fx real time\n",
                static_cast<unsigned long long>(stepped), static_cast<double>(stepped) / engine::Time::kStepsPerSecond, seconds, fps,
                fps / engine::Time::kStepsPerSecond);
  out << line;
  if (options.profile && stepped > 0) {
    // Dividing seconds by this gives microseconds per step: 0.012 s over 600 steps is 0.012 /
    // 0.0006 = 20.
    const double n = static_cast<double>(stepped) * 1e-6;  // per frame, in microseconds
    std::snprintf(line, sizeof line,
                  "per frame (us): clocks %.2f  start %.2f  physics %.2f  input %.2f  update %.2f  routines %.2f  "
                  "destroy %.2f  draw 0 (headless)\n",
                  total.clocks / n, total.start / n, total.physics / n, total.input / n, total.update / n,
                  total.routines / n, total.destroy / n);
    out << line;
  }
  // A load error outranks logged errors, so 2 is returned even when error lines were written too.
  if (!world.loadError().empty()) return 2;
  const std::size_t errors = world.log().errorCount();
  if (errors > 0) {
    out << errors << (errors == 1 ? " error log line" : " error log lines") << " written\n";
    return 1;
  }
  return 0;
}

}  // namespace app
