// The window: SDL2 video with an OpenGL 3.3 core context, input mapped onto
// the engine's one primary pointer, audio pulled from the engine's mixer.

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "app/Runner.h"
#include "app/desktop/SdlAudioDevice.h"
#include "app/desktop/AdOverlay.h"
#include "app/desktop/Desktop.h"
#include "app/desktop/FrameRatePolicy.h"
#include "app/desktop/Gl.h"
#include "app/desktop/GlRenderer.h"
#ifdef __EMSCRIPTEN__
#include "app/web/Page.h"
#endif
#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/device/Device.h"
#include "engine/render/Texture.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HF_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HF_ADDRESS_SANITIZER 1
#endif
#ifndef HF_ADDRESS_SANITIZER
#define HF_ADDRESS_SANITIZER 0
#endif

namespace hf::app {

namespace {

// Under LeakSanitizer only: the GL driver keeps what it made until the process ends, and is
// unloaded before the leak check, which then finds that memory unreachable in a module it
// cannot name. Kept mapped, the driver's own globals still reach it.
void KeepGlDriverLoaded() {
#if HF_ADDRESS_SANITIZER && !defined(__EMSCRIPTEN__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "dri") || std::strstr(name, "GLX") || std::strstr(name, "gallium") ||
                     std::strstr(name, "LLVM")))
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}


class SdlPlatform final : public Platform {
 public:
  ~SdlPlatform() override {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (started_) SDL_Quit();
  }

  bool Open(const Options& o, std::string& error) {
    width_ = o.width;
    height_ = o.height;
    // Touch and mouse are told apart here; neither should pretend to be the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    started_ = true;
#ifdef __EMSCRIPTEN__
    // OpenGL ES 3.0 is WebGL2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene draws into its own framebuffer

    // Portrait at the logical size, shrunk (never grown) to fit the display. In a page the
    // canvas takes the size the page gives it instead.
    float scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
      scale = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(width_),
                        static_cast<float>(usable.h) / static_cast<float>(height_)});
    int ww = std::max(1, static_cast<int>(static_cast<float>(width_) * scale));
    int wh = std::max(1, static_cast<int>(static_cast<float>(height_) * scale));
    window_ = SDL_CreateWindow("HomeFix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = std::string("cannot get an OpenGL 3.3 context: ") + SDL_GetError();
      return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    KeepGlDriverLoaded();
    SDL_GL_SetSwapInterval(1);
    // SDL keeps the screen awake by default; the device setting decides here.
    SDL_EnableScreenSaver();
    return true;
  }

  bool Attach(Engine& engine, std::string& error) override {
    auto renderer = std::make_unique<GlRenderer>(width_, height_, RenderSettings::FromEnvironment());
    if (!renderer->Ok()) {
      error = "cannot draw: " + renderer->Error();
      return false;
    }
    // A software rasteriser cannot multisample a phone-sized screen at a smooth rate (level 1:
    // about 33 frames a second with it, 55 without, on 15 cores): it starts without, rather than
    // after ten slow seconds. HOMEFIX_MSAA set by hand is kept.
    const auto* gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (gpu && renderer->Settings().samples && !RenderSettings::SamplesChosen() &&
        (std::strstr(gpu, "llvmpipe") || std::strstr(gpu, "softpipe") || std::strstr(gpu, "SWR"))) {
      renderer->StopMultisampling();
      Log::Info(std::string("drawing without multisampling on a software rasteriser (") + gpu + ")");
    }
    renderer_ = engine.AddService(std::move(renderer));
    AudioSystem& audio = AudioSystem::Get();
    if (auto device = SdlAudioDevice::Open(audio)) audio.SetDevice(std::move(device));
    return true;
  }

  void Detach(Engine&) override {
    // SDL goes after the engine; its device must stop pulling from the mixer before that.
    if (AudioSystem* audio = AudioSystem::Find()) audio->SetDevice(nullptr);
    renderer_ = nullptr;
  }

