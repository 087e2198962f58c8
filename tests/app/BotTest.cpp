// The balance bot as a level designer uses it: its imperfections come from the session's seed, so
// a session played again from the same seed makes the same table, and its play leaves no error
// in the game's log.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/Bot.h"
#include "engine/ads/AdServices.h"
#include "engine/core/LocalClock.h"
#include "engine/core/World.h"
#include "game/state/StoreKeys.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempFolder.h"

namespace {

struct Session {
  app::BotReport report;
  std::size_t errors = 0;
  std::string progress;
  int storedBest = 0;  // the best score the game recorded
};

// A fresh game on a fresh store, started as `crosstown --headless --bot --seed N` starts it, at a
// fixed local time (the daily chest depends on the day).
Session play(std::uint32_t seed, int runs, std::uint64_t frames) {
  const testkit::TempFolder dataDir;
  Session session;
  {
    testkit::GameWorld game(engine::WorldConfig{CROSSTOWN_CONTENT_DIR, dataDir.path(), seed});
    engine::World& world = *game.world;
    world.clock().set(engine::LocalClock::ticksOf(2026, 3, 2, 18, 0, 0));
    world.ads().setFill(engine::AdFill::Always);
    world.ads().setSeed(seed);
    world.loadScene(0);
    std::ostringstream progress;
    app::Bot bot(world, seed, progress);
    session.report = bot.play(runs, frames);
    session.errors = world.log().errorCount();
    session.progress = progress.str();
    session.storedBest = game.store.getInt(game::kBestScore, game::kBestScoreDefault);
  }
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

// The table's scores are those the game recorded: on a fresh store the best of them is the best
// score the game stored (a run's score shown at its end but never paid would read higher).
TEST(Bot, TheTablesBestIsTheBestTheGameRecorded) {
  const Session session = play(3, 4, 60000);
  ASSERT_FALSE(session.report.scores.empty()) << "no run ended in the session";
  EXPECT_EQ(*std::max_element(session.report.scores.begin(), session.report.scores.end()), session.storedBest);
  EXPECT_EQ(session.report.roadEnds, 0) << "a run drove to the end of the road";
}

}  // namespace
