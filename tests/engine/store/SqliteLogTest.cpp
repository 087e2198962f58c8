// The SQLite store's write-ahead log over a long session without a scene change: it stays short
// (its pages are copied back as it fills and then written over), and no value is lost by that,
// neither for the running store nor for the next start of the game.
#include "engine/store/SqliteStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(SqliteStoreLog, ALongSessionKeepsTheLogShortAndEveryValue) {
  testkit::TempFolder folder;
  const fs::path file = folder.path() / "progress.db";
  const char* keys[] = {"UserCash", "Diamond", "BestScore", "Levels", "LastChestOpen"};
  std::uintmax_t largest = 0;
  {
    SqliteStore store(file);
    for (int i = 0; i < 1500; ++i) {
      if (i % 5 == 4)
        store.setString(keys[4], "chest " + std::to_string(i));
      else
        store.setInt(keys[i % 5], i);
      if (i % 100 == 0) largest = std::max(largest, fs::file_size(file.string() + "-wal"));
    }
    // 1500 commits of a page or two would make a log of several megabytes if it only grew.
    EXPECT_LT(largest, 1u << 20) << "the log is copied back and written over as it fills";
    EXPECT_EQ(store.getInt("UserCash"), 1495);
    EXPECT_EQ(store.getInt("Levels"), 1498);
    EXPECT_EQ(store.getString("LastChestOpen"), "chest 1499");
  }
  SqliteStore reopened(file);
  EXPECT_EQ(reopened.getInt("Diamond"), 1496);
  EXPECT_EQ(reopened.getInt("BestScore"), 1497);
  EXPECT_EQ(reopened.getString("LastChestOpen"), "chest 1499");
}

}  // namespace
}  // namespace engine
