#pragma once
// ShaderProgram: a linked vertex + fragment shader pair. Sources are written without a #version
// line; the preamble of Gl.h is put in front, so the same text compiles on GL 3.3 core and ES 3.0.

#include <string>
#include <unordered_map>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/render/Gl.h"

namespace app {

/// A compiled and linked program with cached uniform locations. Needs a current GL context for
/// its whole life; not copyable.
class ShaderProgram {
 public:
  /// Compiles and links; throws std::runtime_error with the compiler's log naming `name`.
  ShaderProgram(const std::string& name, const char* vertexBody, const char* fragmentBody);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void use() const { glUseProgram(program_); }
  /// Location of a uniform (-1 when the compiler dropped it; setting -1 is a no-op in GL).
  GLint uniform(const char* name);
  void set(const char* name, int v) { glUniform1i(uniform(name), v); }
  void set(const char* name, float v) { glUniform1f(uniform(name), v); }
  void set(const char* name, const glm::vec2& v) { glUniform2f(uniform(name), v.x, v.y); }
  void set(const char* name, const glm::vec3& v) { glUniform3f(uniform(name), v.x, v.y, v.z); }
  void set(const char* name, const glm::vec4& v) { glUniform4f(uniform(name), v.x, v.y, v.z, v.w); }
  void set(const char* name, const glm::mat4& m);

 private:
  GLuint program_ = 0;
  std::string name_;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace app
