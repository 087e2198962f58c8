#pragma once
// HeadlessRunner: plays the game without a window for a number of frames or seconds of game time,
// at the fixed 60 steps per second, as fast as the machine goes; then prints how fast it went.

#include <cstdint>
#include <ostream>

namespace engine {
class World;
}

namespace app {

/// What a headless run does.
struct HeadlessOptions {
  std::uint64_t frames = 0;  ///< frames to step (60 per second of game time)
  bool profile = false;      ///< print a per-phase breakdown of the frame
};

/// Steps `world` and reports; returns the process exit code (1 when error log lines appeared).
int runHeadless(engine::World& world, const HeadlessOptions& options, std::ostream& out);

}  // namespace app
