/*
 * Draws frames with OpenGL into an off-screen image of the logical screen, which PresentTo then
 * scales onto the window. Setup must succeed before Render is called. Render draws the shadow map,
 * then what the cameras see, resolves or enlarges the 3D view, and lays the screen UI and the
 * advertising overlay on top at full size. Meshes, textures and render targets are uploaded on
 * first use into caches keyed by address, and Sweep frees those whose owner has died. The steps
 * share OpenGL's global state, so a helper must restore what later steps rely on.
 */
#include "app/desktop/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "app/desktop/AdOverlay.h"
#include "app/desktop/TextCache.h"
#include "engine/ads/AdNetwork.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/paint/PaintSurface.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/render/Light.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiSystem.h"

namespace hf::app {

namespace {

// The mesh shaders come in variants (LIT, SHADOWED, TEXTURED defined or not): a software
// rasteriser pays for every instruction of a branch not taken, so what a draw does not
// need is left out of its program altogether.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec4 uUvST;
uniform mat4 uShadowMat;
uniform float uShadowTexel;
uniform vec3 uLightDir;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out vec3 vShadow;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  gl_Position = uViewProj * world;
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uUvST.xy + uUvST.zw;
  vWorld = world.xyz;
#ifdef SHADOWED
  // Looked up a little off the surface, more where the light grazes it: no acne on
  // slopes, and too little to lift a shadow off the foot that casts it.
  vec3 n = normalize(vNormal);
  float grazing = 1.0 - clamp(dot(n, -uLightDir), 0.0, 1.0);
  vShadow = (uShadowMat * vec4(world.xyz + n * uShadowTexel * (0.6 + 1.6 * grazing), 1.0)).xyz;
#else
  vShadow = vec3(0.0);
#endif
}
)";

// Shades in linear light and encodes to sRGB as the last step. A normal pointing up takes uSky,
// one pointing down uGround, one level an even mix. Shadow dims the light's own share and the
// highlight but not the ambient: `lit` runs from 0 to 2, so at strength 0.6 a fully hidden point
// has seen = 0.4. The highlight is added after the surface colour is applied, so a dark surface
// still shows it. Without LIT the colour goes straight to the encoding.
const char* kMeshFs = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec3 vShadow;
uniform vec4 uColor;  // linear
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexelUv;
uniform vec3 uLightDir;
uniform vec3 uLightColor;  // linear, times intensity
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEye;
uniform float uGloss;
out vec4 fragColor;
// The sRGB curve in forms a software rasteriser runs fast (no pow): a texel decoded and
// encoded again lands within two steps of its byte; a flat colour (decoded exactly on the
// CPU) lands on its byte.
vec3 toLinear(vec3 c) {
  vec3 curve = c * (0.055246674 + c * (0.395176792 + c * (0.892045002 - 0.342468469 * c)));
  return mix(curve, c / 12.92, vec3(lessThan(c, vec3(0.04045))));
}
vec3 toSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
  vec3 curve = clamp(0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c, 0.0, 1.0);
  return mix(curve, c * 12.92, vec3(lessThan(c, vec3(0.0031308))));
}
void main() {
  vec4 c = uColor;
#ifdef TEXTURED
  vec4 t = texture(uTex, vUv);
  c *= vec4(toLinear(t.rgb), t.a);
#endif
#ifdef LIT
  vec3 n = normalize(vNormal);
  vec3 l = -uLightDir;
  float ndl = max(dot(n, l), 0.0);
  float seen = 1.0;
#ifdef SHADOWED
  // Two bilinear comparisons (each over four texels) set diagonally 1.5 texels apart:
  // a soft edge about two texels wide.
  vec2 d = uShadowTexelUv * vec2(0.75, -0.75);
  float lit = texture(uShadowMap, vec3(vShadow.xy - d, vShadow.z)) + texture(uShadowMap, vec3(vShadow.xy + d, vShadow.z));
  seen = 1.0 - uShadowStrength * (1.0 - lit * 0.5);
#endif
  vec3 h = normalize(l + normalize(uEye - vWorld));
  float s = ndl > 0.0 ? max(dot(n, h), 0.0) : 0.0;
  s *= s;
  s *= s;
  s *= s;
  s *= s;
  s *= s;  // a highlight of power 32
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  c.rgb = c.rgb * (ambient + uLightColor * (ndl * seen)) + uLightColor * (seen * uGloss * 0.35 * s);
#endif
  fragColor = vec4(toSrgb(c.rgb), c.a);
}
)";

// Depth only, for the shadow map.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)";

// Writes no colour, as the shadow framebuffer has no colour attachment; the depth written by the
// rasteriser is the whole result.
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// Screen pixels (origin bottom left) of the current target, or world units seen by a camera.
const char* kQuadVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
uniform mat4 uViewProj;
uniform int uUseViewProj;
out vec2 vUv;
void main() {
  if (uUseViewProj == 1) gl_Position = uViewProj * vec4(aPos, 1.0);
  else gl_Position = vec4(aPos.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
}
)";

// With uAlphaOnly the texture gives coverage and uColor the colour, as text needs: alpha 0.5 over
// coverage 0.5 gives 0.25. Otherwise texel and colour are multiplied as stored, with none of the
// mesh shader's conversion to linear light.
const char* kQuadFs = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUv);
  fragColor = uAlphaOnly == 1 ? vec4(uColor.rgb, uColor.a * t.a) : uColor * t;
}
)";

// Keeps normals at right angles to a surface under uneven scaling: a model stretched to twice its
// width halves the x part of its normals. The lengths are not kept, so the shaders normalise.
// Reading `inv` with its indices swapped does the transpose.
void NormalMatrix(const Matrix4& model, float out[9]) {
  Matrix4 inv = model.Inverse();
  // Inverse transpose of the upper 3x3, column-major.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.m[r][c];
}

// Null `pixels` reserves storage with undefined contents, which suits a texture about to be drawn
// into. There are no mipmaps, so the minifying filter must not ask for them, or the texture would
// be incomplete. The new texture stays bound.
GLuint MakeColorTexture(int w, int h, const void* pixels, bool smooth) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// Maps clip space (-1..1) onto texture coordinates and depth (0..1).
Matrix4 ClipToTexture() {
  // Halves and then shifts by a half: -1 becomes 0, 0 becomes 0.5 and 1 becomes 1. The shift sits
  // in the fourth column, m[3].
  Matrix4 b;
  for (int i = 0; i < 3; ++i) {
    b.m[i][i] = 0.5f;
    b.m[3][i] = 0.5f;
  }
  return b;
}

// Unset or empty gives the fallback silently. Anything else must be a number to its last
// character: "4x", "-1" and "20000" are logged and replaced by the fallback, as is a number too
// long for strtol, which returns its limit.
int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  long n = std::strtol(v, &end, 10);
  if (*end || n < 0 || n > 16384) {
    Log::Error(std::string(name) + "=" + v + ": expected a whole number from 0 to 16384; using " +
               std::to_string(fallback));
    return fallback;
  }
  return static_cast<int>(n);
}

}  // namespace

// A render scale that EnvInt accepts is still held to 25 to 100 percent, so 10 becomes 25.
RenderSettings RenderSettings::FromEnvironment() {
  RenderSettings s;
  s.samples = EnvInt("HOMEFIX_MSAA", s.samples);
  s.shadowMapSize = EnvInt("HOMEFIX_SHADOW_MAP", s.shadowMapSize);
  s.renderScale = std::clamp(EnvInt("HOMEFIX_RENDER_SCALE", s.renderScale), 25, 100);
  return s;
}

