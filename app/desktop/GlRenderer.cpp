#include "app/desktop/GlRenderer.h"

#include <algorithm>
#include <cstdlib>

#include "app/desktop/TextCache.h"
#include "app/desktop/gl/MeshPass.h"
#include "app/desktop/gl/ParticlePass.h"
#include "app/desktop/gl/ViewSignature.h"
#include "engine/ads/AdNetwork.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Texture.h"

namespace hf::app {

namespace {

bool AdShowing() {
  AdNetwork* ads = AdNetwork::Find();
  return ads && ads->CurrentShowing();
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

RenderSettings RenderSettings::FromEnvironment() {
  RenderSettings s;
  s.samples = EnvInt("HOMEFIX_MSAA", s.samples);
  s.shadowMapSize = EnvInt("HOMEFIX_SHADOW_MAP", s.shadowMapSize);
  s.renderScale = std::clamp(EnvInt("HOMEFIX_RENDER_SCALE", s.renderScale), 25, 100);
  s.smoothEdges = EnvInt("HOMEFIX_SMOOTH_EDGES", s.smoothEdges ? 1 : 0) != 0;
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

// Reports failure through error_ instead of throwing. The general text stands in only when Setup
// left none; a program that fails to build leaves its own message there.
GlRenderer::GlRenderer(int width, int height, RenderSettings settings)
    : width_(width), height_(height), settings_(settings) {
  if (!Setup() && error_.empty()) error_ = "the renderer could not start";
}

GlRenderer::~GlRenderer() {
  DropTextured(screen_);
  DropMultisampled(ms_);
  DropTextured(view_);
  DropTextured(smooth_);
  glDeleteVertexArrays(1, &noVertices_);
}

bool GlRenderer::Setup() {
  if (!shaders_.Build(error_)) return false;
  cache_.Setup();

  if (!MakeTextured(width_, height_, screen_)) {
    error_ = "the screen framebuffer (" + std::to_string(width_) + "x" + std::to_string(height_) +
             ") is not supported";
    return false;
  }

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  settings_.samples = std::min(settings_.samples, static_cast<int>(maxSamples));
  if (settings_.samples < 2) settings_.samples = 0;
  glGenVertexArrays(1, &noVertices_);
  SetRenderScale(settings_.renderScale);
  shadows_.Setup(settings_.shadowMapSize);
  canvas_.Setup(shaders_.quad, cache_.White());
  return true;
}

void GlRenderer::SetRenderScale(int percent) {
  percent = std::clamp(percent, 25, 100);
  settings_.renderScale = percent;
  MakeViewTargets();
}

void GlRenderer::MakeViewTargets() {
  DropTextured(view_);
  DropMultisampled(ms_);
  DropTextured(smooth_);
  int w = std::max(1, width_ * settings_.renderScale / 100), h = std::max(1, height_ * settings_.renderScale / 100);
  // Without multisampling the view is drawn into a texture of its own and smoothed onto the
  // screen, scaled up on the way when smaller; otherwise a smaller view is drawn (or resolved)
  // into `view_` and scaled up from there.
  bool smooth = !settings_.samples && settings_.smoothEdges;
  if (smooth && !MakeTextured(w, h, smooth_)) settings_.smoothEdges = smooth = false;
  if (!smooth && settings_.renderScale < 100 && !MakeTextured(w, h, view_)) {
    settings_.renderScale = 100;
    w = width_;
    h = height_;
  }
  if (settings_.samples && !MakeMultisampled(w, h, settings_.samples, ms_)) {
    Log::Info("the driver cannot multisample the screen; drawing without");
    settings_.samples = 0;
    if (settings_.smoothEdges) {
      MakeViewTargets();
      return;
    }
  }
  viewWidth_ = w;
  viewHeight_ = h;
}

void GlRenderer::StopMultisampling() {
  settings_.samples = 0;
  targets_.StopMultisampling();
  MakeViewTargets();
}

void GlRenderer::Sweep() {
  cache_.Sweep();
  targets_.Sweep();
}

// ------------------------------------------------------------------ the frame

void GlRenderer::Render() {
  std::vector<Camera*> cameras = Camera::AllInDrawOrder();
  auto first = std::find_if(cameras.begin(), cameras.end(), [](Camera* c) { return !c->targetTexture; });
  // No camera on the screen (a still photograph stands in for the room): no 3D view to clear
  // or smooth, and the interface goes into `screen_`, which keeps it for the frames after.
  const bool screenView = first != cameras.end();
  // Smoothing already draws every pixel of the screen: into a window of the screen's size it
  // may as well draw straight, the UI after it, and leave nothing to copy. (A multisampled view
  // is resolved by a copy, which a browser's multisampled window would refuse.)
  toWindow_ = screenView && smooth_.fbo && !offScreen_ && windowWidth_ == width_ && windowHeight_ == height_;
  shown_ = false;
  const GLuint screen = toWindow_ ? 0 : screen_.fbo;
  // The 3D view goes into the multisampled screen when there is one, resolved before the UI;
  // a smaller view is scaled up onto the screen before the UI too.
  GLuint base = view_.fbo ? view_.fbo : screen;
  GLuint view = ms_.fbo ? ms_.fbo : smooth_.fbo ? smooth_.fbo : base;
  const int vw = viewWidth_, vh = viewHeight_;
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  ClearDepth(1);
  glDepthMask(GL_TRUE);

  ui_.Build();
  // Which texture cameras draw this frame, decided before the shadow map: a frame where no
  // camera draws needs none.
  std::vector<GpuTarget*> drawTo(cameras.size(), nullptr);
  bool anyDraws = screenView;
  for (size_t i = 0; i < cameras.size(); ++i) {
    Camera* cam = cameras[i];
    if (!cam->targetTexture) continue;
    GpuTarget& t = targets_.Get(cam->targetTexture);
    // The texture's own pixels follow what was drawn, one frame late so that the
    // read never waits for the drawing, for code that reads them.
    targets_.TakeReadBack(*cam->targetTexture, t);
    const bool shown = ui_.Shows(cam->targetTexture.get()) || MeshesShow(cam->targetTexture.get());
    if (!t.redraw.ShouldDraw([&] { return ViewSignature(*cam, ui_.List()); }, shown, Time::UnscaledTime(),
                             cam->still))
      continue;
    drawTo[i] = &t;
    anyDraws = true;
  }
  // A screen of interface alone that is what it was last frame is still in `screen_`: nothing
  // to draw (the finished room's panel over its photograph).
  const uint64_t kept = anyDraws || AdShowing() ? 0 : ScreenSignature(ui_.List());
  if (kept && kept == keptScreen_) {
    if (++frames_ % 120 == 0) Sweep();
    return;
  }
  keptScreen_ = kept;

  // The screen starts black, unless the first camera on it clears it anyway: clearing
  // a multisampled screen twice is a good part of a software rasteriser's frame.
  if (!screenView || (*first)->clearFlags != CameraClearFlags::SolidColor) {
    timer_.Begin(Pass::Opaque);
    glBindFramebuffer(GL_FRAMEBUFFER, screenView ? view : screen);
    if (screenView) glViewport(0, 0, vw, vh);
    else glViewport(0, 0, width_, height_);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    timer_.End();
  }

  // 0. The shadow map, before any camera samples it.
  if (anyDraws) {
    timer_.Begin(Pass::Shadow);
    shadows_.Draw(settings_.shadowMapSize, cache_, shaders_.depth);
    timer_.End();
  }

  // 1. Cameras in draw order: meshes, world-space UI, particles.
  for (size_t i = 0; i < cameras.size(); ++i) {
    Camera* cam = cameras[i];
    if (GpuTarget* t = drawTo[i]) {
      DrawCamera(*cam, {t->ms.fbo ? t->ms.fbo : t->fb.fbo, t->width, t->height});
      timer_.Begin(Pass::Resolve);
      if (t->ms.fbo) Resolve(t->ms.fbo, t->fb.fbo, t->width, t->height);
      targets_.StartReadBack(*t);
      timer_.End();
    } else if (!cam->targetTexture) {
      DrawCamera(*cam, {view, vw, vh});
    }
  }
  if (screenView) {
    timer_.Begin(Pass::Resolve);
    if (ms_.fbo) Resolve(ms_.fbo, base, vw, vh);
    if (smooth_.fbo) SmoothEdges(screen);
    if (view_.fbo) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, view_.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen);
      glBlitFramebuffer(0, 0, vw, vh, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    timer_.End();
  }

  // 2. The screen UI over the resolved 3D view; 3. the advertisement over everything.
  timer_.Begin(Pass::Interface);
  glBindFramebuffer(GL_FRAMEBUFFER, screen);
  glViewport(0, 0, width_, height_);
  canvas_.SetTarget(width_, height_);
  ui_.DrawScreen();
  DrawAdOverlay(canvas_, cache_, width_, height_);
  timer_.End();

  canvas_.Text().EndFrame();
  if (++frames_ % 120 == 0) Sweep();
}

bool GlRenderer::MeshesShow(const Texture* texture) {
  RenderRegistry* reg = RenderRegistry::Find();
  if (!reg) return false;
  for (MeshRenderer* r : reg->Renderers())
    if (r->IsVisible() && r->DrawMaterial()->MainTexture().get() == texture) return true;
  return false;
}

void GlRenderer::SmoothEdges(GLuint target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  const SmoothEdgesProgram& p = shaders_.smoothEdges[viewWidth_ == width_ && viewHeight_ == height_ ? 0 : 1];
  glUseProgram(p.id);
  glUniform1i(p.image, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, smooth_.color);
  glBindVertexArray(noVertices_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawCamera(Camera& camera, const Target& target) {
  timer_.Begin(Pass::Opaque);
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
  canvas_.SetTarget(target.width, target.height);
  DrawMeshes(camera, cache_, shaders_, shadows_, timer_);
  timer_.Begin(Pass::Transparent);
  ui_.DrawWorld(camera);
  DrawParticles(camera, cache_, canvas_);
  timer_.End();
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

void GlRenderer::PresentTo(int drawableWidth, int drawableHeight) {
  windowWidth_ = drawableWidth;
  windowHeight_ = drawableHeight;
  if (toWindow_) {
    // Already there (a window resized since shows the next frame right).
    shown_ = true;
    timer_.EndFrame();
    return;
  }
  timer_.Begin(Pass::Present);
  float left, top, scale;
  Letterbox(width_, height_, drawableWidth, drawableHeight, left, top, scale);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableWidth, drawableHeight);
  int x0 = static_cast<int>(std::lround(left)), y0 = static_cast<int>(std::lround(top));
  int x1 = static_cast<int>(std::lround(left + static_cast<float>(width_) * scale));
  int y1 = static_cast<int>(std::lround(top + static_cast<float>(height_) * scale));
  // Only bars around the screen need clearing; a screen that fills the window pixel for pixel
  // is a plain copy (a software rasteriser filters every pixel of a scaled one).
  if (x0 > 0 || y0 > 0 || x1 < drawableWidth || y1 < drawableHeight) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  bool same = x1 - x0 == width_ && y1 - y0 == height_;
  glBlitFramebuffer(0, 0, width_, height_, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  timer_.End();
  timer_.EndFrame();
}

void GlRenderer::ReadScreen(std::vector<uint8_t>& rgba) {
  // A window's pixels are not ours to read once shown; the game has not moved since, so the
  // same frame drawn again off-screen is what was shown.
  if (toWindow_ && shown_) {
    offScreen_ = true;
    Render();
    offScreen_ = false;
  }
  rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, toWindow_ ? 0 : screen_.fbo);
  if (toWindow_) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The screen is opaque whatever blending left in its alpha.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

}  // namespace hf::app
