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
// Each pass and each kind of GPU object has its own file in gl/; Render() keeps their order.

#include <cstdint>
#include <string>
#include <vector>

#include "app/desktop/Gl.h"
#include "app/desktop/gl/Canvas2D.h"
#include "app/desktop/gl/GpuCache.h"
#include "app/desktop/gl/PassTimer.h"
#include "app/desktop/gl/RenderTargets.h"
#include "app/desktop/gl/Shaders.h"
#include "app/desktop/gl/ShadowPass.h"
#include "app/desktop/gl/UiPass.h"
#include "engine/core/Engine.h"

namespace hf {
class Camera;
class Texture;
}  // namespace hf

namespace hf::app {

/// What the renderer spends on quality; the defaults keep a phone-sized screen smooth
/// under a software rasteriser.
struct RenderSettings {
  int samples = 4;            ///< multisampling of the 3D view; 0 or 1 for none
  int shadowMapSize = 1536;   ///< texels a side; 0 turns shadows off
  int renderScale = 100;      ///< the 3D view's size, percent of the screen's (the UI stays sharp)
  bool smoothEdges = true;    ///< without multisampling, edges smoothed after drawing
  /// Reads HOMEFIX_MSAA (samples), HOMEFIX_SHADOW_MAP (size, 0 for none), HOMEFIX_RENDER_SCALE
  /// (percent, 25 to 100) and HOMEFIX_SMOOTH_EDGES (0 or 1) over the defaults.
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

  /// Copies the screen into the window's framebuffer (drawable pixels), keeping its shape. A
  /// window the screen fills pixel for pixel gets the next frames drawn straight into it instead
  /// (while edges are smoothed after drawing): a copy of every pixel less a frame.
  void PresentTo(int drawableWidth, int drawableHeight);
  /// Where the screen sits in a window of this size (window units): left, top, scale.
  static void Letterbox(int screenW, int screenH, int windowW, int windowH, float& left, float& top, float& scale);
  /// The last frame drawn, RGBA, row 0 at the bottom (drawn again off-screen when it went to
  /// the window and has been shown since).
  void ReadScreen(std::vector<uint8_t>& rgba);
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// What is in use (the samples the driver allowed; a map size of 0 without shadows).
  const RenderSettings& Settings() const { return settings_; }
  /// Stops multisampling from the next frame on (a machine too slow for it).
  void StopMultisampling();
  /// Draws the 3D view at `percent` of the screen's size from the next frame on, scaled up under
  /// the UI (25 to 100; a machine too slow to fill every pixel).
  void SetRenderScale(int percent);
  /// Times each pass while enabled; a frame ends with PresentTo.
  PassTimer& Timer() { return timer_; }

 private:
  struct Target {
    GLuint fbo;
    int width, height;
  };

  bool Setup();
  /// The 3D view's framebuffers for the settings' samples, scale and smoothing.
  void MakeViewTargets();
  /// True when a visible mesh is drawn with `texture`.
  static bool MeshesShow(const Texture* texture);
  /// The smoothing pass: the view's texture onto the screen (`target`).
  void SmoothEdges(GLuint target);
  /// A camera's meshes, world-space UI and particles into `target`.
  void DrawCamera(Camera& camera, const Target& target);
  void Sweep();

  int width_, height_;
  RenderSettings settings_;
  std::string error_;
  Shaders shaders_;
  Framebuffer screen_;  // what the UI goes onto and the window shows, unless drawn straight into it
  Framebuffer ms_;      // the 3D view when multisampled
  Framebuffer view_;    // the 3D view when smaller than the screen and not smoothed
  Framebuffer smooth_;  // the 3D view when smoothed onto the screen
  GLuint noVertices_ = 0;  // a vertex array for passes that draw from vertex ids
  int viewWidth_ = 0, viewHeight_ = 0;  // the 3D view's size
  TextureTargets targets_{settings_.samples, settings_.renderScale, width_, height_};
  GpuCache cache_{targets_};
  ShadowPass shadows_;
  Canvas2D canvas_;
  UiPass ui_{canvas_, cache_};
  PassTimer timer_;
  int64_t frames_ = 0;
  int windowWidth_ = 0, windowHeight_ = 0;  // the window's framebuffer at the last present
  bool toWindow_ = false;   // this frame went straight into the window's framebuffer
  bool shown_ = false;      // ... and has been presented since
  bool offScreen_ = false;  // draw into `screen_` whatever the window (a screenshot's redraw)
  uint64_t keptScreen_ = 0;  // the interface the screen holds when no camera drew it, or 0
};

}  // namespace hf::app
