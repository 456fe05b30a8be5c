#pragma once
// Compiling and linking the renderer's GLSL ES 3.00 programs, with the driver's log in the error
// when one fails.
#include <string>

#include "engine/render/gl.h"

namespace engine::render {

// 0 with a one-line error naming the program and the stage, and the driver's log.
GLuint CompileProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string* error);

// The same in two steps, for a driver that compiles in the background
// (KHR_parallel_shader_compile): StartProgram hands the sources over and returns at once; asking
// how it went (FinishProgram) waits for the driver only if it is not done yet.
struct ProgramBuild {
  std::string name;
  GLuint program = 0, vertex = 0, fragment = 0;
  bool started() const { return program != 0; }
};
ProgramBuild StartProgram(const std::string& name, const char* vertexSource,
                          const char* fragmentSource);
// Whether FinishProgram would return without waiting (always, without the extension).
bool ProgramDone(const ProgramBuild& build, bool parallelCompile);
// As CompileProgram's result; the build is spent either way.
GLuint FinishProgram(ProgramBuild& build, std::string* error);
// Gives up a build not finished (its context is gone or the renderer is).
void DropProgram(ProgramBuild& build, bool contextAlive);

}  // namespace engine::render
