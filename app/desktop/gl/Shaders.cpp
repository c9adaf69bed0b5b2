#include "app/desktop/gl/Shaders.h"

#include <string>
#include <vector>

namespace hf::app {

namespace {

// The one place that names the GLSL dialect: every shader below starts without it. ES
// has no default precision for floats in fragment shaders nor for shadow samplers, and
// no border colour for the shadow map (HF_ES: the mesh shader keeps outside it lit).
#if HF_GL_ES
const char* kGlslHeader =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n#define HF_ES 1\n";
#else
const char* kGlslHeader = "#version 330 core\n";
#endif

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
uniform vec3 uEye;
out vec3 vNormal;
out vec2 vUv;
out vec3 vHalf;
out vec3 vShadow;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  gl_Position = uViewProj * world;
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uUvST.xy + uUvST.zw;
  // The highlight's half vector, per corner: two normalisations a vertex rather than a pixel.
  vHalf = normalize(uEye - world.xyz) - uLightDir;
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

const char* kMeshFs = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vHalf;
in vec3 vShadow;
uniform vec4 uColor;  // linear
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec3 uLightDir;
uniform vec3 uLightColor;  // linear, times intensity
uniform vec3 uSky;
uniform vec3 uGround;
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
  // One bilinear comparison over four texels: a soft edge a texel wide. A second lookup would
  // widen it a little at a sixth of a software rasteriser's frame.
  float lit = texture(uShadowMap, vShadow);
#ifdef HF_ES
  if (any(lessThan(vShadow.xy, vec2(0.0))) || any(greaterThan(vShadow.xy, vec2(1.0)))) lit = 1.0;
#endif
  seen = 1.0 - uShadowStrength * (1.0 - lit);
#endif
  vec3 h = normalize(vHalf);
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
const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)";

const char* kDepthFs = R"(
void main() {}
)";

// Screen pixels (origin bottom left) of the current target, or world units seen by a camera.
const char* kQuadVs = R"(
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

// Images as they are, (ALPHA_ONLY, text) the colour through the texture's alpha, or (PLAIN,
// a flat panel) the colour alone: programs of their own rather than a branch, which a software
// rasteriser would run both sides of, and no texture read where there is no texture.
const char* kQuadFs = R"(
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
#if defined(ALPHA_ONLY)
  fragColor = vec4(uColor.rgb, uColor.a * texture(uTex, vUv).a);
#elif defined(PLAIN)
  fragColor = uColor;
#else
  fragColor = uColor * texture(uTex, vUv);
#endif
}
)";

// Smooths the 3D view's stair-stepped edges where it is not multisampled, in the manner of FXAA
// without its search along the edge: where the brightness of a texel's 3x3 neighbourhood varies
// enough to be an edge, the texel is blended toward the neighbour across the edge, more the more
// it stands out of its neighbourhood (a step's corner). Nine unfiltered reads a pixel and no
// branches: a software rasteriser runs every instruction of every pixel anyway. SCALED (a view
// smaller than the screen) scales it up in the same pass, the blend then a filtered read moved
// across the edge; a full pass over the screen is a good part of such a rasteriser's frame.
const char* kSmoothEdgesVs = R"(
out vec2 vUv;
void main() {
  // One triangle covering the target: (0, 0), (2, 0), (0, 2) in texture coordinates.
  vUv = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kSmoothEdgesFs = R"(
in vec2 vUv;
uniform sampler2D uImage;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  ivec2 last = textureSize(uImage, 0) - 1;
#ifdef SCALED
  ivec2 p = clamp(ivec2(vUv * vec2(last + 1)), ivec2(0), last);
#else
  ivec2 p = ivec2(gl_FragCoord.xy);
#endif
  vec3 cm = texelFetch(uImage, p, 0).rgb;
  vec3 cn = texelFetch(uImage, min(p + ivec2(0, 1), last), 0).rgb;
  vec3 cs = texelFetch(uImage, max(p - ivec2(0, 1), ivec2(0)), 0).rgb;
  vec3 ce = texelFetch(uImage, min(p + ivec2(1, 0), last), 0).rgb;
  vec3 cw = texelFetch(uImage, max(p - ivec2(1, 0), ivec2(0)), 0).rgb;
  float m = luma(cm), n = luma(cn), s = luma(cs), e = luma(ce), w = luma(cw);
  float ne = luma(texelFetch(uImage, min(p + ivec2(1, 1), last), 0).rgb);
  float nw = luma(texelFetch(uImage, clamp(p + ivec2(-1, 1), ivec2(0), last), 0).rgb);
  float se = luma(texelFetch(uImage, clamp(p + ivec2(1, -1), ivec2(0), last), 0).rgb);
  float sw = luma(texelFetch(uImage, max(p - ivec2(1, 1), ivec2(0)), 0).rgb);
  float lo = min(m, min(min(n, s), min(e, w)));
  float hi = max(m, max(max(n, s), max(e, w)));
  float range = hi - lo;
  float isEdge = step(max(0.05, hi * 0.125), range);

  // How much the pixel stands out of its neighbours: a step's corner is blended most.
  float around = (2.0 * (n + s + e + w) + ne + nw + se + sw) / 12.0;
  float sub = clamp(abs(around - m) / max(range, 1e-4), 0.0, 1.0);
  sub = sub * sub * (3.0 - 2.0 * sub);
  float amount = isEdge * max(sub * sub * 0.75, 0.25);

  // Does the edge run along the rows (brightness changes going up) or the columns? The other
  // side of it is the neighbour across with the steeper change.
  float acrossRows = 2.0 * abs(n + s - 2.0 * m) + abs(nw + sw - 2.0 * w) + abs(ne + se - 2.0 * e);
  float acrossColumns = 2.0 * abs(e + w - 2.0 * m) + abs(ne + nw - 2.0 * n) + abs(se + sw - 2.0 * s);
  bool rows = acrossRows >= acrossColumns;
  vec3 before = rows ? cs : cw, after = rows ? cn : ce;
  bool towardsAfter = abs(luma(after) - m) >= abs(luma(before) - m);
#ifdef SCALED
  vec2 across = (rows ? vec2(0.0, 1.0) : vec2(1.0, 0.0)) * (towardsAfter ? amount : -amount);
  fragColor = vec4(texture(uImage, vUv + across / vec2(last + 1)).rgb, 1.0);
#else
  fragColor = vec4(mix(cm, towardsAfter ? after : before, amount), 1.0);
#endif
}
)";

