/*
 * Drains OpenGL's queued error flags into one comma-separated hex string.
 */
#include "app/render/Gl.h"

#include <cstdio>

namespace app::gl {

std::string takeErrors() {
  std::string out;
  // The limit of 16 reads ends the loop even if glGetError never returns GL_NO_ERROR.
  for (int i = 0; i < 16; ++i) {
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04x", e);
    if (!out.empty()) out += ", ";
    out += buf;
  }
  return out;
}

}  // namespace app::gl
