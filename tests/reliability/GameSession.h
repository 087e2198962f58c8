#pragma once
// The game scene as a player meets it, for the reliability tests: the game's registry, a memory
// store the test fills beforehand, the real content, a manual clock at 2026-01-01 00:00, and the
// scene's own buttons to press. Presses go through the buttons (a hidden button cannot be pressed)
// unless a test calls a handler directly on purpose.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/scene/Registry.h"
#include "engine/store/MemoryStore.h"

namespace reliability {

/// The headless outside world, keeping the screen captures asked for instead of refusing them.
class CapturingOutsideWorld : public engine::HeadlessOutsideWorld {
 public:
  bool captureScreen(const std::filesystem::path& file, int) override {
    captures.push_back(file);
    return true;
  }
  std::vector<std::filesystem::path> captures;
};

/// One launch of the game scene over a store the test prepares.
class GameSession {
 public:
  static constexpr float kFrame = engine::Time::kFixedStep;

  /// A world on the real content; the scene is not loaded yet (fill the store first).
  GameSession();
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  /// Loads the game scene, as the loading screen hands over to it, and plays the start-up
  /// (the attract sequence and the restart after it) until the main menu waits for the player.
  void launch();
  /// Quits and starts the game again over the same store: a new world, class-level flags back to
  /// their start values, the clock where it was. Call launch() next.
  void relaunch();
  /// Runs `n` frames of `dt` unscaled seconds.
  void frames(int n, float dt = kFrame);
  /// Runs frames until `seconds` of unscaled time have passed.
  void wait(float seconds);

  /// The object at a scene path, active or not; throws std::invalid_argument when there is none.
  engine::GameObject& object(const std::string& path) const;
  /// Active in hierarchy: what the player sees.
  bool visible(const std::string& path) const;
  /// Presses the button at `path` as the player would: only while it is shown. True if pressed.
  bool press(const std::string& path);
  /// Text of the label at `path`.
  std::string label(const std::string& path) const;

  /// Plays a run from the menu: Play, then a tap every `tapEvery` frames until the bus crashes
  /// (revive offer or fail dialog) or `limitSeconds` pass. True if the run ended in a crash.
  bool playUntilCrash(int tapEvery = 20, float limitSeconds = 120.0f);

  /// Error-log lines written since the session began (over relaunches).
  std::vector<std::string> errors() const;
  /// Cash and diamonds as stored (the default when absent or not an integer).
  int cash();
  int diamonds();

  engine::Registry registry;
  engine::MemoryStore store;
  CapturingOutsideWorld outside;
  std::unique_ptr<engine::World> world;

 private:
  void makeWorld();
  std::filesystem::path dataDir_;
  std::vector<engine::LogLine> earlierLines_;  // the log of the worlds before a relaunch
};

}  // namespace reliability
