// Timed routines and delayed calls on the scaled clock: when they resume, and when they stop.

#include "tests/engine/EngineTest.h"

namespace engine::tests {
namespace {

class Waiter : public Behaviour {
 public:
  std::vector<std::uint64_t> resumedAt;  // frame numbers
  // The second wait is counted from the frame in which the first one resumed, not from the start
  // of the routine.
  Routine waitTwice(float seconds) {
    co_await waitSeconds(seconds);
    resumedAt.push_back(world().time().frameCount);
    co_await waitSeconds(seconds);
    resumedAt.push_back(world().time().frameCount);
  }
  // Never returns by itself, so it ends only when something outside stops it.
  Routine everyFrame() {
    for (;;) {
      co_await nextFrame();
      resumedAt.push_back(world().time().frameCount);
    }
  }
  int calls = 0;
  void later() { ++calls; }
};

class RoutineTest : public EngineTest {
 protected:
  // Registers the type in the constructor, before any test body can ask waiter() for one.
  RoutineTest() { registry.add<Waiter>("Waiter"); }
  Waiter& waiter(const char* name = "W") { return world->createObject(name).addComponent<Waiter>(); }
};

TEST_F(RoutineTest, WaitSecondsResumesInTheFirstFrameAtOrAfterTheTimeAndStandsStillWhilePaused) {
  Waiter& w = waiter();
  w.startRoutine(w.waitTwice(0.2f), "waitTwice");
  // 11 frames of 1/60 s are about 0.183 s, just short of the wait.
  frame(11);
  EXPECT_TRUE(w.resumedAt.empty());
  frame();  // 12 frames of 1/60 s = 0.2 s
  ASSERT_EQ(w.resumedAt.size(), 1u);
  EXPECT_EQ(w.resumedAt[0], 12u);
  world->time().timeScale = 0.0f;
  frame(100);
  EXPECT_EQ(w.resumedAt.size(), 1u) << "the scaled clock stands still at timeScale 0";
  world->time().timeScale = 1.0f;
  frame(12);
  ASSERT_EQ(w.resumedAt.size(), 2u);
  // 12 frames before the pause, 100 during it and 12 after make 124: frameCount goes on counting
  // while the scaled clock stands still.
  EXPECT_EQ(w.resumedAt[1], 124u);
}

TEST_F(RoutineTest, ARoutineStopsWhenItsObjectIsDeactivatedNotWhenItsScriptIsDisabled) {
  Waiter& w = waiter();
  w.startRoutine(w.everyFrame(), "everyFrame");
  // Two resumes here and two more while the script is disabled give the 4 expected below.
  frame(2);
  w.setEnabled(false);
  frame(2);
  EXPECT_EQ(w.resumedAt.size(), 4u) << "disabling the script does not stop its routines";
  w.gameObject().setActive(false);
  frame(2);
  // Showing the object again does not revive the routine; the script would have to start it anew.
  w.gameObject().setActive(true);
  frame(2);
  EXPECT_EQ(w.resumedAt.size(), 4u) << "deactivating the object stops them for good";
}

TEST_F(RoutineTest, ADelayedCallRunsOnADisabledScriptAndIsDroppedWhenItsObjectIsDestroyed) {
  Waiter& kept = waiter("Kept");
  Waiter& doomed = waiter("Doomed");
  kept.invoke(&Waiter::later, 0.5f);
  kept.invoke(&Waiter::later, 0.5f);  // never cancelled: every call adds one
  doomed.invoke(&Waiter::later, 0.5f);
  kept.setEnabled(false);
  Ref<Waiter> doomedRef(doomed);
  // Takes effect at the end of the first frame below, long before the 0.5 s are up, so the pending
  // call has lost its script when it would fall due.
  world->destroy(&doomed.gameObject());
  // 29 frames are about 0.483 s; the 30th reaches 0.5 s, and both queued calls run in it.
  frame(29);
  EXPECT_EQ(kept.calls, 0);
  frame();
  EXPECT_EQ(kept.calls, 2);
  EXPECT_FALSE(doomedRef);
  // A dropped call is discarded quietly, not reported as a missing reference.
  EXPECT_EQ(world->log().errorCount(), 0u);
}

TEST_F(RoutineTest, AFrameLongerThanAThirdOfASecondIsClamped) {
  frame(1, 2.0f);
  EXPECT_FLOAT_EQ(world->time().unscaledDeltaTime, 1.0f / 3.0f);
  world->time().timeScale = 0.5f;
  // 0.1 s is below the limit, so only the scale acts: 0.1 × 0.5 = 0.05.
  frame(1, 0.1f);
  EXPECT_FLOAT_EQ(world->time().deltaTime, 0.05f);
}

}  // namespace
}  // namespace engine::tests
