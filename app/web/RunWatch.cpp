#include "app/web/RunWatch.h"

#include "app/web/Page.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/run/GamePlayHandler.h"

namespace app {

namespace {

bool shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

}  // namespace

RunWatch::RunWatch(engine::World& world) : world_(world) {}

void RunWatch::install() {
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &RunWatch::onVisibility);
}

// The run controller of the game scene; none on the loading screen.
game::GamePlayHandler* RunWatch::handler() {
  if (!handler_) handler_ = world_.findObjectOfType<game::GamePlayHandler>();
  return handler_ ? handler_.get() : nullptr;
}

void RunWatch::afterSteps() {
  game::GamePlayHandler* run = handler();
  const bool failing = run && (shown(run->ReviveDialouge) || shown(run->failDialouge));
  if (failing && !failing_ && !shown(run->tapToStart)) Page::tell("crash");
  failing_ = failing;
}

void RunWatch::pauseRun() {
  game::GamePlayHandler* run = handler();
  if (!run || shown(run->tapToStart) || shown(run->PauseDialouge) || shown(run->ReviveDialouge) ||
      shown(run->failDialouge) || shown(run->CompleteDialouge) || world_.time().timeScale == 0.0f)
    return;
  // The player's own pause: the button of the run's screen bound to the pause, if it is on screen.
  for (const engine::Ref<engine::Button>& button : world_.findObjectsOfType<engine::Button>()) {
    if (!button->interactable) continue;
    for (const engine::ButtonCall& call : button->onClick)
      if (call.method == "pauseButtonClicked") {
        world_.pressButton(*button);
        return;
      }
  }
}

EM_BOOL RunWatch::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
  if (event->hidden) static_cast<RunWatch*>(self)->pauseRun();
  return EM_FALSE;
}

}  // namespace app
