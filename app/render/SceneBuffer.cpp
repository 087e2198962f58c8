/*
 * Keeps one framebuffer with a colour and a depth renderbuffer, remade when another size is asked
 * for, and stretches its colour onto another target. target() has to come before present(), which
 * reads the framebuffer and size stored there.
 */
#include "app/render/SceneBuffer.h"

#include <stdexcept>

namespace app {

SceneBuffer::~SceneBuffer() { release(); }

// Zeroing the ids and the size lets this run twice without effect and makes the next target()
// build everything anew.
void SceneBuffer::release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

DrawTarget SceneBuffer::target(int width, int height) {
  if (width != width_ || height != height_ || !framebuffer_) {
    release();
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Released before the throw, so a later call starts from scratch instead of handing out the
    // incomplete framebuffer.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      release();
      throw std::runtime_error("the scene's offscreen buffer is incomplete");
    }
    width_ = width;
    height_ = height;
  }
  return DrawTarget{framebuffer_, 0, 0, width_, height_};
}

void SceneBuffer::present(const DrawTarget& screen) const {
  glDisable(GL_SCISSOR_TEST);  // it would clip the copy
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen.framebuffer);
  // Colour only: GL permits linear filtering for no other buffer, so adding the depth bit would
  // turn the blit into an error.
  glBlitFramebuffer(0, 0, width_, height_, screen.x, screen.y, screen.x + screen.width, screen.y + screen.height,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
}

}  // namespace app
