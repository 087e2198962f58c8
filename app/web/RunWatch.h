#pragma once
// RunWatch: the moments of a run that a phone's page answers to. A crash (the revive or fail
// dialog coming up in a run the player sees, not in the start-up's own play behind its cover)
// tells the page, which vibrates briefly and, after the first run, asks the browser to keep the
// page's storage. The page hidden during a run (another app, the screen off) presses the run's
// pause button, so the game stands still and its pause dialog is up when the player comes back.

#include <emscripten/html5.h>

#include "engine/core/Ref.h"

namespace engine {
class World;
}
namespace game {
class GamePlayHandler;
}

namespace app {

class RunWatch {
 public:
  /// `world` must outlive the watch.
  explicit RunWatch(engine::World& world);
  RunWatch(const RunWatch&) = delete;
  RunWatch& operator=(const RunWatch&) = delete;

  /// Starts listening to the page's visibility.
  void install();
  /// After each drawn frame's world steps: notices a crash.
  void afterSteps();
  /// The page went out of sight: pauses a run in progress through its pause button.
  void pauseRun();

 private:
  game::GamePlayHandler* handler();
  static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);

  engine::World& world_;
  engine::Ref<game::GamePlayHandler> handler_;
  bool failing_ = false;  // the revive or fail dialog was up after the last frame
};

}  // namespace app
