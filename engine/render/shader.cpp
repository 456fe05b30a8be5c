/*
 * Builds GL programs in two steps, so that a driver able to compile in the background can work in
 * between. StartProgram hands over both stages and the link without asking for a result,
 * ProgramDone polls, and FinishProgram collects the program or a one-line error and empties the
 * build. DropProgram gives up a build that is not wanted any more, and CompileProgram runs both
 * steps back to back.
 */
#include "engine/render/shader.h"

#include <vector>

namespace engine::render {

namespace {

// Drivers write multi-line logs; the user gets one line.
std::string OneLine(std::string log) {
  // Trailing line ends go first, or they would become separators with nothing after them:
  // "a\r\nb\n" gives "a | b".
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
  // The reported length counts the closing zero. At least one zeroed byte is kept, so an empty log
  // still reads as a valid string.
  std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return OneLine(log.data());
}

// The stage's compile status, with the error naming it when it failed.
bool StageCompiled(GLuint shader, GLenum stage, const std::string& name, std::string* error) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  if (error)
    *error = "shader \"" + name + "\" (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
             ") failed to compile: " + ShaderLog(shader);
  return false;
}

// The compile status is not read here, because asking for it makes the driver finish first and
// would undo the background work.
GLuint Stage(GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

}  // namespace

GLuint CompileProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string* error) {
  ProgramBuild build = StartProgram(name, vertexSource, fragmentSource);
  return FinishProgram(build, error);
}

ProgramBuild StartProgram(const std::string& name, const char* vertexSource,
                          const char* fragmentSource) {
  ProgramBuild b;
  b.name = name;
  b.vertex = Stage(GL_VERTEX_SHADER, vertexSource);
  b.fragment = Stage(GL_FRAGMENT_SHADER, fragmentSource);
  b.program = glCreateProgram();
  glAttachShader(b.program, b.vertex);
  glAttachShader(b.program, b.fragment);
  // Linking stages that did not compile only fails the link: FinishProgram reports the stage.
  glLinkProgram(b.program);
  return b;
}

bool ProgramDone(const ProgramBuild& build, bool parallelCompile) {
  // Without the extension the query below is not a valid one, so the build counts as done and
  // FinishProgram does the waiting.
  if (!build.started() || !parallelCompile) return true;
  GLint done = GL_TRUE;
  glGetProgramiv(build.program, GL_COMPLETION_STATUS_KHR, &done);
  return done == GL_TRUE;
}

GLuint FinishProgram(ProgramBuild& b, std::string* error) {
  if (!b.started()) {
    if (error) *error = "shader \"" + b.name + "\" was never compiled";
    return 0;
  }
  // The fragment stage is asked only when the vertex stage compiled, so the error keeps the first
  // failure.
  const bool compiled = StageCompiled(b.vertex, GL_VERTEX_SHADER, b.name, error) &&
                        StageCompiled(b.fragment, GL_FRAGMENT_SHADER, b.name, error);
  // A shader still attached is only marked for deletion; GL frees it once its program is deleted.
  glDeleteShader(b.vertex);
  glDeleteShader(b.fragment);
  GLuint program = b.program;
  // The build is emptied on success and failure alike, after the program's id was copied out. The
  // name stays, since the link error below still uses it.
  b = ProgramBuild{b.name};
  if (!compiled) {
    glDeleteProgram(program);
    return 0;
  }
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = "shader \"" + b.name + "\" failed to link: " + OneLine(log.data());
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// With the context gone its ids mean nothing, so they are forgotten without a GL call.
void DropProgram(ProgramBuild& b, bool contextAlive) {
  if (b.started() && contextAlive) {
    glDeleteShader(b.vertex);
    glDeleteShader(b.fragment);
    glDeleteProgram(b.program);
  }
  b = ProgramBuild{b.name};
}

}  // namespace engine::render
