/*
 * Builds a GL program from two shader bodies and hands out its uniform locations. The constructor
 * compiles the vertex stage, then the fragment stage, links them, and throws with the GL log if a
 * step fails. Later calls find locations through a cache, and the matrix setter writes to the
 * program currently in use, so use() has to come first.
 */
#include "app/render/ShaderProgram.h"

#include <stdexcept>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace app {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing zero and is 0 when there is no log; the single zeroed
  // byte kept then gives an empty string.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GLuint compile(const std::string& name, GLenum stage, const char* body) {
  const GLuint shader = glCreateShader(stage);
  const char* parts[2] = {gl::shaderPreamble(), body};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log has to be read before the shader is deleted.
    const std::string log = infoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error("shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             ") does not compile: " + log);
  }
  return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& name, const char* vertexBody, const char* fragmentBody)
    : name_(name) {
  const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexBody);
  GLuint fs = 0;
  try {
    fs = compile(name, GL_FRAGMENT_SHADER, fragmentBody);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the vertex shader is released by
    // hand.
    glDeleteShader(vs);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    const std::string log = infoLog(program_, true);
    glDeleteProgram(program_);
    throw std::runtime_error("shader '" + name + "' does not link: " + log);
  }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

GLint ShaderProgram::uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint loc = glGetUniformLocation(program_, name);
  // A -1 is cached too, so a missing name is asked of GL only once.
  uniforms_.emplace(name, loc);
  return loc;
}

void ShaderProgram::set(const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace app
