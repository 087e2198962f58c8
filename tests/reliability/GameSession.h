#pragma once
// The game scene as a player meets it, for the reliability tests: the kit's game world on the real
// content over a store the test fills beforehand, no ad ready, screen captures taken as on a
// device, and the scene's own buttons to press (see TestWorld::press: a hidden button cannot be
// pressed) unless a test calls a handler directly on purpose.

#include <filesystem>

#include "tests/support/GameWorld.h"

namespace reliability {

/// One launch of the game scene over a store the test prepares; relaunch() keeps the store, the
/// clock and the log lines caught so far.
class GameSession : public testkit::GameWorld {
 public:
  /// A world on the real content; the scene is not loaded yet (fill the store first).
  GameSession();
  ~GameSession() override;

  /// Loads the game scene, as the loading screen hands over to it, and plays the start-up
  /// (the attract sequence and the restart after it) until the main menu waits for the player.
  void launch();
  /// Runs frames until `seconds` of unscaled time have passed.
  void wait(float s) { seconds(s); }

  /// Plays a run from the menu: Play, then a tap every `tapEvery` frames until the bus crashes
  /// (revive offer or fail dialog) or `limitSeconds` pass. True if the run ended in a crash.
  bool playUntilCrash(int tapEvery = 20, float limitSeconds = 120.0f);

  /// Cash and diamonds as stored (the default when absent or not an integer).
  int cash();
  int diamonds();

 private:
  std::filesystem::path dataDir_;
};

}  // namespace reliability