// Tells whether the user set a value at all, so a caller can tell a choice from a default. Text
// that EnvInt refuses counts as chosen too.
bool RenderSettings::ScaleChosen() {
  const char* v = std::getenv("HOMEFIX_RENDER_SCALE");
  return v && *v;
}

bool RenderSettings::SamplesChosen() {
  const char* v = std::getenv("HOMEFIX_MSAA");
  return v && *v;
}

// Rebuilds the 3D view at a share of the logical screen, while the UI keeps full size: 50 percent
// of 1080x1920 is 540x960. At 100 percent, or when the smaller framebuffer cannot be made,
// viewFbo_ stays 0 and Render draws the view at full size. The multisampled buffers come last
// because they take their size from viewWidth_ and viewHeight_.
void GlRenderer::SetRenderScale(int percent) {
  percent = std::clamp(percent, 25, 100);
  DropTextured(viewFbo_, viewColor_, viewDepth_);
  viewWidth_ = width_;
  viewHeight_ = height_;
  // Set to full size first, so that a failure below leaves the setting at what is really in use.
  settings_.renderScale = 100;
  if (percent < 100) {
    int w = std::max(1, width_ * percent / 100), h = std::max(1, height_ * percent / 100);
    if (MakeTextured(w, h, viewFbo_, viewColor_, viewDepth_)) {
      viewWidth_ = w;
      viewHeight_ = h;
      settings_.renderScale = percent;
    }
  }
  // The multisampled view follows the view's size.
  DropMultisampled(msFbo_, msColor_, msDepth_);
  // One failure switches multisampling off for what comes later too, since RenderTarget reads the
  // same setting.
  if (settings_.samples && !MakeMultisampled(viewWidth_, viewHeight_, msFbo_, msColor_, msDepth_)) settings_.samples = 0;
}

// Takes the names by reference and sets them to 0. Render reads a zero msFbo_ as "no
// multisampling", and OpenGL ignores the name 0, so dropping twice does no harm.
void GlRenderer::DropMultisampled(GLuint& fbo, GLuint& color, GLuint& depth) {
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(1, &color);
  glDeleteRenderbuffers(1, &depth);
  fbo = color = depth = 0;
}

// As DropMultisampled, but here the colour is a texture, which needs its own delete call.
void GlRenderer::DropTextured(GLuint& fbo, GLuint& color, GLuint& depth) {
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &color);
  glDeleteRenderbuffers(1, &depth);
  fbo = color = depth = 0;
}

// Makes a framebuffer whose colour can be sampled or blitted later. On failure the three names are
// back at 0. It leaves framebuffer 0 bound, unlike MakeMultisampled, so a caller in the middle of
// drawing would have to bind its target again.
bool GlRenderer::MakeTextured(int w, int h, GLuint& fbo, GLuint& color, GLuint& depth) {
  color = MakeColorTexture(w, h, nullptr, true);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) DropTextured(fbo, color, depth);
  return ok;
}

// Works between frames on a running renderer: Render falls back to the plain framebuffers as soon
// as the names are 0. Render textures keep their picture, because the resolved copy lives in
// `color`, which is left alone.
void GlRenderer::StopMultisampling() {
  settings_.samples = 0;
  DropMultisampled(msFbo_, msColor_, msDepth_);
  for (auto& [k, t] : targets_) DropMultisampled(t.msFbo, t.msColor, t.msDepth);
}

// Reports failure through error_ instead of throwing. The general text stands in only when Setup
// left none; a program that fails to build leaves its own message there.
GlRenderer::GlRenderer(int width, int height, RenderSettings settings)
    : width_(width), height_(height), settings_(settings) {
  if (!Setup() && error_.empty()) error_ = "the renderer could not start";
}

// The OpenGL context must still be current, as these deletes act on it. The name 0 is ignored, so
// buffers dropped earlier need no test.
GlRenderer::~GlRenderer() {
  text_.reset();
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t.tex);
  for (auto& [k, t] : targets_) {
    DropTextured(t.fbo, t.color, t.depth);
    DropMultisampled(t.msFbo, t.msColor, t.msDepth);
    glDeleteBuffers(1, &t.readBack);
  }
  DropTextured(screenFbo_, screenColor_, screenDepth_);
  DropMultisampled(msFbo_, msColor_, msDepth_);
  DropTextured(viewFbo_, viewColor_, viewDepth_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
  glDeleteProgram(depthProgram_);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &dot_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteBuffers(1, &quadVbo_);
  glDeleteVertexArrays(1, &triVao_);
  glDeleteBuffers(1, &triVbo_);
  for (MeshProgram& p : meshPrograms_) glDeleteProgram(p.id);
  glDeleteProgram(quadProgram_);
}

