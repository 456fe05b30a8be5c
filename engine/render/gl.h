#pragma once
// GL for the renderer's own files only: OpenGL ES 3.0, the subset WebGL 2 also offers.
#include <GLES3/gl3.h>

// KHR_parallel_shader_compile's query (the browser's WebGL 2 offers it): whether the driver is
// done with a program, without waiting for it.
#ifndef GL_COMPLETION_STATUS_KHR
#define GL_COMPLETION_STATUS_KHR 0x91B1
#endif
