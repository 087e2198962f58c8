// The loading screen over a real background load of a small build: the percentage rounding, the
// bar and label frame by frame up to the release at 0.9 and after it, the switch to the game scene,
// and a game scene file that cannot be loaded.

#include "game/frontend/LoadingScreen.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/ScriptTestWorld.h"

namespace game {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using tests::Json;
using tests::object;

TEST(LoadingScreenPercent, RoundsToTheNearestWholePercentHalfwayToEven) {
  struct Case {
    float fill;
    const char* text;
  };
  for (const Case c : {Case{0.0f, "0%"}, Case{0.9f, "90%"}, Case{0.125f, "12%"}, Case{0.375f, "38%"},
                       Case{0.625f, "62%"}, Case{0.875f, "88%"}, Case{0.3375f, "34%"}, Case{1.0f, "100%"}}) {
    EXPECT_EQ(LoadingScreen::percentText(c.fill), c.text) << c.fill;
  }
}

/// The loading scene: the panel (hidden until the load starts) with its bar and percentage, the
/// loading screen and the starter that sets it off when the scene starts.
Json loadingScene() {
  Json screen = {{"type", "LoadingScreen"},
                 {"loadingScreenobj", "/Loading/Panel"},
                 {"slider", "/Loading/Panel/Bar"},
                 {"counter", "/Loading/Panel/Percent"}};
  return tests::scene({object(
      "Loading", {screen, {{"type", "LoadingStarter"}}},
      {object("Panel", {}, {object("Bar", {{{"type", "FilledImage"}}}), object("Percent", {{{"type", "TextLabel"}}})},
              false)})});
}

/// A game scene big enough to take several slices of a background load.
Json gameScene() {
  Json pieces = Json::array();
  for (int i = 0; i < 400; ++i) pieces.push_back(object("Piece" + std::to_string(i)));
  return tests::scene({object("Road", {}, pieces)});
}

class LoadingScreenTest : public ::testing::Test {
 protected:
  LoadingScreenTest() {
    game.writeFile("scenes.json", Json{{"scenes", {"scenes/loading.json", "scenes/game.json"}}});
  }
  engine::FilledImage& bar() { return game.component<engine::FilledImage>("/Loading/Panel/Bar"); }
  std::string percent() { return game.component<engine::TextLabel>("/Loading/Panel/Percent").text; }
  bool loadingSceneRuns() { return game.world->findPath("/Loading") != nullptr; }

  tests::ScriptTestWorld game;
};

/// What the loading screen shows at the end of each frame's routines, up to the last frame of the
/// loading scene.
struct Seen {
  float fill;
  std::string text;
};

/// Watches the loading screen from a routine started after the loading screen's own, so each of
/// its steps sees the bar and label as that frame's loading step left them.
class LoadWatcher : public engine::Behaviour {
 public:
  std::vector<Seen>* seen = nullptr;
  void onStart() override { startRoutine(watch(), "watch"); }
  engine::Routine watch() {
    auto& screen = *gameObject().getComponent<LoadingScreen>();
    for (;;) {
      seen->push_back({screen.slider->fillAmount(), screen.counter->text});
      co_await engine::nextFrame();
    }
  }
};

TEST_F(LoadingScreenTest, BarAndPercentFollowTheLoadUntilTheGameSceneReplacesIt) {
  game.writeFile("scenes/game.json", gameScene());
  game.load(loadingScene());
  EXPECT_FALSE(game.shown("/Loading/Panel"));
  std::vector<Seen> seen;
  game.object("/Loading").addComponent<LoadWatcher>().seen = &seen;

  for (int frame = 0; frame < 60 && loadingSceneRuns(); ++frame) game.frames(1);
  ASSERT_FALSE(loadingSceneRuns()) << "the game scene never replaced the loading scene";
  EXPECT_NE(game.world->findPath("/Road"), nullptr);
  ASSERT_GE(seen.size(), 4u);

  EXPECT_EQ(seen.front().text, "0%");
  EXPECT_FLOAT_EQ(seen.front().fill, 0.0f);
  // The frame that sees 0.9 shows 90% and a full bar, and the loading scene runs on after it, so
  // that frame is drawn before the game scene comes in.
  const auto full = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.fill == 1.0f; });
  ASSERT_NE(full, seen.end()) << "no frame showed the full bar";
  EXPECT_EQ(full->text, "90%");
  const auto release = static_cast<std::size_t>(full - seen.begin());
  ASSERT_LT(release + 1, seen.size()) << "the game scene came in before the releasing frame was drawn";
  // After the release, up to the switch, the bar shows the reported progress again: past 0.9,
  // not full, and the label follows it.
  for (std::size_t i = release + 1; i < seen.size(); ++i) {
    EXPECT_GT(seen[i].fill, 0.9f) << "frame " << i;
    EXPECT_LT(seen[i].fill, 1.0f) << "frame " << i;
    EXPECT_EQ(seen[i].text, LoadingScreen::percentText(seen[i].fill)) << "frame " << i;
  }
  // Before it, the label is the bar's fill in whole percent, never going back.
  bool partway = false;
  for (std::size_t i = 0; i < release; ++i) {
    EXPECT_EQ(seen[i].text, LoadingScreen::percentText(seen[i].fill)) << "frame " << i;
    EXPECT_LT(seen[i].fill, 0.9f) << "frame " << i;
    if (i > 0) {
      EXPECT_LE(seen[i - 1].fill, seen[i].fill) << "frame " << i;
    }
    partway = partway || seen[i].fill > 0.0f;
  }
  EXPECT_TRUE(partway) << "no frame showed the load partway";
  EXPECT_THAT(game.errors(), testing::IsEmpty());
}

TEST_F(LoadingScreenTest, ABadGameSceneEndsTheLoadingWithTheReasonLogged) {
  game.writeFile("scenes/game.json", Json{{"objects", "not a list"}});
  game.load(loadingScene());
  game.frames(3);
  EXPECT_TRUE(loadingSceneRuns());
  EXPECT_THAT(game.errors(), Contains(HasSubstr("scene load failed")));
  // The routine has ended: the label is no longer rewritten.
  game.component<engine::TextLabel>("/Loading/Panel/Percent").text = "stopped";
  game.frames(2);
  EXPECT_EQ(percent(), "stopped");
}

}  // namespace
}  // namespace game
