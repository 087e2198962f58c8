#pragma once
// The frame clock as scripts see it. Scaled time stands still while timeScale is 0 (the game's
// pause); unscaled time always runs. The World advances it in the first phase of every frame.

#include <cstdint>

namespace engine {

/// Frame times in seconds. Written by World::step; timeScale is the one field scripts set.
struct Time {
  /// World steps per second of game time. The app's loop, the bot, the scenario runner and the
  /// tests all step the world at this fixed rate, so a run plays (and replays) the same on every display.
  static constexpr int kStepsPerSecond = 60;
  /// Seconds of game time per world step (scaled and unscaled alike at timeScale 1).
  static constexpr float kFixedStep = 1.0f / kStepsPerSecond;
  /// Longest frame the world accepts; a longer real frame is clamped (a stall must not teleport).
  static constexpr float kMaxDelta = 1.0f / 3.0f;

  float timeScale = 1.0f;          ///< multiplier from unscaled to scaled time; 0 pauses the game
  float deltaTime = 0.0f;          ///< scaled seconds of the current frame
  float unscaledDeltaTime = 0.0f;  ///< real seconds of the current frame, clamped to kMaxDelta
  double time = 0.0;               ///< scaled seconds since the world began
  double unscaledTime = 0.0;       ///< unscaled seconds since the world began
  std::uint64_t frameCount = 0;    ///< frames stepped so far (the current frame's number)
};

}  // namespace engine