// The programs and the screen framebuffer are required, and their failure ends Setup.
// Multisampling, the smaller view and shadows are extras: when the driver refuses one, its setting
// is turned off and Setup goes on. The screen comes before the scaled view, which replaces the
// multisampled buffers made for full size.
bool GlRenderer::Setup() {
  for (int key = 0; key < kMeshVariants; ++key) {
    bool lit = key & kLitVariant, shadowed = key & kShadowedVariant, textured = key & kTexturedVariant;
    // Shadows change nothing without light, so this combination gets no program. DrawMeshes must
    // keep to that and set the shadow bit only together with the lit one.
    if (shadowed && !lit) continue;
    std::string defines = "#version 330 core\n";
    if (lit) defines += "#define LIT 1\n";
    if (shadowed) defines += "#define SHADOWED 1\n";
    if (textured) defines += "#define TEXTURED 1\n";
    MeshProgram& p = meshPrograms_[key];
    // The defines go in front because #version has to open the source, and the shared shader text
    // has no such line of its own.
    p.id = BuildProgram((defines + kMeshVs).c_str(), (defines + kMeshFs).c_str(), error_);
    if (!p.id) return false;
    // A uniform that a variant does not use has location -1, and OpenGL ignores values sent there.
    // DrawMeshes can therefore set the same list for any variant.
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProj = at("uViewProj");
    p.model = at("uModel");
    p.normalMat = at("uNormalMat");
    p.uvST = at("uUvST");
    p.color = at("uColor");
    p.tex = at("uTex");
    p.lightDir = at("uLightDir");
    p.lightColor = at("uLightColor");
    p.sky = at("uSky");
    p.ground = at("uGround");
    p.eye = at("uEye");
    p.gloss = at("uGloss");
    p.shadowMap = at("uShadowMap");
    p.shadowMat = at("uShadowMat");
    p.shadowTexel = at("uShadowTexel");
    p.shadowStrength = at("uShadowStrength");
    p.shadowTexelUv = at("uShadowTexelUv");
  }
  quadProgram_ = BuildProgram(kQuadVs, kQuadFs, error_);
  if (!quadProgram_) return false;
  depthProgram_ = BuildProgram(kDepthVs, kDepthFs, error_);
  if (!depthProgram_) return false;
  du_.viewProj = glGetUniformLocation(depthProgram_, "uViewProj");
  du_.model = glGetUniformLocation(depthProgram_, "uModel");
  qu_.screen = glGetUniformLocation(quadProgram_, "uScreen");
  qu_.color = glGetUniformLocation(quadProgram_, "uColor");
  qu_.tex = glGetUniformLocation(quadProgram_, "uTex");
  qu_.alphaOnly = glGetUniformLocation(quadProgram_, "uAlphaOnly");
  qu_.viewProj = glGetUniformLocation(quadProgram_, "uViewProj");
  qu_.useViewProj = glGetUniformLocation(quadProgram_, "uUseViewProj");

  const uint8_t whitePixel[4] = {255, 255, 255, 255};
  white_ = MakeColorTexture(1, 1, whitePixel, false);
  // A soft round dot for particles that have no sprite of their own.
  std::vector<uint8_t> dot(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Samples at pixel centres, with the distance running from 0 in the middle to 1 at the edge.
      // The alpha then follows a smooth curve: half way out a = 0.5 gives 0.25 * 2 = 0.5, stored
      // as 128. Corners lie beyond 1 and clamp to clear.
      float dx = (static_cast<float>(x) + 0.5f) / 32 - 1, dy = (static_cast<float>(y) + 0.5f) / 32 - 1;
      float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      uint8_t* p = &dot[static_cast<size_t>(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(255 * a * a * (3 - 2 * a)));
    }
  dot_ = MakeColorTexture(64, 64, dot.data(), true);

  if (!MakeTextured(width_, height_, screenFbo_, screenColor_, screenDepth_)) {
    error_ = "the screen framebuffer (" + std::to_string(width_) + "x" + std::to_string(height_) +
             ") is not supported";
    return false;
  }

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A wish for 8 samples on a driver with 4 gives 4. One sample smooths nothing, so it counts as
  // off.
  settings_.samples = std::min(settings_.samples, static_cast<int>(maxSamples));
  if (settings_.samples < 2) settings_.samples = 0;
  if (settings_.samples && !MakeMultisampled(width_, height_, msFbo_, msColor_, msDepth_)) {
    Log::Info("the driver cannot multisample the screen; drawing without");
    settings_.samples = 0;
  }
  // The view starts at full size, the value that holds when no scaling is asked for.
  // SetRenderScale changes it and remakes the multisampled buffers to match.
  viewWidth_ = width_;
  viewHeight_ = height_;
  if (settings_.renderScale < 100) SetRenderScale(settings_.renderScale);
  if (!SetupShadowMap()) return false;

  // Both vertex arrays get one layout of five floats: position x, y, z, then u, v. The 20 floats
  // reserved hold four such vertices. The layout is recorded in the vertex array, so drawing needs
  // only to bind it.
  for (auto [vao, vbo] : {std::pair{&quadVao_, &quadVbo_}, std::pair{&triVao_, &triVbo_}}) {
    glGenVertexArrays(1, vao);
    glGenBuffers(1, vbo);
    glBindVertexArray(*vao);
    glBindBuffer(GL_ARRAY_BUFFER, *vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 20, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(float) * 5, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 5, reinterpret_cast<void*>(sizeof(float) * 3));
  }
  // Counted in vertices, and must match the storage reserved above, since DrawTriangles2D writes
  // without asking the driver.
  triCapacity_ = 4;
  glBindVertexArray(0);

  text_ = std::make_unique<TextCache>();
  ui_ = std::make_unique<UiDrawList>();
  return true;
}

// Needs settings_.samples above 0, which the callers test first. The result cannot be sampled as a
// texture: it must pass through Resolve. The framebuffer bound before is bound again, because
// RenderTarget calls this while it is setting up another one.
bool GlRenderer::MakeMultisampled(int w, int h, GLuint& fbo, GLuint& color, GLuint& depth) {
  const GLsizei n = settings_.samples;
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, w, h);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  // No stencil: nothing uses it, and a software rasteriser would still carry it per sample.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH_COMPONENT24, w, h);
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!ok) DropMultisampled(fbo, color, depth);
  return ok;
}

// Returns true even when the driver refuses the framebuffer, as shadows are optional;
// shadowMapSize of 0 is what tells the rest to go without.
bool GlRenderer::SetupShadowMap() {
  // Even without shadows the lit shader's shadow sampler needs a depth texture behind it.
  int size = settings_.shadowMapSize > 0 ? settings_.shadowMapSize : 1;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  size = std::min(size, static_cast<int>(maxSize));
  if (settings_.shadowMapSize > 0) settings_.shadowMapSize = size;
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Outside the map is in the light.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float border[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  // With comparison on, a lookup returns 1 where the tested depth is at or before the stored one,
  // and the linear filter averages four such answers. The sampler2DShadow in the mesh shader
  // depends on this mode.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // There is no colour attachment, so drawing and reading colour are switched off for this
  // framebuffer before it is checked.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Cleared to the farthest depth, so a lookup made before any caster is drawn finds light.
  if (ok) {
    glClearDepth(1);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok && settings_.shadowMapSize > 0) {
    Log::Info("the driver cannot draw a shadow map; drawing without shadows");
    settings_.shadowMapSize = 0;
  }
  return true;
}

// ------------------------------------------------------------------ GPU copies

GLuint GlRenderer::MeshVao(const std::shared_ptr<const Mesh>& mesh, GLsizei& count) {
  const GpuMesh& g = Upload(mesh);
  count = g.count;
  return g.vao;
}

// Sends a mesh to the GPU once and again when its version changes. The entry holds no ownership,
// so caching does not keep a mesh alive; a dead owner means the address now belongs to another
// mesh, and the old GPU names are refilled. The version must therefore change with the data, or
// the old shape stays on screen.
const GlRenderer::GpuMesh& GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
  GpuMesh& g = meshes_[mesh.get()];
  bool stale = g.owner.expired();  // a new mesh may reuse a freed one's address
  if (g.vao && !stale && g.version == mesh->version) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  g.owner = mesh;
  g.version = mesh->version;
  size_t n = mesh->positions.size();
  // Eight floats a vertex: position in 0 to 2, normal in 3 to 5, texture coordinates in 6 and 7.
  // The attribute offsets below must agree.
  std::vector<float> v(n * 8);
  for (size_t i = 0; i < n; ++i) {
    Vector3 p = mesh->positions[i];
    // Short lists are filled out: a vertex without a normal points up, one without texture
    // coordinates takes the default Vector2.
    Vector3 nm = i < mesh->normals.size() ? mesh->normals[i] : Vector3{0, 1, 0};
    Vector2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vector2{};
    float* d = &v[i * 8];
    d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = nm.x, d[4] = nm.y, d[5] = nm.z, d[6] = uv.x, d[7] = uv.y;
  }
  // Indices past the vertices would read outside the buffer; such triangles are dropped.
  std::vector<uint32_t> idx;
  // Whole triangles are taken three indices at a time, so seven indices give two triangles and the
  // last is left out.
  idx.reserve(mesh->indices.size());
  for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
    if (mesh->indices[i] < n && mesh->indices[i + 1] < n && mesh->indices[i + 2] < n)
      idx.insert(idx.end(), mesh->indices.begin() + static_cast<long>(i),
                 mesh->indices.begin() + static_cast<long>(i) + 3);
  // The vertex array is bound before the index buffer because it records that binding; the draw
  // calls later bind the vertex array alone. Unbinding it at the end keeps other code from
  // changing the record.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_DYNAMIC_DRAW);
  const GLsizei stride = sizeof(float) * 8;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 3));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 6));
  glBindVertexArray(0);
  // Counts the indices kept, which can be 0; the callers skip such a mesh.
  g.count = static_cast<GLsizei>(idx.size());
  mesh->Bounds(g.lo, g.hi);
  return g;
}