#ifdef __EMSCRIPTEN__
  InputState* AutoplayInput() override { return WebRelaysTouches() ? &relay_ : nullptr; }

  // Autoplay's presses leave as touches for the page to send back in, one batch at a
  // time, so they arrive in order and at the pace the game takes them.
  void RelayTouches() {
    if (WebPendingTouches() > 0) return;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float left, top, scale;
    GlRenderer::Letterbox(width_, height_, ww, wh, left, top, scale);
    for (const InputState::QueuedEvent& e : relay_.TakeQueued()) {
      double x = left + e.pos.x * scale, y = top + (static_cast<float>(height_) - e.pos.y) * scale;
      WebRelayTouch(e.kind == InputState::QueuedEvent::Down ? 0 : e.kind == InputState::QueuedEvent::Move ? 1 : 2, x, y);
    }
  }
#endif

  bool PumpEvents(Engine& engine) override {
    InputState& in = engine.GetInput();
#ifdef __EMSCRIPTEN__
    if (WebRelaysTouches()) RelayTouches();
#endif
    AdNetwork* ads = AdNetwork::Find();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // An advertisement covers the game: presses go to its close button, nothing to the game.
      if (ads && ads->CurrentShowing() && TakenByAd(e, *ads)) continue;
      switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_ESCAPE) return false;
          if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) break;
          mouseHeld_ = true;
          in.QueueDown(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
          break;
        case SDL_MOUSEMOTION:
          // A phone has no hover: only a pressed pointer moves.
          if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
          in.QueueMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
          mouseHeld_ = false;
          in.QueueUp(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
          break;
        case SDL_FINGERDOWN:
          ++fingersDown_;
          if (finger_ || mouseHeld_) break;  // the first finger is the pointer; others only count as touches
          finger_ = true;
          fingerId_ = e.tfinger.fingerId;
          in.QueueDown(FingerToScreen(e.tfinger.x, e.tfinger.y));
          break;
        case SDL_FINGERMOTION:
          if (finger_ && e.tfinger.fingerId == fingerId_) in.QueueMove(FingerToScreen(e.tfinger.x, e.tfinger.y));
          break;
        case SDL_FINGERUP:
          fingersDown_ = std::max(0, fingersDown_ - 1);
          if (finger_ && e.tfinger.fingerId == fingerId_) {
            finger_ = false;
            in.QueueUp(FingerToScreen(e.tfinger.x, e.tfinger.y));
          }
          break;
        default: break;
      }
      // Two fingers on the glass must not turn the room: the extra ones raise the touch count.
      in.SetExtraTouchCount(fingersDown_ - (finger_ ? 1 : 0));
    }
    ApplyDeviceSettings();
#ifndef __EMSCRIPTEN__
    // A game that does not run in the background waits, window minimised, until it is back.
    // (A page has no such wait: the browser stops calling a hidden page's frames itself.)
    while (!Device::RunInBackground() && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) {
      if (SDL_WaitEventTimeout(&e, 100) && (e.type == SDL_QUIT)) return false;
    }
