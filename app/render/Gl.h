#pragma once
// The one door to OpenGL for the renderer of the desktop and the browser. Everything drawn uses
// the subset shared by OpenGL 3.3 core and OpenGL ES 3.0 / WebGL2, so the same code and shaders
// serve the desktop, phones and the browser; only this header and the shaders' first lines
// differ between them.

#if defined(CROSSTOWN_GLES)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstddef>
#include <cstdint>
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

/// A byte offset into the bound buffer, in the pointer form the attribute calls take.
inline const void* bufferOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

/// Points float attribute `location` (`components` wide) at `offset` bytes into each `stride`
/// of the bound array buffer; `divisor` 1 makes it advance once per instance.
inline void floatAttribute(GLuint location, GLint components, std::size_t stride, std::size_t offset,
                           GLuint divisor = 0) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), bufferOffset(offset));
  glVertexAttribDivisor(location, divisor);
}

/// Replaces the whole content of array buffer `buffer` (and leaves it bound). The data goes into
/// fresh storage, so draws still queued on the old content need not finish first.
inline void streamTo(GLuint buffer, const void* data, std::size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

/// Reads and clears the GL error flags; "" when there was none, else a list like "0x0502".
std::string takeErrors();

}  // namespace app::gl