// White stands for "no texture": it leaves a colour unchanged when multiplied, and DrawMeshes
// compares with white_ to choose the cheaper untextured program. A texture whose pixel list is
// shorter than width * height * 4 gets it too, since the upload would read past the end. Uploading
// changes the texture bound to the active unit.
GLuint GlRenderer::TextureId(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return white_;
  // A render texture is what its camera drew, already on the GPU.
  if (auto rt = std::dynamic_pointer_cast<const RenderTexture>(texture)) return RenderTarget(rt).color;
  if (texture->width <= 0 || texture->height <= 0 ||
      texture->pixels.size() < static_cast<size_t>(texture->width) * texture->height * 4)
    return white_;
  GpuTexture& g = textures_[texture.get()];
  bool stale = g.owner.expired();
  if (g.tex && !stale && g.version == texture->version) return g.tex;
  if (!g.tex) glGenTextures(1, &g.tex);
  g.owner = texture;
  g.version = texture->version;
  glBindTexture(GL_TEXTURE_2D, g.tex);
  // The driver is told that rows are packed with no padding between them.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Our rows run bottom up, as OpenGL's do.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels.data());
  bool point = texture->filter == TextureFilter::Point;
  // The smooth filter reads mipmaps when a texture is drawn small, so they are rebuilt with each
  // upload. The point filter uses the full-size image alone.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  GLint wrap = texture->wrap == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return g.tex;
}

// Finds or builds the framebuffer behind a render texture, and rebuilds it when the size changes
// or the address has passed to another texture. The names are kept across a rebuild; only the
// storage is replaced. Sizes below 1 are raised to 1, as an empty framebuffer would not be
// complete.
GlRenderer::GpuTarget& GlRenderer::RenderTarget(const std::shared_ptr<const RenderTexture>& rt) {
  GpuTarget& g = targets_[rt.get()];
  int w = std::max(1, rt->width), h = std::max(1, rt->height);
  if (g.fbo && !g.owner.expired() && g.width == w && g.height == h) return g;
  if (!g.fbo) {
    glGenFramebuffers(1, &g.fbo);
    glGenTextures(1, &g.color);
    glGenRenderbuffers(1, &g.depth);
  }
  g.owner = rt;
  g.width = w;
  g.height = h;
  glBindTexture(GL_TEXTURE_2D, g.color);
  // Starts as the texture's own pixels (cleared) until its camera draws.
  const void* init = rt->pixels.size() >= static_cast<size_t>(w) * h * 4 ? rt->pixels.data() : nullptr;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, init);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  // This can run in the middle of a camera's drawing, when TextureId meets a render texture, so
  // the framebuffer in use is noted here and bound again at the end. The colour mask is saved for
  // the same reason, and opened because a clear obeys it.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  // A texture shown before its camera first draws is clear, never what the memory held.
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (!init) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The old multisampled buffers may have another size, and a resolve needs both sides equal, so
  // they are made anew.
  if (g.msFbo) DropMultisampled(g.msFbo, g.msColor, g.msDepth);
  if (settings_.samples && MakeMultisampled(w, h, g.msFbo, g.msColor, g.msDepth)) {
    glBindFramebuffer(GL_FRAMEBUFFER, g.msFbo);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return g;
}

// Copies the pixels that StartReadBack asked for into the texture's own list and marks it changed.
// It must run before the next StartReadBack, which fills the same buffer. If the mapping fails,
// the texture keeps the pixels it had and this result is skipped.
void GlRenderer::TakeReadBack(RenderTexture& rt, GpuTarget& t) {
  if (!t.readPending) return;
  t.readPending = false;
  if (t.readWidth != rt.width || t.readHeight != rt.height) return;  // resized since
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(t.readWidth) * t.readHeight * 4;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, t.readBack);
  if (const void* p = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, bytes, GL_MAP_READ_BIT)) {
    rt.pixels.assign(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + bytes);
    rt.MarkChanged();
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

// Asks for a copy of what was drawn without waiting for it. While a pack buffer is bound, the last
// argument of glReadPixels is an offset into that buffer, so null means its start. The storage is
// renewed only when the size changes, and the size is noted so that TakeReadBack can spot a later
// resize.
void GlRenderer::StartReadBack(GpuTarget& t) {
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(t.width) * t.height * 4;
  if (!t.readBack) glGenBuffers(1, &t.readBack);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, t.readBack);
  if (t.readWidth != t.width || t.readHeight != t.height)
    glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Left bound, this buffer would make ReadScreen's glReadPixels take its memory address for an
  // offset.
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  t.readPending = true;
  t.readWidth = t.width;
  t.readHeight = t.height;
}

// Frees GPU copies whose owner has died; the cache cannot know the moment, so Render looks every
// 120 frames. `erase` returns the next entry, which is why the loops step forward only when
// nothing was removed.
void GlRenderer::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ebo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.tex);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.owner.expired()) {
      DropTextured(it->second.fbo, it->second.color, it->second.depth);
      DropMultisampled(it->second.msFbo, it->second.msColor, it->second.msDepth);
      glDeleteBuffers(1, &it->second.readBack);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

// ------------------------------------------------------------------ the frame

void GlRenderer::Render() {
  // The 3D view goes into the multisampled screen when there is one, resolved before the UI;
  // a smaller view is scaled up onto the screen before the UI too.
  GLuint base = viewFbo_ ? viewFbo_ : screenFbo_;
  // Up to three framebuffers form a chain: multisampled, then the scaled view, then the screen.
  // With 50 percent and multisampling on, a 1080x1920 screen is drawn at 540x960, resolved at that
  // size, then enlarged. Either link drops out when its name is 0.
  GLuint view = msFbo_ ? msFbo_ : base;
  const int vw = viewFbo_ ? viewWidth_ : width_, vh = viewFbo_ ? viewHeight_ : height_;
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1);
  glDepthMask(GL_TRUE);
  // The screen starts black, unless the first camera on it clears it anyway: clearing
  // a multisampled screen twice is a good part of a software rasteriser's frame.
  std::vector<Camera*> cameras = Camera::AllInDrawOrder();
  auto first = std::find_if(cameras.begin(), cameras.end(), [](Camera* c) { return !c->targetTexture; });
  // The test for "no such camera" comes first, as the iterator may not be followed then. A camera
  // that clears depth alone, or nothing, needs this clear.
  if (first == cameras.end() || (*first)->clearFlags != CameraClearFlags::SolidColor) {
    glBindFramebuffer(GL_FRAMEBUFFER, view);
    glViewport(0, 0, vw, vh);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  if (UiSystem* ui = UiSystem::TryGet()) *ui_ = ui->BuildDrawList();
  else *ui_ = {};

  // Drawn once, before any camera, because they all share the one map. DrawShadowMap still sees
  // last frame's shadowReady_ while it runs, and uses it to decide whether the map can be kept.
  shadowReady_ = DrawShadowMap();

  for (Camera* cam : cameras) {
    if (cam->targetTexture) {
      GpuTarget& t = RenderTarget(cam->targetTexture);
      // The texture's own pixels follow what was drawn, one frame late so that the
      // read never waits for the drawing, for code that reads them.
      TakeReadBack(*cam->targetTexture, t);
      // Draws into the multisampled buffer if there is one; the texture shown elsewhere is updated
      // by the resolve that follows, and the read-back takes that resolved picture.
      DrawCamera(*cam, {t.msFbo ? t.msFbo : t.fbo, t.width, t.height});
      if (t.msFbo) Resolve(t.msFbo, t.fbo, t.width, t.height);
      StartReadBack(t);
    } else {
      DrawCamera(*cam, {view, vw, vh});
    }
  }
  // Resolving and enlarging are two blits, because OpenGL does not allow a multisampled source to
  // be scaled in one.
  if (msFbo_) Resolve(msFbo_, base, vw, vh);
  if (viewFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, viewFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screenFbo_);
    glBlitFramebuffer(0, 0, vw, vh, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  glViewport(0, 0, width_, height_);
  // A camera may have left its own target's size here, so the 2D drawing gets the full screen's
  // size again.
  target2D_ = {static_cast<float>(width_), static_cast<float>(height_)};
  DrawScreenUi();
  DrawAdOverlay();

  text_->EndFrame();
  if (++frames_ % 120 == 0) Sweep();
}

// Averages the samples into a plain framebuffer of the same size. Afterwards `to` is bound for
// both reading and drawing.
void GlRenderer::Resolve(GLuint from, GLuint to, int w, int h) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, to);
}

