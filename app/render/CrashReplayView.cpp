/*
 * Rebuilds the overlay on each frame of a replay; clearing it otherwise makes the next replay's
 * first frame leave the clock where it is.
 */
#include "app/render/CrashReplayView.h"

#include "game/replay/CrashRecorder.h"

namespace app {

void CrashReplayView::follow(game::CrashRecorder* recorder, double realDt) {
  if (!recorder || !recorder->replaying()) {
    overlay_.clear();
    return;
  }
  if (!overlay_.empty()) recorder->advanceView(realDt);  // the first frame shows the replay's start
  overlay_.build(recorder->frozen(), recorder->player().time(), recorder->player().holding());
  overlay_.lookFromAbove(ReplayOverlay::kBelowDialogs);
}

}  // namespace app
