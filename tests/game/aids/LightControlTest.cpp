// The flickering light: a new intensity between 4 and 5 on its own light every frame.

#include "game/aids/LightControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/media/Light.h"
#include "tests/game/ScriptTestWorld.h"

namespace game {
namespace {

using tests::object;

TEST(LightControlTest, IntensityStaysWithinFourToFiveAndChangesEveryFrame) {
  tests::ScriptTestWorld game;
  game.load(tests::scene({object("Lamp", {{{"type", "Light"}, {"kind", "point"}}, {{"type", "LightControl"}}}),
                          object("Sun", {{{"type", "Light"}}})}));
  auto& light = game.component<engine::Light>("/Lamp");
  std::set<float> seen;
  // Starts outside the 4 to 5 range, so the first frame's check for a changed value passes
  // whatever intensity comes up.
  float last = -1.0f;
  for (int frame = 0; frame < 300; ++frame) {
    game.frames(1);
    EXPECT_GE(light.intensity, 4.0f);
    EXPECT_LE(light.intensity, 5.0f);
    EXPECT_NE(light.intensity, last) << "frame " << frame;
    // Compared exactly, not within a tolerance: nRand and the light must hold the same float after
    // each frame.
    EXPECT_EQ(light.intensity, game.component<LightControl>("/Lamp").nRand);
    last = light.intensity;
    seen.insert(light.intensity);
  }
  // The set is sorted, so its last and first elements are the highest and lowest of the 300
  // intensities. A spread above 0.9 rules out a light that only jitters around one value.
  EXPECT_GT(*seen.rbegin() - *seen.begin(), 0.9f) << "the flicker covers the range";
  EXPECT_EQ(game.component<engine::Light>("/Sun").intensity, 1.0f) << "only its own light flickers";
}

TEST(LightControlTest, WithoutALightItSaysSo) {
  tests::ScriptTestWorld game;
  game.load(tests::scene({object("Lamp", {{{"type", "LightControl"}}})}));
  game.frames(1);
  // ElementsAre with one matcher also fails on a second error, so the frame may log the missing
  // light just once.
  EXPECT_THAT(game.errors(), testing::ElementsAre(testing::HasSubstr("no Light on /Lamp")));
}

}  // namespace
}  // namespace game
