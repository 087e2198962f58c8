#pragma once
// The windowed game: an SDL2 window with an OpenGL 3.3 core context (the GL ES 3.0 / WebGL2
// subset), the renderer, the synthesizer, input, the F1 inspector and the full-screen ad overlay,
// around a World that steps at a fixed 60 steps per second of game time.

#include <filesystem>
#include <string>

#include "app/ResolutionControl.h"
#include "app/desktop/DesktopOutsideWorld.h"

namespace engine {
class World;
class ReplayRecord;
}
namespace game {
class CrashRecorder;
}

namespace app {

/// How the window opens.
struct WindowOptions {
  int width = 450, height = 800;  ///< window size in screen points (portrait 9:16 by default)
  bool fullscreen = false;
  bool vsync = true;  ///< false: draw as fast as possible (measurements)
  std::filesystem::path dataDir;  ///< the player's data folder (screen captures); "" = the world's
  /// A window script (test automation: timed clicks, keys, captures; see WindowScript.h), or "".
  std::filesystem::path script;
  /// The 3D scene's resolution: following the frame time (the default), or fixed from 0.5 to 1.
  ResolutionControl::Setting renderScale;
  /// Start with the overdraw view (each pixel painted by how often it was shaded).
  bool overdraw = false;
  /// The crash recorder watching the world (the replay behind the dialogs, F2 and R), or null.
  game::CrashRecorder* recorder = nullptr;
  /// A saved crash played on a stage of its own instead (crosstown replay FILE), or null.
  class ReplayStage* stage = nullptr;
};

/// Runs the window until the player or the game quits. The world is already built with
/// `outside` and has loaded build scene 0. Returns the process exit code: 0 after a normal
/// quit, 1 when the window cannot open or a window script fails, 2 when a scene fails to load
/// (the reason on stderr).
int runWindow(engine::World& world, DesktopOutsideWorld& outside, const WindowOptions& options);

/// Plays a saved crash (`label` names its file) in a window of its own: the recorded boxes on a
/// plain ground, seen from behind the bus, in slow motion and looping, until the window closes.
/// Returns the process exit code as runWindow does.
int runReplayWindow(const engine::ReplayRecord& record, const std::string& label, const WindowOptions& options);

}  // namespace app
