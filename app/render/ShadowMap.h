#pragma once
// ShadowMap: the sun's depth picture of the ground around the camera, within the scene's shadow
// distance (where it lies in the world: SunView).

#include "app/render/Gl.h"

namespace app {

/// A square depth texture with hardware comparison (sampler2DShadow). Needs a GL context.
class ShadowMap {
 public:
  explicit ShadowMap(int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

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
