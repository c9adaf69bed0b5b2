// The level-1 room as the window draws it, off-screen at 1080x1920: time per frame
// (drawing until the GPU is done) with shadows and multisampling, with neither, and
// with each alone. It needs an OpenGL 3.3 context, from a hidden window on $DISPLAY
// (run it under xvfb-run); without one every case reports that and is skipped.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "app/desktop/GlRenderer.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/AppOptions.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/Prefs.h"

using namespace hf;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// One window, context and loaded room for every case: loading is not what is measured.
struct Room {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<Engine> engine;
  std::filesystem::path data;
  std::string problem;  // why nothing can be drawn, or empty

  Room() {
    if (!std::getenv("DISPLAY")) {
      problem = "no display: run under xvfb-run to draw";
      return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      problem = std::string("no window: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow("bench_render", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context) {
      problem = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
      return;
    }
    SDL_GL_MakeCurrent(window, context);

    // Level 1 from a fresh save, loaded through the scene list as the game starts.
    data = std::filesystem::temp_directory_path() / ("hf_bench_render_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    engine = std::make_unique<Engine>(nullptr, 1);
    engine->SetScreenSize(kWidth, kHeight);
    AppOptions::Current() = {false, false};
    Prefs::Install(PrefStore::Open(data.string()));
    AdNetworkSettings ads = AdNetwork::Get().Settings();
    ads.mode = AdMode::Off;
    ads.seed = 1;
    AdNetwork::Get().Configure(ads);
    SceneManager::Get().LoadScene(0);
    int frames = 0;
    while (SceneManager::Get().ActiveSceneName() != "Level01" && frames < 60 * 120) {
      engine->Step();
      ++frames;
    }
    if (SceneManager::Get().ActiveSceneName() != "Level01") {
      problem = "Level01 did not load within 120 s of game time";
      return;
    }
    // Let the room settle (the camera's entry, props falling to rest).
    for (int i = 0; i < 180; ++i) engine->Step();
  }

  ~Room() {
    engine.reset();
    Prefs::Install(nullptr);
    if (!data.empty()) std::filesystem::remove_all(data);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  static Room& Get() {
    static Room room;
    return room;
  }
};

// Processor time of the whole process, the driver's drawing threads included.
double ProcessSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void DrawRoom(benchmark::State& state, bool shadows, bool multisampling) {
  Room& room = Room::Get();
  if (!room.problem.empty()) {
    state.SkipWithError(room.problem.c_str());
    return;
  }
  // The sizes the window would use (HOMEFIX_MSAA, HOMEFIX_SHADOW_MAP), each turned off for its cases.
  app::RenderSettings settings = app::RenderSettings::FromEnvironment();
  if (!multisampling) settings.samples = 0;
  if (!shadows) settings.shadowMapSize = 0;
  app::GlRenderer renderer(kWidth, kHeight, settings);
  if (!renderer.Ok()) {
    state.SkipWithError(("cannot draw: " + renderer.Error()).c_str());
    return;
  }
  if (multisampling && !renderer.Settings().samples) {
    state.SkipWithError("no multisampling (the driver has none, or HOMEFIX_MSAA is 0)");
    return;
  }
  if (shadows && !renderer.Settings().shadowMapSize) {
    state.SkipWithError("no shadow map (the driver cannot draw one, or HOMEFIX_SHADOW_MAP is 0)");
    return;
  }
  // The first frames upload meshes and textures.
  for (int i = 0; i < 3; ++i) renderer.Render();
  glFinish();
  double before = ProcessSeconds();
  for (auto _ : state) {
    renderer.Render();
    glFinish();
  }
  double work = ProcessSeconds() - before;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The work a frame takes over all threads: steadier than wall time on a busy machine.
  state.counters["cpu_ms"] = work * 1e3 / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["samples"] = renderer.Settings().samples;
  state.counters["shadow_map"] = renderer.Settings().shadowMapSize;
}

void BM_Level01ShadowsAndMsaa(benchmark::State& state) { DrawRoom(state, true, true); }
void BM_Level01Plain(benchmark::State& state) { DrawRoom(state, false, false); }
void BM_Level01ShadowsOnly(benchmark::State& state) { DrawRoom(state, true, false); }
void BM_Level01MsaaOnly(benchmark::State& state) { DrawRoom(state, false, true); }

// Wall time: the drawing runs on the driver's threads, not this one.
BENCHMARK(BM_Level01ShadowsAndMsaa)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Level01Plain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Level01ShadowsOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Level01MsaaOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
