/*
 * Suspending a routine only records in its promise what it waits for: a wake time or the current
 * frame number.
 */
#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace engine {

void WaitSeconds::await_suspend(Routine::Handle h) const {
  RoutineWait& w = h.promise().wait;
  w.kind = RoutineWait::Kind::Seconds;
  // Counted from the suspension: 0.5 seconds at time 10 sets wakeAt to 10.5.
  w.wakeAt = World::current().time().time + static_cast<double>(seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineWait& w = h.promise().wait;
  w.kind = RoutineWait::Kind::NextFrame;
  w.afterFrame = World::current().time().frameCount;
}

}  // namespace engine