#endif
    return true;
  }

  void Present() override {
    if (!renderer_) return;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    renderer_->PresentTo(dw, dh);
    SDL_GL_SwapWindow(window_);
    TraceFrameRate();
  }

  void ShowError(const std::string& line) override {
#ifdef __EMSCRIPTEN__
    WebShowError(line);
#else
    // Waits for the player's OK; a display that cannot show it has the line on stderr already.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "HomeFix cannot go on", line.c_str(), window_);
#endif
  }

  bool Screenshot(const std::string& file, std::string& error) override {
    if (!renderer_) {
      error = "nothing has been drawn yet";
      return false;
    }
    std::vector<uint8_t> rgba;
    renderer_->ReadScreen(rgba);
    if (!WritePng(file, renderer_->Width(), renderer_->Height(), rgba.data(), true)) {
      error = "cannot write " + file;
      return false;
    }
    return true;
  }

 private:
  // "fps <frames per second>" every few seconds of wall time, over the frames shown since.
  void TraceFrameRate() {
    using Clock = std::chrono::steady_clock;
    auto now = Clock::now();
    if (!framesShown_++) {
      fpsSince_ = now;
      return;
    }
    double seconds = std::chrono::duration<double>(now - fpsSince_).count();
    if (seconds < 5) return;
    double fps = static_cast<double>(framesShown_ - 1) / seconds;
    if (Trace::Enabled()) {
      char detail[32];
      std::snprintf(detail, sizeof detail, "%.1f", fps);
      Trace::Emit("fps", detail);
    }
    framesShown_ = 1;
    fpsSince_ = now;
    const RenderSettings& drawn = renderer_->Settings();
    FrameRatePolicy::Step step = frameRate_.Spell(fps, drawn.samples > 0, drawn.renderScale);
    if (step.change == FrameRatePolicy::Change::StopMultisampling) renderer_->StopMultisampling();
    if (step.change == FrameRatePolicy::Change::Scale) renderer_->SetRenderScale(step.percent);
    if (step.change != FrameRatePolicy::Change::None) Log::Info(step.line);
  }

  void ApplyDeviceSettings() {
    bool awake = Device::KeepsScreenAwake();
    if (awake == screenKeptAwake_) return;
    screenKeptAwake_ = awake;
    if (awake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }

  bool TakenByAd(const SDL_Event& e, AdNetwork& ads) {
    Vector2 p;
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID)
      p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    else if (e.type == SDL_FINGERDOWN)
      p = FingerToScreen(e.tfinger.x, e.tfinger.y);
    else if (e.type == SDL_MOUSEBUTTONUP)
      return !mouseHeld_;  // a press the game got before the advertisement came still needs its release
    else if (e.type == SDL_FINGERUP)
      return !(finger_ && e.tfinger.fingerId == fingerId_);
    else
      return e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERMOTION;
    if (AdCloseButtonRect(width_, height_).Contains(p)) ads.CloseShowing();
    return true;
  }

  // Window coordinates (origin top left) to the logical screen (origin bottom left).
  Vector2 ToScreen(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float left, top, scale;
    GlRenderer::Letterbox(width_, height_, ww, wh, left, top, scale);
    float sx = (x - left) / scale;
    float sy = static_cast<float>(height_) - (y - top) / scale;
    return {std::clamp(sx, 0.0f, static_cast<float>(width_)), std::clamp(sy, 0.0f, static_cast<float>(height_))};
  }
  Vector2 FingerToScreen(float nx, float ny) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return ToScreen(nx * static_cast<float>(ww), ny * static_cast<float>(wh));
  }

  bool started_ = false;
#ifdef __EMSCRIPTEN__
  InputState relay_;
#endif
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GlRenderer* renderer_ = nullptr;  // owned by the engine
  int width_ = 1080, height_ = 1920;
  bool mouseHeld_ = false, finger_ = false;
  int fingersDown_ = 0;
  bool screenKeptAwake_ = false;
  SDL_FingerID fingerId_ = 0;
  int64_t framesShown_ = 0;
  FrameRatePolicy frameRate_{RenderSettings::SamplesChosen(), RenderSettings::ScaleChosen()};
  std::chrono::steady_clock::time_point fpsSince_;
};

}  // namespace

#ifdef __EMSCRIPTEN__
// The page owns the loop: each of its frames (an animation frame, or a timer when the
// page asks, as a headless browser check does) is one Tick, and main returns at once.
struct PageRun {
  SdlPlatform platform;
  std::unique_ptr<GameRun> run;
};

void TickPage(void* arg) {
  auto* page = static_cast<PageRun*>(arg);
  if (page->run->Tick()) return;
  emscripten_cancel_main_loop();
  int status = page->run->Finish();
  delete page;
  WebRunEnded(status);
}

int RunInWindow(const Options& options) {
  if (std::string busy = WebSaveBusyLine(options.dataDir); !busy.empty()) {
    std::fprintf(stderr, "homefix: %s\n", busy.c_str());
    WebShowError(busy);
    WebRunEnded(1);
    return 1;
  }
  auto* page = new PageRun;
  std::string error;
  if (!page->platform.Open(options, error)) {
    std::fprintf(stderr, "homefix: %s\n", error.c_str());
    WebShowError(error);
    delete page;
    WebRunEnded(1);
    return 1;
  }
  page->run = std::make_unique<GameRun>(options, &page->platform);
  if (!page->run->Start()) {
    int status = page->run->Finish();
    delete page;
    WebRunEnded(status);
    return status;
  }
  emscripten_set_main_loop_arg(TickPage, page, 0, 0);
  // Under a headless browser's virtual time the animation frame never comes.
  if (WebWantsTimerLoop()) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 16);
  return 0;
}
#else
int RunInWindow(const Options& options) {
  SdlPlatform platform;
  std::string error;
  if (!platform.Open(options, error)) {
    std::fprintf(stderr, "homefix: %s (use --headless to run without one)\n", error.c_str());
    return 1;
  }
  return RunGame(options, &platform);
}
#endif

}  // namespace hf::app