// Returns whether this frame has a usable shadow map. It gathers the casters and their common
// bounds, hashes what shapes the map, and redraws only when the hash differs or last frame had no
// map. Depth is drawn from the light's side, and the matrix, texel size and strength are left in
// members for DrawMeshes.
bool GlRenderer::DrawShadowMap() {
  RenderRegistry* reg = RenderRegistry::Find();
  Light* light = reg ? reg->MainLight() : nullptr;
  if (!settings_.shadowMapSize || !light || !light->shadows || light->shadowStrength <= 0) return false;
  // What some camera draws casts; a layer no camera shows stays out of the light's way.
  int layers = 0;
  for (Camera* cam : reg->Cameras()) layers |= cam->cullingMask;
  struct Caster {
    GLuint vao;
    GLsizei count;
    Matrix4 model;
    float top;  // highest world point
    const Mesh* mesh;
    decltype(Mesh::version) version;  // skinned and painted meshes change in place
  };
  std::vector<Caster> casters;
  Vector3 lo, hi;
  for (MeshRenderer* r : reg->Renderers()) {
    if (!r->IsVisible() || !r->castShadows || !((layers >> r->GetNode()->Layer()) & 1)) continue;
    if (!LookOf(*r->DrawMaterial()).shadowed) continue;
    auto mesh = r->RenderMesh();
    if (!mesh || mesh->indices.empty()) continue;
    const GpuMesh& g = Upload(mesh);
    if (!g.count) continue;
    Matrix4 model = r->LocalToWorld();
    float top = 0;
    // Turns the local box into world space corner by corner, since a rotated box has its extremes
    // at corners not known beforehand. The bits of i choose low or high: 5 is high x, low y, high
    // z. The first corner of the first caster starts the common bounds.
    for (int i = 0; i < 8; ++i) {
      Vector3 p = model.MultiplyPoint({(i & 1) ? g.hi.x : g.lo.x, (i & 2) ? g.hi.y : g.lo.y, (i & 4) ? g.hi.z : g.lo.z});
      if (casters.empty() && i == 0) lo = hi = p;
      top = i == 0 ? p.y : std::max(top, p.y);
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], p[k]);
        hi[k] = std::max(hi[k], p[k]);
      }
    }
    casters.push_back({g.vao, g.count, model, top, mesh.get(), mesh->version});
  }
  if (casters.empty()) return false;
  // A still room keeps last frame's map: redrawing every caster's depth is a good part of a
  // software rasteriser's frame, and at rest nothing that casts moves.
  uint64_t signature = 1469598103934665603ull;
  auto mix = [&signature](const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) signature = (signature ^ b[i]) * 1099511628211ull;
  };
  const Vector3 lightDir = light->Direction();
  mix(&lightDir, sizeof lightDir);
  mix(&settings_.shadowMapSize, sizeof settings_.shadowMapSize);
  // Fields go in one at a time, because the struct may contain padding whose bytes are not
  // defined.
  for (const Caster& c : casters) {
    mix(&c.vao, sizeof c.vao);
    mix(&c.count, sizeof c.count);
    mix(c.model.Data(), sizeof(float) * 16);
    mix(&c.mesh, sizeof c.mesh);
    mix(&c.version, sizeof c.version);
  }
  // Stands before the early return because strength is not part of the signature: it changes how
  // the map is applied, not what is in it.
  shadowStrength_ = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  if (shadowReady_ && signature == shadowSignature_) return true;
  shadowSignature_ = signature;
  // With the light from above, what lies flat at the very bottom (the floor) can shade
  // nothing else; left out of the map it costs nothing, though the map still covers it.
  Vector3 dir = light->Direction();
  // With the lowest corner at height 0 the limit is 0.01: a flat floor is skipped, while a box
  // standing on it is drawn. With level light or light from below the limit is so low that nothing
  // is skipped.
  float floorTop = dir.y < 0 ? lo.y + 0.01f : -1e30f;

  const int size = settings_.shadowMapSize;
  ShadowView v = FitShadowView(dir, lo, hi, size);
  // Takes a world point through the light's view to texture coordinates and depth in one step, so
  // the order matters: the view is applied first, the mapping after it.
  shadowMatrix_ = ClipToTexture() * v.viewProj;
  shadowTexel_ = v.texelWorld;
  shadowStrength_ = std::clamp(light->shadowStrength, 0.0f, 1.0f);

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  glDepthMask(GL_TRUE);
  glClearDepth(1);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Both faces: sheets and open shapes cast too. The slope-scaled offset keeps a surface
  // from shadowing itself where the light grazes it.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(du_.viewProj, 1, GL_FALSE, v.viewProj.Data());
  for (const Caster& c : casters) {
    if (c.top <= floorTop) continue;
    glUniformMatrix4fv(du_.model, 1, GL_FALSE, c.model.Data());
    glBindVertexArray(c.vao);
    glDrawElements(GL_TRIANGLES, c.count, GL_UNSIGNED_INT, nullptr);
  }
  glBindVertexArray(0);
  // Switched off again, or the meshes drawn next would have their depth shifted as well.
  glDisable(GL_POLYGON_OFFSET_FILL);
  return true;
}

// Binds the target first, because the clears act on whatever is bound. The depth mask is opened
// because a depth clear obeys it. Other clear flags leave the picture as it is, so this camera
// draws over the one before. Meshes go first: world UI and particles test against their depth but
// write none.
void GlRenderer::DrawCamera(Camera& camera, const Target& target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, target.width, target.height);
  glDepthMask(GL_TRUE);
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    Color c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags == CameraClearFlags::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  target2D_ = {static_cast<float>(target.width), static_cast<float>(target.height)};
  DrawMeshes(camera);
  DrawWorldUi(camera);
  DrawParticles(camera);
}

