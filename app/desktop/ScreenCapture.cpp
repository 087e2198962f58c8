/*
 * Draws one picture off screen and stores it as a PNG. capture() checks the size, builds a
 * temporary framebuffer, lets the caller's draw fill it, reads the pixels back and hands them to
 * writePng(), which flips and packs them, writes a side file and renames it. Nothing is kept
 * between calls. capture() needs a current GL context; writePng() makes no GL calls, so pixels
 * read from another framebuffer can go straight to it.
 */
#include "app/desktop/ScreenCapture.h"

#include <system_error>

#include "app/render/DrawTarget.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace app {

bool ScreenCapture::capture(int width, int height, const std::function<void(const DrawTarget&)>& draw,
                            const std::filesystem::path& file, std::string& error) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  // Checked before any GL object is made, so this return has nothing to release.
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    error = "a capture of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels is larger than the graphics driver allows (" + std::to_string(maxSize) + ")";
    return false;
  }
  GLuint framebuffer = 0, color = 0, depth = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  std::vector<unsigned char> pixels;
  if (!ok) {
    error = "the off-screen framebuffer is incomplete";
  } else {
    draw(DrawTarget{framebuffer, 0, 0, width, height});
    // The callback may have left another framebuffer bound, and glReadPixels reads from whichever
    // one is bound.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Widened before multiplying: 30000 x 20000 x 4 is 2,400,000,000, more than a 32-bit int
    // holds.
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
  }
  // Reached on success and on failure alike, so the three GL objects are freed either way.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &color);
  glDeleteRenderbuffers(1, &depth);
  glDeleteFramebuffers(1, &framebuffer);
  if (!ok) return false;
  return writePng(file, width, height, pixels, error);
}

bool ScreenCapture::writePng(const std::filesystem::path& file, int width, int height,
                             const std::vector<unsigned char>& rgba, std::string& error) {
  // GL's rows run bottom to top; a PNG's top to bottom. Keep RGB: the alpha of a frame means nothing.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    // With a height of 4, output row 0 comes from GL row 3 and output row 3 from GL row 0.
    const unsigned char* src = rgba.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4;
    unsigned char* dst = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    for (int x = 0; x < width; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  // The side file sits in the same folder as the final one, so the rename stays within one file
  // system.
  std::filesystem::path partial = file;
  partial += ".partial";
  if (!stbi_write_png(partial.c_str(), width, height, 3, rgb.data(), width * 3)) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    error = "cannot write " + partial.string();
    return false;
  }
  // The picture is the player's: readable by its owner only, set before it takes its name.
  std::error_code ec;
  std::filesystem::permissions(partial, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ec);
  std::filesystem::rename(partial, file, ec);
  // A failed rename must not leave the side file behind.
  if (ec) {
    std::filesystem::remove(partial, ec);
    error = "cannot put the capture in place as " + file.string();
    return false;
  }
  return true;
}

}  // namespace app
