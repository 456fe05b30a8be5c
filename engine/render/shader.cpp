/*
 * Turns a vertex and a fragment source into a linked GL program, or into 0 and a one-line error.
 * Both sources go through CompileStage before linking, and the caller owns the program that comes
 * back. Each failing path deletes the GL objects made so far. The error pointer may be null, and
 * the string is left untouched on success.
 */
#include "engine/render/shader.h"

#include <vector>

namespace engine::render {

namespace {

// Drivers write multi-line logs; the user gets one line.
std::string OneLine(std::string log) {
  // Trailing line ends go first, or they would leave a dangling separator: "a\nb\n" becomes "a |
  // b".
  while (!log.empty() && (log.back() == '\n' || log.back() == '\r' || log.back() == ' '))
    log.pop_back();
  std::string out;
  for (char c : log) {
    if (c == '\r') continue;
    if (c == '\n')
      out += " | ";
    else
      out += c;
  }
  return out.empty() ? "no log" : out;
}

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL's length includes the closing zero and is 0 when there is no log; one byte at least keeps
  // the buffer a valid empty string, which OneLine turns into "no log".
  std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return OneLine(log.data());
}

GLuint CompileStage(GLenum stage, const char* source, const std::string& name, std::string* error) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error)
      *error = "shader \"" + name + "\" (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               ") failed to compile: " + ShaderLog(shader);
    // The log belongs to the shader object, so it has been read before this delete.
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint CompileProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string* error) {
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, name, error);
  if (!vs) return 0;
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A deleted shader that is still attached lives on until its program goes, so both can be
  // dropped here, before the link status is known, and neither outcome leaks them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = "shader \"" + name + "\" failed to link: " + OneLine(log.data());
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace engine::render
