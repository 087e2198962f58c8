// The sun's shadow map fitted to the view: on tall phones, as laid out and held sideways,
// everything the camera sees within the shadow distance (the ground, a roof, a wall) lies inside
// the map; the map's rows run along the road's crossings and its columns up posts, so their
// shadows' edges come out straight; and the map's texels stay put as the camera follows the bus.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/render/SunView.h"

namespace {

constexpr int kMapSize = 1024;
constexpr float kLayoutAspect = 720.0f / 1280.0f;

// The game's sun, travelling down, towards the far end of the road and to the left.
const glm::vec3 kGameSun = glm::normalize(glm::vec3(-0.353f, -0.788f, 0.504f));

// A camera pitched down by `pitch` degrees at `position`, its vertical field of view widened as the
// game view widens it on a screen narrower than the layout (so the layout's width stays in view).
app::CameraView camera(glm::vec3 position, float pitch, float fieldOfView, float aspect, float farPlane) {
  app::CameraView c;
  c.present = true;
  c.position = position;
  const float p = glm::radians(pitch);
  c.forward = glm::vec3(0.0f, -std::sin(p), std::cos(p));
  c.up = glm::vec3(0.0f, std::cos(p), std::sin(p));
  if (aspect < kLayoutAspect)
    fieldOfView = glm::degrees(2.0f * std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) * kLayoutAspect / aspect));
  c.fieldOfView = fieldOfView;
  c.farPlane = farPlane;
  return c;
}

glm::vec3 inMap(const app::SunView& sun, const glm::vec3& world) {
  return glm::vec3(sun.viewProjection * glm::vec4(world, 1.0f));
}

struct Shot {
  std::string name;
  float width, height;
  glm::vec3 position;
  float pitch, fieldOfView, farPlane, shadowDistance;
  glm::vec3 sun;
};

TEST(SunView, EverythingSeenWithinTheShadowDistanceLiesInTheMap) {
  const glm::vec3 lowSun = glm::normalize(glm::vec3(0.8f, -0.25f, 0.3f));  // evening: the map turns to it
  const glm::vec3 sideSun = glm::normalize(glm::vec3(-0.7f, -0.7f, 0.0f));  // straight across the road
  const std::vector<Shot> shots = {
      {"menu, tall phone 390 x 844", 390, 844, {0, 17, -10.5f}, 52, 62, 320, 60, kGameSun},
      {"menu, tall phone 720 x 1560", 720, 1560, {0, 17, -10.5f}, 52, 62, 320, 60, kGameSun},
      {"menu, narrow phone 360 x 800", 360, 800, {0, 17, -10.5f}, 52, 62, 320, 60, kGameSun},
      {"menu, as laid out 720 x 1280", 720, 1280, {0, 17, -10.5f}, 52, 62, 320, 60, kGameSun},
      {"menu, held sideways 844 x 390", 844, 390, {0, 17, -10.5f}, 52, 62, 320, 60, kGameSun},
      {"low camera, tall phone", 390, 844, {0, 7.5f, 300}, 21, 60, 260, 15, kGameSun},
      {"low camera, far plane before the shadow distance", 390, 844, {0, 7.5f, 300}, 21, 60, 40, 60, kGameSun},
      {"tall phone, evening sun", 390, 844, {0, 17, -10.5f}, 52, 62, 320, 60, lowSun},
      {"tall phone, sun across the road", 390, 844, {0, 17, -10.5f}, 52, 62, 320, 60, sideSun},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    const float aspect = shot.width / shot.height;
    const app::CameraView cam = camera(shot.position, shot.pitch, shot.fieldOfView, aspect, shot.farPlane);
    const app::SunView sun = app::SunView::fit(cam, aspect, shot.sun, shot.shadowDistance, kMapSize);
    const glm::mat4 toWorld = glm::inverse(
        glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), aspect, cam.nearPlane, cam.farPlane) *
        glm::lookAtLH(cam.position, cam.position + cam.forward, cam.up));
    int seen = 0;
    // Rays through the screen's corners, edges and inside; along each, the ground, the depot
    // roof's height, and whatever may stand anywhere up to the shadow distance (a wall, a tree).
    for (int i = 0; i <= 16; ++i)
      for (int j = 0; j <= 16; ++j) {
        const glm::vec4 far = toWorld * glm::vec4(-1.0f + i / 8.0f, -1.0f + j / 8.0f, 1.0f, 1.0f);
        const glm::vec3 ray = glm::normalize(glm::vec3(far) / far.w - cam.position);
        std::vector<float> alongs = {0.3f, 0.5f * shot.shadowDistance, 0.999f * shot.shadowDistance};
        for (const float height : {0.0f, 8.4f})
          if (std::abs(ray.y) > 1e-4f) alongs.push_back((height - cam.position.y) / ray.y);
        for (const float along : alongs) {
          const glm::vec3 point = cam.position + ray * along;
          if (along <= 0.0f || along >= shot.shadowDistance) continue;
          if (glm::dot(point - cam.position, cam.forward) >= cam.farPlane) continue;
          ++seen;
          const glm::vec3 p = inMap(sun, point);
          EXPECT_TRUE(std::abs(p.x) < 1.0f && std::abs(p.y) < 1.0f && std::abs(p.z) < 1.0f)
              << "screen (" << i << ", " << j << ") " << along << " away is outside the map at " << p.x << ", " << p.y
              << ", " << p.z;
        }
      }
    EXPECT_GT(seen, 20);  // the shot does see ground within the distance
    EXPECT_GT(sun.texelSize, 0.0f);
    EXPECT_LT(sun.texelSize, 0.2f);  // still fine enough for a bus's shadow
  }
}

