#pragma once
// DrawTarget: where a frame is drawn — a framebuffer and the rectangle in it.

#include "app/render/Gl.h"

namespace app {

/// A framebuffer (0 = the window) and a rectangle in GL pixels, origin at the bottom left.
struct DrawTarget {
  GLuint framebuffer = 0;
  int x = 0, y = 0, width = 1, height = 1;
};

}  // namespace app
