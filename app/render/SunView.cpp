#include "app/render/SunView.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace app {

namespace {

// How much more ground the aligned map (below) may span, and so how much coarser its texels may
// be, than a map turned square to the sun before the square one is used instead.
constexpr float kAlignedTexelCost = 1.25f;

}  // namespace

SunView SunView::fit(const CameraView& camera, float aspect, const glm::vec3& sunDirection, float distance,
                     int mapSize) {
  // The slice of the view frustum from the camera to `distance`: its half-widths come from the
  // view's own shape, so a tall screen, which shows ground nearer the camera, gets a taller slice.
  // A sphere around it, whose size does not change as the camera turns, sets the depth range
  // (and the whole map when the sun is too low or across the road for the aligned one).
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
    const auto onPlane = [&](const glm::vec3& p) { return glm::vec2(p.x - p.z * slopeX, p.y - p.z * slopeY); };
    // The map spans the slice's own shadow on that plane: the camera and the slice's far corners
    // (at the screen's shape). A camera that only moves, as it does following the bus, keeps
    // that span's size; one that turns changes it in steps of a sixteenth of an octave, not
    // every frame.
    const glm::vec3 right = glm::normalize(glm::cross(camera.up, camera.forward));
    const glm::vec3 up = glm::cross(camera.forward, right);
    glm::vec2 lo = onPlane(camera.position), hi = lo;
    for (const float sx : {-1.0f, 1.0f})
      for (const float sy : {-1.0f, 1.0f}) {
        const glm::vec2 corner =
            onPlane(camera.position + farEnd * (camera.forward + sx * tanX * right + sy * tanY * up));
        lo = glm::min(lo, corner);
        hi = glm::max(hi, corner);
      }
    const auto stepped = [](float half) { return std::exp2(std::ceil(16.0f * std::log2(std::max(half, 0.5f))) / 16.0f); };
    // And a texel more on each side, as the snapping below moves the map by up to one.
    const float margin = size / std::max(size - 2.0f, 1.0f);
    const float halfX = margin * stepped(0.5f * (hi.x - lo.x));
    float halfY = margin * stepped(0.5f * (hi.y - lo.y));
    // The level ground the map spans, against that of a map square to the sun around the
    // sphere. The shadow pass costs by the texels the casters cover, so the map spans no less
    // ground than the square one: what the slice leaves over goes to the road's length (the
    // map's y), keeping x, across which thin posts throw their shadows, as fine as the slice
    // allows.
    const float alignedGround = 4.0f * halfX * halfY / std::abs(slopeY);
    const float squareGround = 4.0f * radius * radius / std::abs(dir.y);
    if (alignedGround < squareGround) halfY *= squareGround / alignedGround;
    const float texelX = 2.0f * halfX / size, texelY = 2.0f * halfY / size;
    if (std::max(alignedGround, squareGround) <= kAlignedTexelCost * squareGround) {
      const glm::vec2 spanMiddle = 0.5f * (lo + hi);
      // The map's middle snapped to whole texels of a grid fixed in the world.
      const glm::vec2 middle(std::floor(spanMiddle.x / texelX) * texelX, std::floor(spanMiddle.y / texelY) * texelY);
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
