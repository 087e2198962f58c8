// The free-fly camera: the rotation rebuilt every frame from the accumulated heading and pitch,
// unlimited pitch, and flying on the scaled frame time while turning ignores it.

#include "game/aids/cameraMove.h"

#include <gtest/gtest.h>

#include "tests/game/ScriptTestWorld.h"

namespace game {
namespace {

using tests::object;

class cameraMoveTest : public ::testing::Test {
 protected:
  cameraMoveTest() { game.load(tests::scene({object("Eye", {{{"type", "cameraMove"}}})})); }
  cameraMove& camera() { return game.component<cameraMove>("/Eye"); }
  engine::GameObject& eye() { return game.object("/Eye"); }
  engine::Input& input() { return game.world->input(); }

  tests::ScriptTestWorld game;
};

void expectNear(const glm::vec3& got, const glm::vec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST_F(cameraMoveTest, RotationIsRebuiltFromHeadingAndPitchEveryFrame) {
  struct Case {
    float x, y;
    glm::vec3 forward, up;
  };
  for (const Case& c : {Case{90, 0, {1, 0, 0}, {0, 1, 0}}, Case{-90, 0, {-1, 0, 0}, {0, 1, 0}},
                        Case{0, 90, {0, 1, 0}, {0, 0, -1}}, Case{0, 180, {0, 0, -1}, {0, -1, 0}},
                        Case{90, 45, {0.70710678f, 0.70710678f, 0}, {-0.70710678f, 0.70710678f, 0}}}) {
    camera().X = c.x;
    camera().Y = c.y;
    eye().setRotation(engine::eulerDegrees({10, 20, 30}));  // set by other means: overwritten
    game.frames(1);
    expectNear(eye().forward(), c.forward, "forward");
    expectNear(eye().up(), c.up, "up");
  }
}

TEST_F(cameraMoveTest, MouseTurnsPerFrameEvenWhilePausedAndAxesFlyOnScaledTime) {
  input().setAxis("Mouse X", 1.0f);
  input().setAxis("Mouse Y", -0.5f);
  game.frames(4);
  EXPECT_FLOAT_EQ(camera().X, 12.0f);
  EXPECT_FLOAT_EQ(camera().Y, -6.0f);

  input().setAxis("Mouse X", 0.0f);
  input().setAxis("Mouse Y", 0.0f);
  camera().X = 90;  // facing +X, so "right" is -Z
  camera().Y = 0;
  input().setAxis("Vertical", 1.0f);
  input().setAxis("Horizontal", 0.5f);
  game.frames(6, 0.05f);  // 0.3 s at 20 units per second
  expectNear(eye().position(), {6.0f, 0.0f, -3.0f}, "flown");

  game.world->time().timeScale = 0.0f;
  input().setAxis("Mouse X", 1.0f);
  game.frames(3);
  expectNear(eye().position(), {6.0f, 0.0f, -3.0f}, "paused");
  EXPECT_FLOAT_EQ(camera().X, 99.0f);
}

}  // namespace
}  // namespace game
