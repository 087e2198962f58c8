#pragma once
// CrashReplayView: the replay behind the revive and fail dialogs, as both front ends show it —
// each drawn frame it moves the crash recorder's replay clock on by the real time passed and
// says what the 3D view shows of the record (from above, in the band the dialogs leave free), or
// nothing when the live scene is to be drawn (no crash shown, or the player switched it off).

#include "app/render/ReplayOverlay.h"

namespace game {
class CrashRecorder;
}

namespace app {

class CrashReplayView {
 public:
  /// Follows `recorder` (null: never a replay) through one drawn frame `realDt` real seconds
  /// after the last.
  void follow(game::CrashRecorder* recorder, double realDt);
  /// What to draw this frame, or null for the live scene.
  const ReplayOverlay* overlay() const { return overlay_.empty() ? nullptr : &overlay_; }

 private:
  ReplayOverlay overlay_;
};

}  // namespace app