// The driver's log of a shader or a program.
template <typename GetParameter, typename GetLog>
std::string InfoLog(GLuint id, GetParameter getParameter, GetLog getLog) {
  GLint len = 0;
  getParameter(id, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> log(static_cast<size_t>(len) + 1);
  getLog(id, len, nullptr, log.data());
  return log.data();
}

GLuint Compile(GLenum kind, const char* body, const std::string& defines, std::string& error) {
  const char* parts[3] = {kGlslHeader, defines.c_str(), body};
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " +
            InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, const std::string& defines, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, defines, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, defines, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "link: " + InfoLog(p, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

Shaders::~Shaders() {
  glDeleteProgram(depth.id);
  for (MeshProgram& p : mesh) glDeleteProgram(p.id);
  for (QuadProgram& p : quad) glDeleteProgram(p.id);
  for (SmoothEdgesProgram& p : smoothEdges) glDeleteProgram(p.id);
}

bool Shaders::Build(std::string& error) {
  for (int key = 0; key < kMeshVariants; ++key) {
    bool lit = key & kLitVariant, shadowed = key & kShadowedVariant, textured = key & kTexturedVariant;
    if (shadowed && !lit) continue;
    std::string defines;
    if (lit) defines += "#define LIT 1\n";
    if (shadowed) defines += "#define SHADOWED 1\n";
    if (textured) defines += "#define TEXTURED 1\n";
    MeshProgram& p = mesh[key];
    p.id = BuildProgram(kMeshVs, kMeshFs, defines, error);
    if (!p.id) return false;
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
  }
  const char* quadDefines[kQuadVariants] = {"", "#define ALPHA_ONLY 1\n", "#define PLAIN 1\n"};
  for (int variant = 0; variant < kQuadVariants; ++variant) {
    QuadProgram& p = quad[variant];
    p.id = BuildProgram(kQuadVs, kQuadFs, quadDefines[variant], error);
    if (!p.id) return false;
    p.screen = glGetUniformLocation(p.id, "uScreen");
    p.color = glGetUniformLocation(p.id, "uColor");
    p.tex = glGetUniformLocation(p.id, "uTex");
    p.viewProj = glGetUniformLocation(p.id, "uViewProj");
    p.useViewProj = glGetUniformLocation(p.id, "uUseViewProj");
  }
  depth.id = BuildProgram(kDepthVs, kDepthFs, "", error);
  if (!depth.id) return false;
  depth.viewProj = glGetUniformLocation(depth.id, "uViewProj");
  depth.model = glGetUniformLocation(depth.id, "uModel");
  for (int scaled = 0; scaled < 2; ++scaled) {
    SmoothEdgesProgram& p = smoothEdges[scaled];
    p.id = BuildProgram(kSmoothEdgesVs, kSmoothEdgesFs, scaled ? "#define SCALED 1\n" : "", error);
    if (!p.id) return false;
    p.image = glGetUniformLocation(p.id, "uImage");
  }
  return true;
}

}  // namespace hf::app
