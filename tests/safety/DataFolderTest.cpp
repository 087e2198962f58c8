// Screen captures and the progress store stay inside the player's data folder, whatever the
// store's capture counter holds and whatever file name reaches the outside world.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/Key.h"
#include "game/state/StoreKeys.h"
#include "tests/game/ScriptTestWorld.h"
#ifdef CROSSTOWN_TEST_DESKTOP_OUTSIDE
#include "app/desktop/DesktopOutsideWorld.h"
#include "engine/core/Log.h"
#endif

namespace {

namespace fs = std::filesystem;

unsigned mode(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

TEST(ScreenCaptureFolder, CapturesAskedForStayInTheDataFolderWhateverTheCounterHolds) {
  // The counter comes from the store, which other tools or an old version may have left odd.
  const struct {
    int stored;
    std::string expected;
  } cases[] = {
      {0, "Image1.png"},
      {41, "Image42.png"},
      {-5, "Image-4.png"},
      {INT_MAX - 1, "Image2147483647.png"},
      {INT_MAX, "Image1.png"},  // a counter at its end starts again instead of overflowing
  };
  for (const auto& c : cases) {
    game::tests::ScriptTestWorld game;
    game.store.setInt(game::kImageName, c.stored);
    game.load(game::tests::scene({game::tests::object("Tools", {{{"type", "ScreenShotScript"}}})}));
    game.frames(1);
    game.world->input().pressKey(engine::Key::F);
    game.frames(1);
    ASSERT_EQ(game.outside.captures.size(), 1u) << c.stored;
    const fs::path file = game.outside.captures[0].file;
    EXPECT_EQ(file.parent_path(), game.world->config().dataDir) << c.stored;
    EXPECT_EQ(file.filename(), c.expected) << c.stored;
  }
}

#ifdef CROSSTOWN_EXECUTABLE
// Runs the game headless for one frame with these extra arguments (no shell); its exit code.
int runGame(const std::vector<std::string>& extra) {
  std::vector<std::string> args = {CROSSTOWN_EXECUTABLE, "--headless", "--frames", "1", "--quiet"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DataFolder, TheGameMakesItOwnerOnlyAndLeavesAnExistingFolderAsItIs) {
  testkit::TempFolder folder;
  const fs::path fresh = folder.path() / "home" / "crosstown";  // made by the game, file store
  const fs::path freshMemory = folder.path() / "memory";        // made by the game, memory store
  const fs::path shared = folder.path() / "shared";             // the player's existing folder
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms(0755));

  EXPECT_EQ(runGame({"--data-dir", fresh.string()}), 0);
  EXPECT_EQ(runGame({"--store", "memory", "--data-dir", freshMemory.string()}), 0);
  EXPECT_EQ(runGame({"--data-dir", shared.string()}), 0);

  EXPECT_EQ(mode(fresh), 0700u);
  EXPECT_EQ(mode(freshMemory), 0700u);
  EXPECT_EQ(mode(shared), 0755u) << "an existing folder named with --data-dir must keep its rights";
  EXPECT_TRUE(fs::exists(fresh / "progress.db"));
  EXPECT_TRUE(fs::exists(shared / "progress.db"));
  EXPECT_TRUE(fs::is_empty(freshMemory));
  // Everything the game wrote is in its data folders, and owner-only.
  for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
    const fs::path p = entry.path();
    if (entry.is_directory()) continue;
    EXPECT_TRUE(p.parent_path() == fresh || p.parent_path() == shared) << p << " is outside the data folder";
    EXPECT_EQ(mode(p) & 077u, 0u) << p << " can be read by others";
  }
}
#endif

#ifdef CROSSTOWN_TEST_DESKTOP_OUTSIDE
TEST(ScreenCaptureFolder, DesktopCapturesOutsideTheDataFolderAreRefused) {
  testkit::TempFolder folder;
  const fs::path data = folder.path() / "data";
  engine::Log log;
  app::DesktopOutsideWorld outside(&log);
  outside.setDataDir(data);
  std::vector<fs::path> written;
  outside.setCapturer([&](const fs::path& file, int, std::string&) {
    written.push_back(file);
    return true;
  });

  const struct {
    fs::path asked;
    fs::path lands;  // empty: refused
  } cases[] = {
      {"Image1.png", data / "Image1.png"},
      {data / "Image2.png", data / "Image2.png"},
      {"shots/Image3.png", data / "shots" / "Image3.png"},
      {"../Image4.png", {}},
      {"shots/../../Image5.png", {}},
      {folder.path() / "data2" / "Image6.png", {}},  // a sibling whose name starts like the folder
      {"/etc/Image7.png", {}},
      {data, {}},
      {".", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outside.capturePath(c.asked), c.lands) << c.asked;
    written.clear();
    EXPECT_EQ(outside.captureScreen(c.asked, 2), !c.lands.empty()) << c.asked;
    if (c.lands.empty())
      EXPECT_TRUE(written.empty()) << c.asked << " reached the capturer";
    else
      EXPECT_THAT(written, testing::ElementsAre(c.lands));
  }
  // The folders a capture needs are made owner-only, like the data folder itself.
  for (const fs::path& made : {data, data / "shots"}) EXPECT_EQ(mode(made), 0700u) << made;
}
#endif

}  // namespace