// Collects the meshes this camera can see, splits them into opaque and blended, and draws the
// opaque ones first so that glass can blend over what is behind it. The lighting values are worked
// out once per camera, then handed to a program when it is first used.
void GlRenderer::DrawMeshes(Camera& camera) {
  RenderRegistry* reg = RenderRegistry::Find();
  if (!reg) return;
  struct Item {
    MeshRenderer* renderer;
    std::shared_ptr<const Mesh> mesh;
    const Material* material;
    SurfaceLook look;
  };
  std::vector<Item> opaque, blended;
  for (MeshRenderer* r : reg->Renderers()) {
    if (!r->IsVisible()) continue;
    if (!((camera.cullingMask >> r->GetNode()->Layer()) & 1)) continue;
    auto mesh = r->RenderMesh();
    if (!mesh || mesh->indices.empty()) continue;
    const Material* m = r->DrawMaterial().get();
    Item it{r, std::move(mesh), m, LookOf(*m)};
    (it.look.blended ? blended : opaque).push_back(std::move(it));
  }
  // Blended surfaces by the middle of what they draw: a node's origin may sit at its foot or corner.
  std::vector<Vector3> centres;
  centres.reserve(blended.size());
  for (const Item& it : blended) {
    // The bounds come from the uploaded copy, so this loop also brings changed meshes up to date
    // before anything is drawn.
    const GpuMesh& g = Upload(it.mesh);
    centres.push_back(it.renderer->LocalToWorld().MultiplyPoint((g.lo + g.hi) * 0.5f));
  }
  Vector3 eye = camera.GetNode()->Position();
  std::vector<size_t> order = FarToNear(centres, eye);
  // Opaque ones near to far, so hidden surfaces fail the depth test before they are shaded.
  std::vector<Vector3> opaqueCentres;
  opaqueCentres.reserve(opaque.size());
  for (const Item& it : opaque) {
    const GpuMesh& g = Upload(it.mesh);
    opaqueCentres.push_back(it.renderer->LocalToWorld().MultiplyPoint((g.lo + g.hi) * 0.5f));
  }
  std::vector<size_t> opaqueOrder = FarToNear(opaqueCentres, eye);

  Vector3 lightDir{0.3f, -1.0f, 0.4f};
  lightDir = lightDir.Normalized();
  // Without a light, lit looks like unlit.
  Color lightColor{0, 0, 0, 1}, sky{1, 1, 1, 1}, ground{1, 1, 1, 1};
  // Exposure scales both the light and the ambient: intensity 1.5 at exposure 0.8 gives a factor
  // of 1.2 for the light and 0.8 for the ambient. A groundAmbient of 0.5 then lights surfaces
  // facing down half as much as those facing up. Negative factors count as 0.
  if (Light* l = reg->MainLight()) {
    lightDir = l->Direction().Normalized();
    Color c = SrgbToLinear(l->color);
    float e = std::max(0.0f, l->exposure);
    float k = std::max(0.0f, l->intensity) * e;
    lightColor = {c.r * k, c.g * k, c.b * k, 1};
    Color a = SrgbToLinear(l->ambientColor);
    sky = {a.r * e, a.g * e, a.b * e, 1};
    float g = std::clamp(l->groundAmbient, 0.0f, 1.0f);
    ground = {sky.r * g, sky.g * g, sky.b * g, 1};
  }

  Matrix4 vp = camera.ViewProjectionMatrix();
  float texelUv = settings_.shadowMapSize ? 1.0f / static_cast<float>(settings_.shadowMapSize) : 0;
  // Each variant gets this camera's and light's values the first time it is used.
  bool ready[kMeshVariants] = {};
  int current = -1;
  // Switches program only when the variant changes, and sends the camera and light values once per
  // variant. They stay in the program, so coming back to it costs just the switch. The values must
  // be final before the first call.
  auto use = [&](int key) -> const MeshProgram& {
    const MeshProgram& p = meshPrograms_[key];
    if (key == current) return p;
    current = key;
    glUseProgram(p.id);
    if (ready[key]) return p;
    ready[key] = true;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, vp.Data());
    glUniform3f(p.lightDir, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(p.lightColor, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(p.sky, sky.r, sky.g, sky.b);
    glUniform3f(p.ground, ground.r, ground.g, ground.b);
    glUniform3f(p.eye, eye.x, eye.y, eye.z);
    glUniform1i(p.tex, 0);
    glUniform1i(p.shadowMap, 1);
    glUniformMatrix4fv(p.shadowMat, 1, GL_FALSE, shadowMatrix_.Data());
    glUniform1f(p.shadowTexel, shadowTexel_);
    glUniform1f(p.shadowStrength, shadowStrength_);
    glUniform2f(p.shadowTexelUv, texelUv, texelUv);
    return p;
  };
  glActiveTexture(GL_TEXTURE1);
  // Unit 1 holds the shadow map for the whole pass; unit 0 is made active again because the later
  // texture binds go there.
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Triangles that run clockwise on the screen count as front faces, and the others are culled.
  glFrontFace(GL_CW);

  // Draws one item. MeshVao and TextureId may upload and so change what is bound, which is why
  // they are called first and the texture and vertex array are bound just before the draw.
  auto draw = [&](const Item& it) {
    GLsizei count = 0;
    GLuint vao = MeshVao(it.mesh, count);
    if (!count) return;
    const Material& m = *it.material;
    // A paintable surface shows its paint in place of the material's main texture.
    PaintSurface* paint = it.renderer->GetComponent<PaintSurface>();
    GLuint tex = TextureId(paint ? paint->GetTexture() : m.MainTexture());
    // Builds the variant from what this item needs. A lit, textured item gets the shadow bit only
    // when its look takes shadows and a map is ready; an unlit one gets at most the texture bit,
    // which keeps it off the combination that has no program.
    int key = (it.look.lit ? kLitVariant : 0) | (it.look.lit && it.look.shadowed && shadowReady_ ? kShadowedVariant : 0) |
              (tex != white_ ? kTexturedVariant : 0);
    const MeshProgram& p = use(key);
    Matrix4 model = it.renderer->LocalToWorld();
    float nm[9];
    NormalMatrix(model, nm);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, model.Data());
    glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, nm);
    glUniform4f(p.uvST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
    Color c = SrgbToLinear(m.color);
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    // Glass shows the light a little even where the content gave it no gloss.
    float gloss = std::clamp(m.GetFloat("_Glossiness", it.look.blended ? 0.6f : 0.15f), 0.0f, 1.0f);
    glUniform1f(p.gloss, gloss);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
  };

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // FarToNear gives the farthest first, so walking it backwards draws the nearest first.
  for (auto i = opaqueOrder.rbegin(); i != opaqueOrder.rend(); ++i) draw(opaque[*i]);
  glEnable(GL_BLEND);
  // Alpha has factors of its own so that a render texture ends up with true coverage: alpha 0.5
  // drawn over clear gives 0.5, where the colour's factors would give 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces test depth but do not write it, or a pane of glass could hide another drawn
  // after it.
  glDepthMask(GL_FALSE);
  for (size_t i : order) draw(blended[i]);
  // Opened again, because later depth clears would otherwise do nothing.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
}

// Gathers the billboards of the effects this camera shows into one list before sorting, so that
// particles of different effects blend in the right order as well. Each is then drawn as its own
// quad, since neighbours in the sorted list may need different textures.
void GlRenderer::DrawParticles(Camera& camera) {
  ParticleWorld* world = ParticleWorld::Find();
  if (!world || world->Effects().empty()) return;
  Node* eye = camera.GetNode();
  Vector3 right = eye->Right(), up = eye->Up(), at = eye->Position();
  struct Sprite {
    ParticleBillboard b;
    GLuint texture;
    float distance;
  };
  std::vector<Sprite> sprites;
  std::vector<ParticleBillboard> batch;
  for (ParticleEffect* e : world->Effects()) {
    if (!((camera.cullingMask >> e->GetNode()->Layer()) & 1)) continue;
    batch.clear();
    e->CollectBillboards(batch);
    // A square sprite uses plain white even if a texture is set; otherwise the effect's texture is
    // used, or the soft dot when it has none.
    GLuint tex = e->sprite == ParticleSprite::Square ? white_ : e->texture ? TextureId(e->texture) : dot_;
    for (auto& b : batch) sprites.push_back({b, tex, Vector3::Distance(at, b.position)});
  }
  // Far to near, so nearer particles blend over farther ones.
  std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.distance > b.distance; });
  Matrix4 vp = camera.ViewProjectionMatrix();
  // Points at a local matrix, so it must be set back to null before this method returns. While it
  // is set, the 2D helpers take corners as world positions.
  viewProj2D_ = &vp;
  glEnable(GL_DEPTH_TEST);
  for (auto& s : sprites) {
    Quad q{{}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    s.b.Corners(right, up, q.corners);
    DrawQuad2D(q, s.texture, s.b.color);
  }
  viewProj2D_ = nullptr;
}

