#pragma once
// OpenGL 3.3 core, called directly: Mesa's libGL exports every entry point.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
