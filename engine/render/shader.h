#pragma once
// Compiling and linking the renderer's GLSL ES 3.00 programs, with the driver's log in the error
// when one fails.
#include <string>

#include "engine/render/gl.h"

namespace engine::render {

// 0 with a one-line error naming the program and the stage, and the driver's log.
GLuint CompileProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string* error);

}  // namespace engine::render
