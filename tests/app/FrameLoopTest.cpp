// The frame both front ends share: real time into fixed world steps (all of a frame's real time up
// to the longest frame, a long pause counted short; behind the start-up cover as many as a slice of
// real time allows, with the same game time), the render-scale setting, the scene resolution's control with its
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
#include "game/register.h"
#include "game/run/GamePlayHandler.h"

namespace {

struct EmptyWorld {
  engine::Registry registry;
  engine::MemoryStore store;
  engine::HeadlessOutsideWorld outside;
  engine::World world{registry, store, outside, {CROSSTOWN_CONTENT_DIR, std::filesystem::temp_directory_path(), 1}};
};

TEST(FrameLoop, RealTimeBecomesWholeStepsAndALongPauseCountsShort) {
  EmptyWorld w;
  app::FrameLoop loop(w.world);
  EXPECT_EQ(loop.beginFrame(10.0), 0.0);  // the first frame has no time before it
  EXPECT_NEAR(loop.beginFrame(10.01), 0.01, 1e-12);
  EXPECT_EQ(loop.beginFrame(30.0), app::FrameLoop::kLongestFrame);  // a tab coming back

  int fed = 0;
  const auto feed = [&] { ++fed; };
  EXPECT_EQ(loop.advance(0.01, 0.0, feed), 0);  // less than a step: kept for the next frame
  EXPECT_EQ(loop.advance(0.01, 0.0, feed), 1);
  // A hiccup: the longest frame's worth of steps, and the time beyond is dropped, not caught up later.
  EXPECT_EQ(loop.advance(1.0, 0.0, feed), app::FrameLoop::kMaxStepsPerFrame);
  EXPECT_EQ(loop.advance(0.0, 0.0, feed), 1);
  EXPECT_EQ(loop.advance(0.0, 0.0, feed), 0);
  EXPECT_EQ(fed, 2 + app::FrameLoop::kMaxStepsPerFrame);
  EXPECT_EQ(w.world.time().frameCount, static_cast<unsigned>(fed));
  EXPECT_FALSE(loop.covering());
  EXPECT_FALSE(loop.startingUp());  // no game scene, no start-up
  EXPECT_EQ(loop.startUpProgress(), 1.0f);
}

TEST(FrameLoop, ASustainedLowFrameRateKeepsGameTimeReal) {
  for (const double fps : {60.0, 30.0, 12.0, 8.0, 4.0}) {
    EmptyWorld w;
    app::FrameLoop loop(w.world);
    double now = 0.0;
    loop.beginFrame(now);
    for (int frame = 0; frame < 10 * fps; ++frame) {
      now += 1.0 / fps;
      loop.advance(loop.beginFrame(now), now, nullptr);
    }
    EXPECT_NEAR(w.world.time().frameCount * app::FrameLoop::kStep, 10.0, 2 * app::FrameLoop::kStep) << fps << " fps";
  }
}

// The game scene from its first frame, as a player's start would have it.
struct GameStart {
  engine::Registry registry;
  engine::MemoryStore store;
  engine::HeadlessOutsideWorld outside;
  std::unique_ptr<engine::World> world;
  GameStart() {
    game::registerGameTypes(registry);
    world = std::make_unique<engine::World>(registry, store, outside,
                                            engine::WorldConfig{CROSSTOWN_CONTENT_DIR, std::filesystem::temp_directory_path(), 3});
    world->loadScene(1);
  }
  bool coverUp() const {
    const auto run = world->findObjectOfType<game::GamePlayHandler>();
    return run && run->tapToStart->activeInHierarchy();
  }
};

TEST(FrameLoop, BehindTheStartUpCoverStepsRunAsFastAsTheyCanWithTheSameGameTime) {
  // The start-up stepped one frame at a time, as headless: the frame at which the cover goes.
  GameStart plain;
  ASSERT_TRUE(plain.coverUp());
  while (plain.coverUp() && plain.world->time().frameCount < 5000) plain.world->step(app::FrameLoop::kStep);
  const auto coverGoneAt = plain.world->time().frameCount;
  ASSERT_LT(coverGoneAt, 5000u);

  GameStart fast;
  app::FrameLoop loop(*fast.world);
  double now = 100.0;
  loop.beginFrame(now);
  int drawn = 0;
  float progress = 0.0f;
  while (loop.startingUp()) {
    const float before = loop.startUpProgress();
    EXPECT_GE(before, progress) << "the cover's progress only goes forward";
    progress = before;
    EXPECT_LT(before, 1.0f);
    // Real time hardly moves between drawn frames; the steps do not wait for it.
    now += 0.001;
    loop.advance(loop.beginFrame(now), now, nullptr);
    ASSERT_LT(++drawn, 5000);
  }
  EXPECT_EQ(fast.world->time().frameCount, coverGoneAt) << "the cover goes after the same steps";
  EXPECT_LT(drawn * 4, static_cast<int>(coverGoneAt)) << "far fewer drawn frames than steps";
  EXPECT_EQ(loop.startUpProgress(), 1.0f);
  // After the cover, real time again: a frame of 1/60 s is one step.
  const auto after = fast.world->time().frameCount;
  now += 1.0 / 60.0;
  loop.advance(loop.beginFrame(now), now, nullptr);
  EXPECT_LE(fast.world->time().frameCount - after, 1u);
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
