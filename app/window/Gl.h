#pragma once
// The one door to OpenGL for the window's renderer. Everything drawn uses the subset shared by
// OpenGL 3.3 core and OpenGL ES 3.0 / WebGL2, so the same code and shaders serve the desktop,
// phones and the browser; only this header and the shaders' first lines differ between them.

#if defined(CROSSTOWN_GLES)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace app::gl {

/// The first lines of every shader: the language version and, on ES, the default precisions.
inline const char* shaderPreamble() {
#if defined(CROSSTOWN_GLES)
  return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
  return "#version 330 core\n";
#endif
}

/// Reads and clears the GL error flags; "" when there was none, else a list like "0x0502".
std::string takeErrors();

}  // namespace app::gl
