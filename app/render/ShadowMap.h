#pragma once
// ShadowMap: the sun's depth picture of the ground around the camera, within the scene's shadow
// distance, and the matrix that looks a world point up in it.

#include <glm/mat4x4.hpp>

#include "app/render/FrameContents.h"
#include "app/render/Gl.h"

namespace app {

/// The sun's view for one frame.
struct SunView {
  glm::mat4 viewProjection;
  float texelSize;  ///< world units one texel of the map covers
};

/// A square depth texture with hardware comparison (sampler2DShadow). Needs a GL context.
class ShadowMap {
 public:
  explicit ShadowMap(int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  /// Fits the sun's view around the part of the camera's view nearer than `distance` (world
  /// units); the camera's aspect is width / height.
  SunView fit(const CameraView& camera, float aspect, const glm::vec3& sunDirection, float distance) const;
  /// Binds the depth target and viewport for the shadow pass.
  void beginPass() const;
  /// Binds the depth texture to texture unit `unit`.
  void bindTexture(int unit) const;
  int size() const { return size_; }

 private:
  int size_;
  GLuint texture_ = 0, framebuffer_ = 0;
};

}  // namespace app