// ------------------------------------------------------------------ UI

void GlRenderer::DrawWorldUi(Camera& camera) {
  // Items before firstScreenItem live in the world and the rest on the screen. The second bound in
  // the loop guards against an index past the list.
  if (ui_->firstScreenItem == 0) return;
  Matrix4 vp = camera.ViewProjectionMatrix();
  glEnable(GL_DEPTH_TEST);
  for (size_t i = 0; i < ui_->firstScreenItem && i < ui_->items.size(); ++i) {
    const UiDrawItem& item = ui_->items[i];
    // An item without a node has no layer to test and is drawn for any camera.
    if (item.node && !((camera.cullingMask >> item.node->Layer()) & 1)) continue;
    DrawUiItem(item, &vp);
  }
}

void GlRenderer::DrawScreenUi() {
  // Drawn in list order with no depth test, so a later item covers an earlier one.
  for (size_t i = ui_->firstScreenItem; i < ui_->items.size(); ++i) DrawUiItem(ui_->items[i], nullptr);
}

void GlRenderer::DrawUiItem(const UiDrawItem& item, const Matrix4* viewProj) {
  // A non-null matrix puts the item in the world; null means screen pixels. Each way out of this
  // method has to set the member back to null.
  viewProj2D_ = viewProj;
  // Too faint to change a stored colour step, so the item is skipped before any text is made for
  // it.
  if (item.color.a <= 0.001f) {
    viewProj2D_ = nullptr;
    return;
  }
  if (item.kind == UiDrawKind::Image) {
    std::vector<float> v;
    v.reserve(item.vertices.size() * 5);
    // Flattens the vertices to the five floats DrawTriangles2D expects, three vertices to a
    // triangle.
    for (const UiVertex& u : item.vertices)
      v.insert(v.end(), {u.position.x, u.position.y, u.position.z, u.uv.x, u.uv.y});
    DrawTriangles2D(v, TextureId(item.texture), item.color, false);
  } else if (!item.text.empty()) {
    // Lay the text out in pixels of the element, then map that box onto its corners.
    float scale = item.pixelScale > 0 ? item.pixelScale : 1;
    // World-space text is drawn at a resolution of its own, so it stays sharp when near.
    float raster = viewProj ? std::max(1.0f, 64.0f / std::max(item.fontSize, 1.0f)) : scale;
    // In the world, text is rasterised at 64 pixels or more: a font size of 0.5 gives a raster of
    // 128 and so 64 pixels, a size of 100 keeps a raster of 1. The box is enlarged by the same
    // factor, so the text keeps its size in the element.
    float w = item.localSize.x * raster, h = item.localSize.y * raster;
    int size = std::max(1, static_cast<int>(std::lround(item.fontSize * raster)));
    const TextCache::Entry* e =
        text_->Get(item.text, size, item.wrap ? static_cast<int>(std::max(1.0f, w)) : 0, static_cast<int>(item.fontStyle));
    if (e && w > 0 && h > 0) {
      int a = static_cast<int>(item.alignment);
      // Alignment counts through rows of three: 5 gives column 2 and row 1, which is right and
      // middle. Row 0 is the top, and as y runs upwards that is the largest `bottom`.
      int alignH = a % 3, alignV = a / 3;
      float tw = static_cast<float>(e->width), th = static_cast<float>(e->height);
      float left = alignH == 0 ? 0 : alignH == 1 ? (w - tw) * 0.5f : w - tw;
      float bottom = alignV == 0 ? h - th : alignV == 1 ? (h - th) * 0.5f : 0;
      // On the screen, whole pixels keep the glyphs sharp. In the world the position passes
      // through the camera, so rounding would gain nothing.
      if (!viewProj) {
        left = std::round(left);
        bottom = std::round(bottom);
      }
      const auto& c = item.corners;  // bottom left, top left, top right, bottom right
      // Carries a point of the text box to the element by moving from the bottom left corner along
      // its two edges, so turned or slanted elements carry their text with them. The divisions
      // rely on the test above that w and h are positive.
      auto at = [&](float x, float y) { return c[0] + (c[3] - c[0]) * (x / w) + (c[1] - c[0]) * (y / h); };
      Quad q{{at(left, bottom), at(left + tw, bottom), at(left + tw, bottom + th), at(left, bottom + th)},
             {{0, 1}, {1, 1}, {1, 0}, {0, 0}}};  // the text image's rows run top down
      DrawQuad2D(q, e->texture, item.color, true);
    }
  }
  viewProj2D_ = nullptr;
}

void GlRenderer::DrawAdOverlay() {
  // Draws nothing unless an advertisement is showing. The order is what layers the parts:
  // backdrop, card, texts, progress bar and last the close button, since none of this is depth
  // tested.
  AdNetwork* ads = AdNetwork::Find();
  if (!ads) return;
  std::optional<AdShowing> showing = ads->CurrentShowing();
  if (!showing) return;
  // Sizes are given for a short side of 1080 pixels and scaled by u: on a 540x960 screen u is 0.5
  // and a 14 pixel bar becomes 7. Text sizes are held to at least 8 so they do not vanish.
  const float w = static_cast<float>(width_), h = static_cast<float>(height_), u = std::min(w, h) / 1080.0f;
  bool rewarded = showing->kind == AdKind::Rewarded;
  DrawRect2D(0, 0, w, h, {0.05f, 0.06f, 0.09f, 0.97f});
  // The advertisement itself: a card with its kind and unit.
  float cw = w * 0.8f, ch = h * 0.42f, cx = (w - cw) * 0.5f, cy = h * 0.3f;
  Color card = rewarded ? Color{0.93f, 0.62f, 0.16f, 1} : Color{0.20f, 0.52f, 0.86f, 1};
  DrawRect2D(cx, cy, cw, ch, card);
  DrawRect2D(cx, cy + ch - 16 * u, cw, 16 * u, {1, 1, 1, 0.25f});
  int big = std::max(8, static_cast<int>(96 * u)), mid = std::max(8, static_cast<int>(52 * u)),
      small = std::max(8, static_cast<int>(34 * u));
  DrawText2D(rewarded ? "Rewarded video" : "Advertisement", cx, cy + ch * 0.45f, cw, ch * 0.3f, big,
             Color::White(), 1, 1, false);
  DrawText2D(showing->unitId, cx, cy + 20 * u, cw, ch * 0.2f, small, {1, 1, 1, 0.75f}, 1, 1, false);
  // The countdown, then what happens next.
  std::string status;
  if (showing->secondsLeft > 0) {
    // Rounded up, so 4.2 seconds left reads 5 and the number does not reach 0 while time remains.
    int left = static_cast<int>(std::ceil(showing->secondsLeft));
    status = rewarded ? "Reward in " + std::to_string(left) + " s" : "Ends in " + std::to_string(left) + " s";
  } else {
    status = rewarded && showing->rewardEarned ? "Reward earned - close to continue" : "Close to continue";
  }
  DrawText2D(status, 0, cy - 180 * u, w, 120 * u, mid, Color::White(), 1, 1, false);
  if (showing->durationSeconds > 0) {
    // With 7.5 of 30 seconds left the bar is 0.75 full. The test above keeps a zero duration out
    // of the division.
    float share = static_cast<float>(1.0 - showing->secondsLeft / showing->durationSeconds);
    DrawRect2D(cx, cy - 40 * u, cw, 14 * u, {1, 1, 1, 0.2f});
    DrawRect2D(cx, cy - 40 * u, cw * std::clamp(share, 0.0f, 1.0f), 14 * u, card);
  }
  // The rectangle comes from the shared function, so the button drawn and the area that is
  // hit-tested stay the same.
  UiRect close = AdCloseButtonRect(width_, height_);
  DrawRect2D(close.x, close.y, close.width, close.height, {1, 1, 1, 0.9f});
  DrawText2D("X", close.x, close.y, close.width, close.height, std::max(8, static_cast<int>(close.height * 0.6f)),
             {0.1f, 0.1f, 0.12f, 1}, 1, 1, false);
}

