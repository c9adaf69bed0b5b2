#pragma once
// OpenGL 3.3 core, called directly: Mesa's libGL exports every entry point.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

namespace hf::app {

/// Compiles and links a program; 0 with `error` set (the driver's log) on failure.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace hf::app
