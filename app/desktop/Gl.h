#pragma once
// OpenGL 3.3 core, called directly: Mesa's libGL exports every entry point. In the
// browser, OpenGL ES 3.0 (WebGL2): the same calls, but for the few that ES spells
// differently or lacks, which have a second form where they are used (HF_GL_ES).

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <webgl/webgl2.h>  // glGetBufferSubData: WebGL2 has it, ES 3.0 does not
#define HF_GL_ES 1
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#define HF_GL_ES 0
#endif

namespace hf::app {

/// glClearDepth, which ES names glClearDepthf.
inline void ClearDepth(float depth) {
#if HF_GL_ES
  glClearDepthf(depth);
#else
  glClearDepth(depth);
#endif
}

}  // namespace hf::app
