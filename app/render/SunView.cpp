#include "app/render/SunView.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace app {

namespace {

// How much coarser on the ground a texel of the aligned map (below) may be than one of a map
// turned square to the sun before the square one is used instead.
constexpr float kAlignedTexelCost = 1.25f;

}  // namespace

SunView SunView::fit(const CameraView& camera, float aspect, const glm::vec3& sunDirection, float distance,
                     int mapSize) {
  // The slice of the view frustum from the camera to `distance`, bounded by a sphere whose size
  // does not change as the camera turns (so shadows do not swim). The half-widths come from the
  // view's own shape, so a tall screen, which shows ground nearer the camera, gets a wider slice.
  const float farEnd = std::max(std::min(distance, camera.farPlane), 0.01f);
  const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f), tanX = tanY * std::max(aspect, 1e-3f);
  const float spread = tanX * tanX + tanY * tanY;
  // The sphere's centre lies as far from the camera as from the slice's far corners.
  const float centreDepth = std::min(farEnd, 0.5f * farEnd * (1.0f + spread));
  const float radius = std::max(1.0f, std::sqrt((farEnd - centreDepth) * (farEnd - centreDepth) + farEnd * farEnd * spread));
  const glm::vec3 centre = camera.position + camera.forward * centreDepth;
  const float size = static_cast<float>(std::max(mapSize, 1));
  const glm::vec3 dir = glm::normalize(sunDirection);

  // The aligned map: a point's place in it is where the sun's ray through it crosses an upright
  // plane across the road (x along the world's x, y along its height), its depth the way along
  // the ray. The edges of the streets, crossings and buildings across the road then throw
  // shadows along the map's rows, and upright posts and corners along its columns, so those
  // come out straight; in a map turned square to the sun they are stairs of texels, which near
  // the camera (a tall screen shows ground right under it) show as teeth.
  if (std::abs(dir.z) > 1e-3f && std::abs(dir.y) > 1e-3f) {
    const float slopeX = dir.x / dir.z, slopeY = dir.y / dir.z;
    // The sphere's shadow on that plane, and a texel more on each side, as the snapping below
    // moves the map by up to one.
    const float margin = size / std::max(size - 2.0f, 1.0f);
    const float halfX = margin * radius * std::sqrt(1.0f + slopeX * slopeX);
    const float halfY = margin * radius * std::sqrt(1.0f + slopeY * slopeY);
    const float texelX = 2.0f * halfX / size, texelY = 2.0f * halfY / size;
    // A texel's patch of level ground, against that of the square map (2 r / size a side,
    // stretched by the sun's slant).
    const float squareTexel = 2.0f * radius / size;
    const float alignedArea = texelX * texelY / std::abs(slopeY), squareArea = squareTexel * squareTexel / std::abs(dir.y);
    if (alignedArea <= kAlignedTexelCost * squareArea) {
      // The map's middle snapped to whole texels of a grid fixed in the world.
      const glm::vec2 onPlane(centre.x - centre.z * slopeX, centre.y - centre.z * slopeY);
      const glm::vec2 middle(std::floor(onPlane.x / texelX) * texelX, std::floor(onPlane.y / texelY) * texelY);
      // Casters up to two radii before the centre (tall buildings) and receivers up to two beyond.
      const float depthScale = 1.0f / (2.0f * radius);
      glm::mat4 m(0.0f);  // column-major: m[column][row]
      m[0][0] = 1.0f / halfX;
      m[2][0] = -slopeX / halfX;
      m[3][0] = -middle.x / halfX;
      m[1][1] = 1.0f / halfY;
      m[2][1] = -slopeY / halfY;
      m[3][1] = -middle.y / halfY;
      m[0][2] = dir.x * depthScale;
      m[1][2] = dir.y * depthScale;
      m[2][2] = dir.z * depthScale;
      m[3][2] = -glm::dot(centre, dir) * depthScale;
      m[3][3] = 1.0f;
      // A texel's sides measured square to the rays (a slanted map's texels are longer than wide
      // along the slant, but a surface meets the rays, not the plane).
      return {m, std::max(texelX * std::sqrt(1.0f - dir.x * dir.x), texelY * std::sqrt(1.0f - dir.y * dir.y))};
    }
  }

  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAtLH(centre - dir * radius * 2.0f, centre, up);
  // Snap the centre to whole texels of the map.
  const float texel = 2.0f * radius / size;
  const glm::vec4 c = view * glm::vec4(centre, 1.0f);
  const glm::vec2 snapped = glm::floor(glm::vec2(c) / texel) * texel;
  view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(c), 0.0f)) * view;
  const glm::mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
  return {projection * view, texel};
}

}  // namespace app
