#pragma once
// SunView: where the sun's shadow map lies in the world for one frame — fitted around the part of
// the camera's view within the shadow distance, at the screen's own shape — and the matrix that
// takes a world point to its place in the map. No GL here: the fit is plain arithmetic.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "app/render/FrameContents.h"

namespace app {

/// The sun's view for one frame.
struct SunView {
  /// World to the map's clip space: x and y -1..1 across the map, z -1 (nearest the sun) to 1.
  glm::mat4 viewProjection{1.0f};
  float texelSize = 0.0f;  ///< world units one texel of the map covers, across the sun's rays (the longer side)

  /// Fits a map of `mapSize` texels a side around the part of the camera's view nearer than
  /// `distance` (world units); `aspect` is the view's width / height and the camera's field of
  /// view is its vertical one at that shape. Whatever the aspect, every point the camera sees
  /// within `distance` lies inside the map, and the map's texels stay put in the world as the
  /// camera moves, so shadows do not swim.
  static SunView fit(const CameraView& camera, float aspect, const glm::vec3& sunDirection, float distance,
                     int mapSize);
};

}  // namespace app
