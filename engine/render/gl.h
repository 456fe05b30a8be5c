#pragma once
// GL for the renderer's own files only: OpenGL ES 3.0, the subset WebGL 2 also offers.
#include <GLES3/gl3.h>
