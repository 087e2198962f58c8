/*
 * Moves one playback position, at_, from from_ to to_ and wraps it back; start() sets that range,
 * and held_ above zero marks the pause.
 */
#include "engine/replay/ReplayPlayer.h"

#include <algorithm>

namespace engine {

void ReplayPlayer::start(const ReplayRecord& record) {
  to_ = record.contactTime();
  from_ = record.empty() ? to_ : std::max(record.frames.front().time, to_ - kLead);
  at_ = from_;
  held_ = 0.0;
}

void ReplayPlayer::advance(double realSeconds) {
  if (realSeconds <= 0.0) return;
  if (held_ > 0.0 || at_ >= to_) {
    held_ += realSeconds;
    if (held_ >= kPause) {
      held_ = 0.0;
      at_ = from_;
    }
    return;
  }
  at_ = std::min(to_, at_ + realSeconds * kSpeed);
  // A tiny positive value makes holding() true at once.
  if (at_ >= to_) held_ = 1e-9;  // the hold begins with the frame that reaches the contact
}

}  // namespace engine
