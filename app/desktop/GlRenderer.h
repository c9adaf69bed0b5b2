#pragma once
// The window's renderer (OpenGL 3.3 core). It draws, in the engine's render
// step, into an off-screen framebuffer of the logical screen size (--size):
//   0. the shadow map of the first light: depth of every lit opaque mesh seen
//      along the light, over a box around them (engine/render/Lighting.h);
//   1. cameras with a target texture, then the screen cameras, in draw order,
//      multisampled and resolved once each camera's target is done:
//      lit meshes (diffuse and a little specular in linear light, sky/ground
//      ambient, filtered shadow), unlit and blended ones, skinned meshes as
//      deformed by the render area, particles as camera-facing quads;
//   2. the UI draw list, back to front (images with fill, raw images, text),
//      in sRGB exactly as authored, onto the resolved screen;
//   3. the advertising overlay while an advertisement is showing.
// The platform then copies that framebuffer to the window, letterboxed, so the
// game always sees the same screen in pixels whatever the window's size, and a
// screenshot is exactly the logical screen.
//
// GPU copies of meshes and textures are made on first use and refreshed when
// the data's version changes; copies whose data is gone are dropped.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/Gl.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace hf {
class Camera;
class Mesh;
class Texture;
class RenderTexture;
class MeshRenderer;
struct UiDrawItem;
struct UiDrawList;
}  // namespace hf

namespace hf::app {

class TextCache;

/// What the renderer spends on quality; the defaults keep a phone-sized screen smooth
/// under a software rasteriser.
struct RenderSettings {
  int samples = 4;            ///< multisampling of the 3D view; 0 or 1 for none
  int shadowMapSize = 1536;   ///< texels a side; 0 turns shadows off
  int renderScale = 100;      ///< the 3D view's size, percent of the screen's (the UI stays sharp)
  /// Reads HOMEFIX_MSAA (samples), HOMEFIX_SHADOW_MAP (size, 0 for none) and HOMEFIX_RENDER_SCALE
  /// (percent, 25 to 100) over the defaults.
  static RenderSettings FromEnvironment();
  /// True when HOMEFIX_MSAA chose the samples (the window then keeps them, however slow).
  static bool SamplesChosen();
  /// True when HOMEFIX_RENDER_SCALE chose the 3D view's size.
  static bool ScaleChosen();
};

class GlRenderer : public EngineService {
 public:
  /// Needs a current OpenGL 3.3 context; `width` x `height` is the logical screen.
  GlRenderer(int width, int height, RenderSettings settings = {});
  ~GlRenderer() override;
  /// False when the shaders or framebuffer could not be made (`Error()` says why).
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  void Render() override;
  int ServiceOrder() const override { return 1000; }  // after every other service's render step