// ------------------------------------------------------------------ 2D

void GlRenderer::DrawTriangles2D(const std::vector<float>& xyzuv, GLuint texture, Color color, bool alphaOnly) {
  if (xyzuv.empty()) return;
  // The common end of the 2D drawing. It sets the program, blending and culling afresh because the
  // mesh pass leaves others behind. With viewProj2D_ null, positions are pixels of target2D_;
  // otherwise they are world points.
  glUseProgram(quadProgram_);
  glUniform2f(qu_.screen, target2D_.x, target2D_.y);
  glUniform1i(qu_.useViewProj, viewProj2D_ ? 1 : 0);
  if (viewProj2D_) glUniformMatrix4fv(qu_.viewProj, 1, GL_FALSE, viewProj2D_->Data());
  glUniform4f(qu_.color, color.r, color.g, color.b, color.a);
  glUniform1i(qu_.tex, 0);
  glUniform1i(qu_.alphaOnly, alphaOnly ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  // Texture 0 would sample as black, so white stands in and the plain colour shows.
  glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
  // Turned off for screen drawing only. World drawing keeps the caller's depth test, so
  // DrawWorldUi and DrawParticles have to enable it first.
  if (!viewProj2D_) glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(triVao_);
  glBindBuffer(GL_ARRAY_BUFFER, triVbo_);
  size_t vertices = xyzuv.size() / 5;
  // Grows at least twofold, so a list that gets longer bit by bit does not reallocate at each
  // step. From the first capacity of 4, a quad's six vertices raise it to 8. Smaller lists reuse
  // the storage and draw only their own part.
  if (vertices > triCapacity_) {
    triCapacity_ = std::max(vertices, triCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triCapacity_ * 5 * sizeof(float)), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(xyzuv.size() * sizeof(float)), xyzuv.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices));
  glBindVertexArray(0);
  // The depth mask is left open, as the clears of the next camera expect.
  glDepthMask(GL_TRUE);
}

// Splits the quad along the line from corner 0 to corner 2. The corners must go round the edge in
// order, or the two triangles would cross.
void GlRenderer::DrawQuad2D(const Quad& q, GLuint texture, Color color, bool alphaOnly) {
  const int order[6] = {0, 1, 2, 0, 2, 3};
  std::vector<float> v;
  v.reserve(30);
  for (int i : order) v.insert(v.end(), {q.corners[i].x, q.corners[i].y, q.corners[i].z, q.uvs[i].x, q.uvs[i].y});
  DrawTriangles2D(v, texture, color, alphaOnly);
}

void GlRenderer::DrawRect2D(float x, float y, float w, float h, Color color) {
  // x and y are the bottom left corner, in pixels of the current target.
  Quad q{{{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  DrawQuad2D(q, white_, color);
}

void GlRenderer::DrawText2D(const std::string& text, float x, float y, float w, float h, int sizePx, Color color,
                            int alignH, int alignV, bool wrap, int style) {
  // A wrap width of 0 means no wrapping. When wrapping, the width is held to at least 1 so that a
  // narrow box is not taken for that.
  const TextCache::Entry* e = text_->Get(text, sizePx, wrap ? static_cast<int>(std::max(1.0f, w)) : 0, style);
  if (!e) return;
  float tw = static_cast<float>(e->width), th = static_cast<float>(e->height);
  // For screen pixels only, as it lays the text flat at depth 0. Alignment 0, 1, 2 is left,
  // centre, right across and top, middle, bottom down: text 300 wide, centred in a box of 864 at x
  // = 108, starts at 108 + 282 = 390. Rounding puts it on whole pixels.
  float left = std::round(alignH == 0 ? x : alignH == 1 ? x + (w - tw) * 0.5f : x + w - tw);
  float bottom = std::round(alignV == 0 ? y + h - th : alignV == 1 ? y + (h - th) * 0.5f : y);
  Quad q{{{left, bottom, 0}, {left + tw, bottom, 0}, {left + tw, bottom + th, 0}, {left, bottom + th, 0}},
         {{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
  DrawQuad2D(q, e->texture, color, true);
}

// ------------------------------------------------------------------ window

void GlRenderer::Letterbox(int screenW, int screenH, int windowW, int windowH, float& left, float& top, float& scale) {
  // Takes the smaller of the two ratios so that the whole screen fits, and shares the spare room
  // equally. A 1080x1920 screen in a 1280x720 window has scale 0.375, is 405 wide, and leaves
  // 437.5 on the left and nothing at the top.
  scale = std::min(static_cast<float>(windowW) / static_cast<float>(screenW),
                   static_cast<float>(windowH) / static_cast<float>(screenH));
  left = (static_cast<float>(windowW) - static_cast<float>(screenW) * scale) * 0.5f;
  top = (static_cast<float>(windowH) - static_cast<float>(screenH) * scale) * 0.5f;
}

// Copies the finished screen into the window, with black bars where the shapes differ. The whole
// window is cleared first, as the blit leaves the bars untouched. Sizes are in drawable pixels,
// and framebuffer 0 stays bound.
void GlRenderer::PresentTo(int drawableWidth, int drawableHeight) {
  float left, top, scale;
  Letterbox(width_, height_, drawableWidth, drawableHeight, left, top, scale);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableWidth, drawableHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // OpenGL measures from the bottom, but the top and bottom margins are equal, so `top` serves
  // here too. Rounding both edges, not a width, gives 438 to 843 in the example of a 1280x720
  // window.
  int x0 = static_cast<int>(std::lround(left)), y0 = static_cast<int>(std::lround(top));
  int x1 = static_cast<int>(std::lround(left + static_cast<float>(width_) * scale));
  int y1 = static_cast<int>(std::lround(top + static_cast<float>(height_) * scale));
  glBlitFramebuffer(0, 0, width_, height_, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the off-screen image, so the result has the logical size whatever the window's size. Four
// bytes a pixel, rows from the bottom up: a caller that saves an image with its top row first has
// to turn them over.
void GlRenderer::ReadScreen(std::vector<uint8_t>& rgba) const {
  rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The screen is opaque whatever blending left in its alpha.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

}  // namespace hf::app
