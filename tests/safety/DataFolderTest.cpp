// Screen captures and the progress store stay inside the player's data folder, whatever the
// store's capture counter holds and whatever file name reaches the outside world.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/Key.h"
#include "game/state/StoreKeys.h"
#include "tests/game/garage/ScriptTestWorld.h"
#ifdef CROSSTOWN_TEST_DESKTOP_OUTSIDE
#include "app/window/DesktopOutsideWorld.h"
#include "engine/core/Log.h"
#endif

namespace {

namespace fs = std::filesystem;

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

#ifdef CROSSTOWN_TEST_DESKTOP_OUTSIDE
TEST(ScreenCaptureFolder, DesktopCapturesOutsideTheDataFolderAreRefused) {
  engine::tests::TempFolder folder;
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
}
#endif

}  // namespace
