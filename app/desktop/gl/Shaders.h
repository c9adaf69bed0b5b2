#pragma once
// The renderer's shader programs and their uniform locations. Every shader is written once,
// without a version line: the GLSL header (version, precision) is prepended when it is
// compiled, in one place, so another profile of OpenGL changes only that header.

#include <string>

#include "app/desktop/Gl.h"

namespace hf::app {

/// Mesh shader variants, by what a draw needs (a bit each).
inline constexpr int kLitVariant = 1, kShadowedVariant = 2, kTexturedVariant = 4, kMeshVariants = 8;

struct MeshProgram {
  GLuint id = 0;
  GLint viewProj = -1, model = -1, normalMat = -1, uvST = -1, color = -1, tex = -1, lightDir = -1, lightColor = -1,
        sky = -1, ground = -1, eye = -1, gloss = -1, shadowMap = -1, shadowMat = -1, shadowTexel = -1,
        shadowStrength = -1;
};

/// Textured triangles in screen pixels or, with a view-projection, in world units.
struct QuadProgram {
  GLuint id = 0;
  GLint screen = -1, color = -1, tex = -1, viewProj = -1, useViewProj = -1;
};

/// Flat drawing variants: images, text (the colour through the texture's alpha), plain colour.
inline constexpr int kQuadImage = 0, kQuadText = 1, kQuadPlain = 2, kQuadVariants = 3;

/// Depth only, for the shadow map.
struct DepthProgram {
  GLuint id = 0;
  GLint viewProj = -1, model = -1;
};

/// The 3D view onto the screen with its stair-stepped edges smoothed (in place of multisampling),
/// scaled up on the way when smaller; draws one triangle over the target, from vertex ids alone.
struct SmoothEdgesProgram {
  GLuint id = 0;
  GLint image = -1;
};

class Shaders {
 public:
  Shaders() = default;
  ~Shaders();
  Shaders(const Shaders&) = delete;
  Shaders& operator=(const Shaders&) = delete;

  /// Builds every program (needs a current context); false with `error` set (the driver's log).
  bool Build(std::string& error);

  /// Indexed by variant bits; a shadowed variant that is not lit is never built (id 0).
  MeshProgram mesh[kMeshVariants];
  QuadProgram quad[kQuadVariants];
  DepthProgram depth;
  SmoothEdgesProgram smoothEdges[2];  ///< a view of the screen's size, a smaller one
};

/// Compiles and links a program from shader bodies, each given the GLSL header and then
/// `defines`; 0 with `error` set (the driver's log) on failure.
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, const std::string& defines, std::string& error);

}  // namespace hf::app
