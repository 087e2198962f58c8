// The frame both front ends share: real time into fixed world steps (at most five a frame, a long
// pause counted short), the render-scale setting, the scene resolution's control with its
// hysteresis, and the frame-time percentiles the window's measurement prints.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "app/FrameTimes.h"
#include "app/ResolutionControl.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/scene/Registry.h"
#include "engine/store/MemoryStore.h"

namespace {

struct EmptyWorld {
  engine::Registry registry;
  engine::MemoryStore store;
  engine::HeadlessOutsideWorld outside;
  engine::World world{registry, store, outside, {CROSSTOWN_CONTENT_DIR, std::filesystem::temp_directory_path(), 1}};
};

TEST(FrameLoop, RealTimeBecomesWholeStepsAtMostFiveAFrameAndALongPauseCountsShort) {
  EmptyWorld w;
  app::FrameLoop loop(w.world);
  EXPECT_EQ(loop.beginFrame(10.0), 0.0);  // the first frame has no time before it
  EXPECT_NEAR(loop.beginFrame(10.01), 0.01, 1e-12);
  EXPECT_EQ(loop.beginFrame(30.0), app::FrameLoop::kLongestFrame);  // a tab coming back

  int fed = 0;
  const auto feed = [&] { ++fed; };
  EXPECT_EQ(loop.advance(0.01, 0.0, feed), 0);  // less than a step: kept for the next frame
  EXPECT_EQ(loop.advance(0.01, 0.0, feed), 1);
  // A slow frame: five steps, and the time beyond them is dropped, not caught up later.
  EXPECT_EQ(loop.advance(1.0, 0.0, feed), app::FrameLoop::kMaxStepsPerFrame);
  EXPECT_EQ(loop.advance(0.0, 0.0, feed), 1);
  EXPECT_EQ(loop.advance(0.0, 0.0, feed), 0);
  EXPECT_EQ(fed, 7);
  EXPECT_EQ(w.world.time().frameCount, 7u);
  EXPECT_FALSE(loop.covering());
}

TEST(ResolutionControl, TheSettingIsAutoOrAPlainNumberFromHalfToOne) {
  struct Case {
    std::string text;
    bool valid, adaptive;
    float scale;
  };
  const std::vector<Case> cases = {
      {"auto", true, true, 1.0f}, {"1", true, false, 1.0f},    {"0.5", true, false, 0.5f},
      {"0.75", true, false, 0.75f}, {"1.0", true, false, 1.0f}, {"0.49", false, false, 0},
      {"1.01", false, false, 0},  {"2", false, false, 0},      {"", false, false, 0},
      {"half", false, false, 0},  {"0.5x", false, false, 0},   {" 0.7", false, false, 0},
      {"-1", false, false, 0},    {"nan", false, false, 0},    {"5e-1", false, false, 0},
      {"AUTO", false, false, 0}};
  for (const Case& c : cases) {
    const auto setting = app::ResolutionControl::parse(c.text);
    ASSERT_EQ(setting.has_value(), c.valid) << "'" << c.text << "'";
    if (!setting) continue;
    EXPECT_EQ(setting->adaptive, c.adaptive) << c.text;
    EXPECT_FLOAT_EQ(setting->scale, c.scale) << c.text;
  }
}

// Feeds `seconds` of frames of `frameSeconds` each, from `now`; returns the time after them.
double run(app::ResolutionControl& control, double now, double seconds, double frameSeconds) {
  for (double end = now + seconds; now < end;) {
    now += frameSeconds;
    control.frameDrawn(now, frameSeconds);
  }
  return now;
}

TEST(ResolutionControl, SlowFramesLowerTheScaleAtOnceAndOnlyLastingSpareTimeRaisesIt) {
  app::ResolutionControl control({true, 1.0f}, app::ResolutionControl::kDesktop);
  // 25 frames per second against 60: the pixels must shrink to well under half, so the scale
  // drops by more than one step in its first window, and never below half.
  double now = run(control, 0.0, 0.55, 1.0 / 25.0);
  EXPECT_LT(control.scale(), 0.8f * 0.8f);
  EXPECT_GT(control.scale(), app::ResolutionControl::kLowestScale);
  now = run(control, now, 2.0, 1.0 / 25.0);
  EXPECT_EQ(control.scale(), app::ResolutionControl::kLowestScale);

  // Just fast enough for 60 but not for the larger picture: the scale stays.
  now = run(control, now, 5.0, 1.0 / 70.0);
  EXPECT_EQ(control.scale(), app::ResolutionControl::kLowestScale);
  // Fast windows interrupted before the third in a row do not raise it either.
  now = run(control, now, 0.45, 1.0 / 200.0);
  now = run(control, now, 1.2, 1.0 / 70.0);
  now = run(control, now, 0.45, 1.0 / 200.0);
  EXPECT_EQ(control.scale(), app::ResolutionControl::kLowestScale);
  // Lasting spare time raises it a step at a time, up to full.
  now = run(control, now, 1.6, 1.0 / 200.0);
  EXPECT_GT(control.scale(), app::ResolutionControl::kLowestScale);
  EXPECT_LT(control.scale(), 0.7f);
  run(control, now, 30.0, 1.0 / 200.0);
  EXPECT_EQ(control.scale(), 1.0f);
}

TEST(ResolutionControl, AFixedScaleNeverMoves) {
  app::ResolutionControl control({false, 0.7f}, app::ResolutionControl::kDesktop);
  run(control, 0.0, 5.0, 1.0 / 5.0);
  EXPECT_FLOAT_EQ(control.scale(), 0.7f);
  EXPECT_FALSE(control.adaptive());
}

TEST(FrameTimes, PercentilesByNearestRank) {
  app::FrameTimes times;
  EXPECT_EQ(times.percentile(0.5), 0.0);
  for (int ms = 100; ms >= 1; --ms) times.add(ms / 1000.0);
  EXPECT_DOUBLE_EQ(times.percentile(0.5), 0.050);
  EXPECT_DOUBLE_EQ(times.percentile(0.95), 0.095);
  EXPECT_DOUBLE_EQ(times.percentile(0.99), 0.099);
  EXPECT_DOUBLE_EQ(times.percentile(1.0), 0.100);
  EXPECT_DOUBLE_EQ(times.percentile(0.0), 0.001);
  times.clear();
  times.add(0.02);
  EXPECT_DOUBLE_EQ(times.percentile(0.99), 0.02);
}

}  // namespace
