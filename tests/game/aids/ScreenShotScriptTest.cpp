// The screenshot tool: F captures "Image" + number + ".png" in the data folder at the set size
// factor, the number goes on across launches, and headless captures write nothing.

#include "game/aids/ScreenShotScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "game/state/StoreKeys.h"
#include "tests/game/ScriptTestWorld.h"

namespace game {
namespace {

using tests::Json;
using tests::object;

TEST(ScreenShotScriptTest, CapturesAreNumberedOnAcrossLaunches) {
  tests::ScriptTestWorld game;
  game.load(tests::scene({object("Tools", {{{"type", "ScreenShotScript"}, {"resolutionX", 3}}})}));
  const std::filesystem::path data = game.world->config().dataDir;
  auto pressF = [&] {
    game.world->input().pressKey(engine::Key::F);
    game.frames(1);
  };

  game.frames(5);
  EXPECT_TRUE(game.outside.captures.empty()) << "no capture without the key";
  pressF();
  EXPECT_EQ(game.store.getInt(kImageName, -1), 1);
  EXPECT_THAT(game.lines(), testing::Contains("meknvlkefnvldknv"));
  pressF();
  // Headless: the reason no capture was made is logged once, not at every press.
  EXPECT_THAT(game.errors(), testing::ElementsAre("screen capture is not available without a window"));
  game.relaunch();
  game.frames(1);
  pressF();

  ASSERT_EQ(game.outside.captures.size(), 3u);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(game.outside.captures[n - 1].file, data / ("Image" + std::to_string(n) + ".png"));
    EXPECT_EQ(game.outside.captures[n - 1].factor, 3);
  }
  EXPECT_EQ(game.store.getInt(kImageName, -1), 3);
  EXPECT_FALSE(std::filesystem::exists(data)) << "nothing is written headless";
}

}  // namespace
}  // namespace game