TEST(SunView, CrossingsRunAlongTheMapsRowsAndPostsAlongItsColumns) {
  const float aspect = 390.0f / 844.0f;
  const app::SunView sun =
      app::SunView::fit(camera({0, 17, -10.5f}, 52, 62, aspect, 320), aspect, kGameSun, 60.0f, kMapSize);
  const glm::vec3 a(-6.0f, 8.4f, -14.7f);  // the depot roof's front edge runs along x
  const glm::vec3 roofEnd = inMap(sun, a + glm::vec3(12.0f, 0, 0)), roofStart = inMap(sun, a);
  EXPECT_NEAR(roofEnd.y, roofStart.y, 1e-5f);
  EXPECT_GT(std::abs(roofEnd.x - roofStart.x), 0.05f);
  const glm::vec3 foot = inMap(sun, {3, 0, 12}), top = inMap(sun, {3, 4, 12});  // a lamp post
  EXPECT_NEAR(foot.x, top.x, 1e-5f);
  EXPECT_GT(std::abs(foot.y - top.y), 0.02f);
  // A point and the one it shades along the sun's ray share a texel; the shading one is nearer
  // the sun.
  const glm::vec3 shaded = inMap(sun, glm::vec3(3, 4, 12) + kGameSun * 5.0f);
  EXPECT_NEAR(shaded.x, top.x, 1e-5f);
  EXPECT_NEAR(shaded.y, top.y, 1e-5f);
  EXPECT_GT(shaded.z, top.z);
}

TEST(SunView, TexelsStayPutAsTheCameraFollowsTheBus) {
  const float aspect = 390.0f / 844.0f;
  const glm::vec3 mark(1.3f, 0.0f, 40.7f);
  const app::SunView first =
      app::SunView::fit(camera({0, 17, -10.5f}, 52, 62, aspect, 320), aspect, kGameSun, 60.0f, kMapSize);
  const glm::vec3 start = inMap(first, mark);
  for (const glm::vec3 move : {glm::vec3(0, 0, 0.37f), glm::vec3(0, 0, 5.91f), glm::vec3(0.21f, 0, 13.03f)}) {
    const app::SunView moved = app::SunView::fit(camera(glm::vec3(0, 17, -10.5f) + move, 52, 62, aspect, 320), aspect,
                                                 kGameSun, 60.0f, kMapSize);
    // In texels of the map (clip space spans 2 across): a whole number, so the mark's shadow
    // keeps its shape.
    const glm::vec2 shift = (glm::vec2(inMap(moved, mark)) - glm::vec2(start)) * (kMapSize * 0.5f);
    EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f) << move.z;
    EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f) << move.z;
    EXPECT_NEAR(moved.texelSize, first.texelSize, 1e-6f);
  }
}

}  // namespace
