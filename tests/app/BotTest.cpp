// The balance bot as a level designer uses it: its imperfections come from the session's seed, so
// a session played again from the same seed makes the same table, and its play leaves no error
// in the game's log.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/Bot.h"
#include "engine/ads/AdServices.h"
#include "engine/core/LocalClock.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/scene/Registry.h"
#include "engine/store/MemoryStore.h"
#include "game/register.h"

namespace {

struct Session {
  app::BotReport report;
  std::size_t errors = 0;
  std::string progress;
};

// A fresh game on a fresh store, started as `crosstown --headless --bot --seed N` starts it, at a
// fixed local time (the daily chest depends on the day).
Session play(std::uint32_t seed, int runs, std::uint64_t frames) {
  engine::Registry registry;
  game::registerGameTypes(registry);
  registry.restoreStatics();
  engine::MemoryStore store;
  engine::HeadlessOutsideWorld outside;
  const auto dataDir = std::filesystem::temp_directory_path() / ("crosstown-bot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dataDir);
  Session session;
  {
    engine::World world(registry, store, outside, {CROSSTOWN_CONTENT_DIR, dataDir, seed});
    world.clock().set(engine::LocalClock::ticksOf(2026, 3, 2, 18, 0, 0));
    world.ads().setFill(engine::AdFill::Always);
    world.ads().setSeed(seed);
    world.loadScene(0);
    std::ostringstream progress;
    app::Bot bot(world, seed, progress);
    session.report = bot.play(runs, frames);
    session.errors = world.log().errorCount();
    session.progress = progress.str();
  }
  registry.restoreStatics();
  std::filesystem::remove_all(dataDir);
  return session;
}

TEST(Bot, ASessionPlayedAgainFromItsSeedMakesTheSameTable) {
  const Session first = play(5, 3, 12000);
  const Session again = play(5, 3, 12000);
  EXPECT_EQ(first.errors, 0u);
  EXPECT_TRUE(first.report.runs > 0 || !first.report.crashesAtWaypoint.empty())
      << "the session neither ended a run nor crashed: nothing to compare";
  EXPECT_EQ(first.report.scores, again.report.scores);
  EXPECT_EQ(first.report.crashesAtWaypoint, again.report.crashesAtWaypoint);
  EXPECT_EQ(first.report.revivesByVideo, again.report.revivesByVideo);
  EXPECT_EQ(first.report.revivesByDiamonds, again.report.revivesByDiamonds);
  EXPECT_EQ(first.report.cashEarned, again.report.cashEarned);
  EXPECT_EQ(first.report.frames, again.report.frames);
  EXPECT_EQ(first.progress, again.progress);
}

}  // namespace