  /// Copies the screen into the window's framebuffer (drawable pixels), keeping its shape.
  void PresentTo(int drawableWidth, int drawableHeight);
  /// Where the screen sits in a window of this size (window units): left, top, scale.
  static void Letterbox(int screenW, int screenH, int windowW, int windowH, float& left, float& top, float& scale);
  /// The last frame drawn, RGBA, row 0 at the bottom.
  void ReadScreen(std::vector<uint8_t>& rgba) const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// What is in use (the samples the driver allowed; a map size of 0 without shadows).
  const RenderSettings& Settings() const { return settings_; }
  /// Stops multisampling from the next frame on (a machine too slow for it).
  void StopMultisampling();
  /// Draws the 3D view at `percent` of the screen's size from the next frame on, scaled up under
  /// the UI (25 to 100; a machine too slow to fill every pixel).
  void SetRenderScale(int percent);

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
    std::weak_ptr<const Mesh> owner;
    Vector3 lo, hi;  // bounds in mesh space
  };
  struct GpuTexture {
    GLuint tex = 0;
    uint64_t version = 0;
    std::weak_ptr<const Texture> owner;
  };
  struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    GLuint msFbo = 0, msColor = 0, msDepth = 0;  // multisampled drawing, resolved into fbo
    int width = 0, height = 0;
    std::weak_ptr<const RenderTexture> owner;
    GLuint readBack = 0;  // pixel buffer the last frame was read into
    bool readPending = false;
    int readWidth = 0, readHeight = 0;
  };
  struct Target {
    GLuint fbo;
    int width, height;
  };

  bool Setup();
  /// A multisampled colour and depth framebuffer; false (and nothing made) when unsupported.
  bool MakeMultisampled(int w, int h, GLuint& fbo, GLuint& color, GLuint& depth);
  /// A colour texture and depth framebuffer; false (and nothing made) when unsupported.
  static bool MakeTextured(int w, int h, GLuint& fbo, GLuint& color, GLuint& depth);
  /// Deletes what MakeMultisampled made (renderbuffers) and zeroes the names.
  static void DropMultisampled(GLuint& fbo, GLuint& color, GLuint& depth);
  /// Deletes what MakeTextured made (a texture and a renderbuffer) and zeroes the names.
  static void DropTextured(GLuint& fbo, GLuint& color, GLuint& depth);
  bool SetupShadowMap();
  /// Draws the shadow map for this frame; false when nothing casts or the light has none.
  bool DrawShadowMap();
  const GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
  GLuint MeshVao(const std::shared_ptr<const Mesh>& mesh, GLsizei& count);
  GLuint TextureId(const std::shared_ptr<const Texture>& texture);
  GpuTarget& RenderTarget(const std::shared_ptr<const RenderTexture>& rt);
  /// Copies the drawing read by StartReadBack last frame into `rt`'s pixels.
  void TakeReadBack(RenderTexture& rt, GpuTarget& t);
  /// Starts reading what `t` holds into its pixel buffer, without waiting.
  void StartReadBack(GpuTarget& t);
  void Sweep();

  /// Copies a multisampled framebuffer's colour into a single-sampled one of the same size.
  void Resolve(GLuint from, GLuint to, int w, int h);
  void DrawCamera(Camera& camera, const Target& target);
  void DrawMeshes(Camera& camera);
  void DrawParticles(Camera& camera);
  void DrawWorldUi(Camera& camera);
  void DrawScreenUi();
  void DrawAdOverlay();

  // 2D drawing in screen pixels (origin bottom left) of the current target.
  struct Quad {
    Vector3 corners[4];  // bottom left, bottom right, top right, top left
    Vector2 uvs[4];
  };
  void DrawQuad2D(const Quad& q, GLuint texture, Color color, bool alphaOnly = false);
  void DrawRect2D(float x, float y, float w, float h, Color color);
  /// Text inside the rectangle at (x, y) of size w x h; alignH 0 left, 1 centre, 2 right;
  /// alignV 0 top, 1 middle, 2 bottom.
  void DrawText2D(const std::string& text, float x, float y, float w, float h, int sizePx, Color color,
                  int alignH, int alignV, bool wrap, int style = 0);
  void DrawTriangles2D(const std::vector<float>& xyzuv, GLuint texture, Color color, bool alphaOnly);
  /// An item of the UI draw list: into the 2D target, or with `viewProj` into the 3D view.
  void DrawUiItem(const UiDrawItem& item, const Matrix4* viewProj);

  int width_, height_;
  RenderSettings settings_;
  std::string error_;
  // Mesh shader variants, by what a draw needs.
  static constexpr int kLitVariant = 1, kShadowedVariant = 2, kTexturedVariant = 4, kMeshVariants = 8;
  struct MeshProgram {
    GLuint id = 0;
    GLint viewProj = -1, model = -1, normalMat = -1, uvST = -1, color = -1, tex = -1, lightDir = -1, lightColor = -1,
          sky = -1, ground = -1, eye = -1, gloss = -1, shadowMap = -1, shadowMat = -1, shadowTexel = -1,
          shadowStrength = -1, shadowTexelUv = -1;
  };
  MeshProgram meshPrograms_[kMeshVariants];
  GLuint quadProgram_ = 0, depthProgram_ = 0;
  GLuint screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
  GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;  // the 3D view when multisampled
  GLuint viewFbo_ = 0, viewColor_ = 0, viewDepth_ = 0;  // the 3D view when smaller than the screen
  int viewWidth_ = 0, viewHeight_ = 0;                  // the 3D view's size
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  bool shadowReady_ = false;  // the map holds this frame's casters
  uint64_t shadowSignature_ = 0;  // what the map was drawn from: casters, their poses, the light
  Matrix4 shadowMatrix_;      // world to map texture coordinates and depth (0..1)
  float shadowTexel_ = 0;     // world size of a map texel
  float shadowStrength_ = 0;
  GLuint white_ = 0, dot_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0;
  GLuint triVao_ = 0, triVbo_ = 0;  // triangle lists: x, y, z, u, v
  size_t triCapacity_ = 0;
  const Matrix4* viewProj2D_ = nullptr;  // set while drawing world-space UI
  std::unique_ptr<UiDrawList> ui_;  // built once per frame
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  std::unordered_map<const RenderTexture*, GpuTarget> targets_;
  std::unique_ptr<TextCache> text_;
  Vector2 target2D_{1, 1};  // size of the target the 2D calls draw into
  int64_t frames_ = 0;

  // uniform locations
  struct {
    GLint viewProj, model;
  } du_{};
  struct {
    GLint screen, color, tex, alphaOnly, viewProj, useViewProj;
  } qu_{};
};

}  // namespace hf::app
