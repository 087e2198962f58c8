#pragma once
// SceneBuffer: an offscreen colour and depth buffer the 3D scene is drawn into at a fraction of
// the screen's resolution, then stretched onto the screen, so a phone (or a software renderer)
// whose GPU cannot fill every pixel each frame keeps its frame rate; the UI is still drawn sharp
// on top. Needs a current GL (or WebGL2) context for its whole life.

#include "app/render/DrawTarget.h"

namespace app {

class SceneBuffer {
 public:
  SceneBuffer() = default;
  ~SceneBuffer();
  SceneBuffer(const SceneBuffer&) = delete;
  SceneBuffer& operator=(const SceneBuffer&) = delete;

  /// The buffer sized `width` x `height` pixels (made or remade as needed), as a target to draw into.
  DrawTarget target(int width, int height);
  /// Stretches what was drawn into the last target() onto `screen` (smoothly filtered).
  void present(const DrawTarget& screen) const;

 private:
  void release();

  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace app
