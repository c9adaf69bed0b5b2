// The level-1 room as the window draws it, off-screen at 540x960 and 1080x1920: time per
// frame (drawing until the GPU is done) with shadows and multisampling, with neither, and with
// each alone, the time of each pass (GPU timer queries where the driver has them; with
// HOMEFIX_PASS_TIMER=cpu, or without them, glFinish around each pass; present is 0 where the
// frame goes straight into the window, as smoothed edges do), and the frames of the
// finished room's celebration and photograph against play frames of the same level (and, taking
// turns in one case, the ratio of the two by stage of the celebration). It needs
// an OpenGL 3.3 context, from a hidden window on $DISPLAY (run it under xvfb-run); without one
// every case reports that and is skipped. The driver's threads matter on a software
// rasteriser: LP_NUM_THREADS=2 is a weak phone's share.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "app/desktop/GlRenderer.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/AppOptions.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuManager.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/Prefs.h"

using namespace hf;

namespace {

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
    window = SDL_CreateWindow("bench_render", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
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
    engine->SetScreenSize(540, 960);
    AppOptions::Current() = {false, false};
    Prefs::Install(PrefStore::Open(data.string()));
    AdNetworkSettings ads = AdNetwork::Get().Settings();
    ads.mode = AdMode::Off;
    ads.seed = 1;
    AdNetwork::Get().Configure(ads);
    SceneManager::Get().LoadScene(0);
    WaitForLevel();
  }

  // Waits for Level01 and lets the room settle (the camera's entry, props falling to rest).
  void WaitForLevel() {
    int frames = 0;
    while (SceneManager::Get().ActiveSceneName() != "Level01" && frames < 60 * 120) {
      engine->Step();
      ++frames;
    }
    if (SceneManager::Get().ActiveSceneName() != "Level01") {
      problem = "Level01 did not load within 120 s of game time";
      return;
    }
    for (int i = 0; i < 180; ++i) engine->Step();
  }

  // Level01 afresh, at rest and not yet done.
  void Reload() {
    SceneManager::Get().LoadScene(1);
    WaitForLevel();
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

struct Case {
  int width, height;
  bool shadows, multisampling;
  bool smoothEdges = false;  // without multisampling
  int scale = 100;           // the 3D view's size, percent of the screen's
  bool stepping = false;   // the game runs between frames
  bool levelDone = false;  // from the level's last task on: celebration, photograph, panel
};

// Per-pass milliseconds as counters, "<pass>_ms".
void PassCounters(benchmark::State& state, app::PassTimer& timer) {
  auto ms = timer.MeanMilliseconds();
  for (int i = 0; i < app::kPassCount; ++i)
    state.counters[std::string(app::PassName(static_cast<app::Pass>(i))) + "_ms"] = ms[static_cast<size_t>(i)];
  state.counters["gpu_timer"] = timer.UsesGpu() ? 1 : 0;
}

void DrawRoom(benchmark::State& state, const Case& c) {
  Room& room = Room::Get();
  if (!room.problem.empty()) {
    state.SkipWithError(room.problem.c_str());
    return;
  }
  if (c.stepping) room.Reload();  // a done level stays done
  if (!room.problem.empty()) {
    state.SkipWithError(room.problem.c_str());
    return;
  }
  room.engine->SetScreenSize(c.width, c.height);
  SDL_SetWindowSize(room.window, c.width, c.height);
  // The sizes the window would use (HOMEFIX_MSAA, HOMEFIX_SHADOW_MAP), each turned off for its cases.
  app::RenderSettings settings = app::RenderSettings::FromEnvironment();
  if (!c.multisampling) settings.samples = 0;
  if (!c.shadows) settings.shadowMapSize = 0;
  settings.smoothEdges = c.smoothEdges;
  settings.renderScale = c.scale;
  app::GlRenderer renderer(c.width, c.height, settings);
  if (!renderer.Ok()) {
    state.SkipWithError(("cannot draw: " + renderer.Error()).c_str());
    return;
  }
  if (c.multisampling && !renderer.Settings().samples) {
    state.SkipWithError("no multisampling (the driver has none, or HOMEFIX_MSAA is 0)");
    return;
  }
  if (c.shadows && !renderer.Settings().shadowMapSize) {
    state.SkipWithError("no shadow map (the driver cannot draw one, or HOMEFIX_SHADOW_MAP is 0)");
    return;
  }
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(room.window, &dw, &dh);
  auto frame = [&] {
    if (c.stepping) room.engine->Step();
    renderer.Render();
    renderer.PresentTo(dw, dh);
    glFinish();
  };
  // The first frames upload meshes and textures.
  for (int i = 0; i < 3; ++i) frame();
  if (c.levelDone) {
    GameManager* game = GameManager::Instance();
    if (!game) {
      state.SkipWithError("Level01 has no GameManager");
      return;
    }
    game->LevelDoneOnLoad();
  }
  const char* timing = std::getenv("HOMEFIX_PASS_TIMER");
  renderer.Timer().Enable(true, !(timing && std::string(timing) == "cpu"));
  double before = ProcessSeconds();
  for (auto _ : state) frame();
  double work = ProcessSeconds() - before;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The work a frame takes over all threads: steadier than wall time on a busy machine.
  state.counters["cpu_ms"] = work * 1e3 / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["samples"] = renderer.Settings().samples;
  state.counters["shadow_map"] = renderer.Settings().shadowMapSize;
  state.counters["smooth_edges"] = renderer.Settings().smoothEdges && !renderer.Settings().samples;
  state.counters["scale"] = renderer.Settings().renderScale;
  PassCounters(state, renderer.Timer());
}

// ------------------------------------------------------------------ the finished room by turns

// The stages of the celebration, told from what is on screen.
enum class Stage { Beat, Balloons, Photograph, Panel, Count };
const char* const kStageNames[] = {"beat", "balloons", "photograph", "panel"};

Stage StageNow() {
  GameManager* game = GameManager::Instance();
  MenuManager* menu = MenuManager::Instance();
  hf::Node* models = game ? game->GetNode()->Find("DoneModel/Models") : nullptr;
  hf::Node* photograph = menu ? menu->GetNode()->Find("Photograph") : nullptr;
  hf::Node* panelPhoto = menu ? menu->GetNode()->Find("LevelCompleted/Photo") : nullptr;
  if (panelPhoto && panelPhoto->ActiveInHierarchy() && panelPhoto->LocalScale().x > 0) return Stage::Panel;
  if (photograph && photograph->ActiveInHierarchy()) return Stage::Photograph;
  if (models && models->ActiveInHierarchy()) return Stage::Balloons;
  return Stage::Beat;
}

// Each iteration is one turn: the level afresh, play frames, then ten seconds from the level's
// end on, so that play and celebration frames are timed close together on a busy machine.
// Counters: the mean play frame, the celebration's mean against it overall and by stage, its
// slowest second (a stutter the eye sees) and its slowest frame.
void LevelDoneByTurns(benchmark::State& state, int width, int height) {
  Room& room = Room::Get();
  if (!room.problem.empty()) {
    state.SkipWithError(room.problem.c_str());
    return;
  }
  room.engine->SetScreenSize(width, height);
  SDL_SetWindowSize(room.window, width, height);
  // A software rasteriser's window: shadows, no multisampling, edges smoothed.
  app::RenderSettings settings = app::RenderSettings::FromEnvironment();
  settings.samples = 0;
  settings.smoothEdges = true;
  settings.renderScale = 100;
  app::GlRenderer renderer(width, height, settings);
  if (!renderer.Ok()) {
    state.SkipWithError(("cannot draw: " + renderer.Error()).c_str());
    return;
  }
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(room.window, &dw, &dh);
  auto frame = [&] {
    auto start = std::chrono::steady_clock::now();
    room.engine->Step();
    renderer.Render();
    renderer.PresentTo(dw, dh);
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  constexpr int kPlayFrames = 120, kDoneFrames = 600, kSecond = 60;
  double play = 0, done = 0, worstFrame = 0, worstSecond = 0;
  int64_t playFrames = 0, doneFrames = 0;
  double stageMs[static_cast<int>(Stage::Count)] = {};
  int64_t stageFrames[static_cast<int>(Stage::Count)] = {};
  for (auto _ : state) {
    state.PauseTiming();
    room.Reload();
    if (!room.problem.empty()) {
      state.SkipWithError(room.problem.c_str());
      return;
    }
    for (int i = 0; i < 3; ++i) frame();  // uploads
    state.ResumeTiming();
    for (int i = 0; i < kPlayFrames; ++i) play += frame();
    playFrames += kPlayFrames;
    GameManager* game = GameManager::Instance();
    if (!game) {
      state.SkipWithError("Level01 has no GameManager");
      return;
    }
    game->LevelDoneOnLoad();
    std::vector<double> ms;
    for (int i = 0; i < kDoneFrames; ++i) {
      ms.push_back(frame());
      const int stage = static_cast<int>(StageNow());
      stageMs[stage] += ms.back();
      ++stageFrames[stage];
      worstFrame = std::max(worstFrame, ms.back());
    }
    for (size_t i = 0; i + kSecond <= ms.size(); ++i) {
      double second = 0;
      for (size_t k = i; k < i + kSecond; ++k) second += ms[k];
      worstSecond = std::max(worstSecond, second / kSecond);
    }
    for (double m : ms) done += m;
    doneFrames += kDoneFrames;
  }
  const double playMean = play / static_cast<double>(std::max<int64_t>(1, playFrames));
  state.counters["play_ms"] = playMean;
  state.counters["done_ms"] = done / static_cast<double>(std::max<int64_t>(1, doneFrames));
  state.counters["done_ratio"] = state.counters["done_ms"] / playMean;
  for (int i = 0; i < static_cast<int>(Stage::Count); ++i)
    if (stageFrames[i])
      state.counters[std::string(kStageNames[i]) + "_ratio"] =
          stageMs[i] / static_cast<double>(stageFrames[i]) / playMean;
  state.counters["worst_second_ratio"] = worstSecond / playMean;
  state.counters["worst_frame_ratio"] = worstFrame / playMean;
}

void RegisterLevelDoneByTurns() {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    std::string size = std::to_string(w) + "x" + std::to_string(h);
    benchmark::RegisterBenchmark(("Level01/" + size + "/LevelDoneByTurns").c_str(),
                                 [w, h](benchmark::State& s) { LevelDoneByTurns(s, w, h); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
  }
}

// ------------------------------------------------------------------ registration

// Wall time: the drawing runs on the driver's threads, not this one.
void Register() {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    std::string size = std::to_string(w) + "x" + std::to_string(h);
    struct Kind {
      const char* name;
      bool shadows, multisampling, smoothEdges;
      int scale;
    };
    // ShadowsSmoothed and its smaller views are what a software rasteriser's window draws.
    for (Kind k : {Kind{"ShadowsAndMsaa", true, true, false, 100}, Kind{"Plain", false, false, false, 100},
                   Kind{"ShadowsOnly", true, false, false, 100}, Kind{"MsaaOnly", false, true, false, 100},
                   Kind{"ShadowsSmoothed", true, false, true, 100}, Kind{"ShadowsSmoothed75", true, false, true, 75},
                   Kind{"ShadowsSmoothed60", true, false, true, 60}}) {
      Case c{w, h, k.shadows, k.multisampling, k.smoothEdges, k.scale};
      benchmark::RegisterBenchmark(("Level01/" + size + "/" + k.name).c_str(),
                                   [c](benchmark::State& s) { DrawRoom(s, c); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MinTime(2);
    }
  }
  // The celebration and photograph against play, both with the game running, shadows on and
  // edges smoothed without multisampling (a software rasteriser's window): ten seconds of frames from the last task on
  // cover the balloons, the photograph and the finished-room panel.
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    std::string size = std::to_string(w) + "x" + std::to_string(h);
    for (bool done : {false, true}) {
      Case c{w, h, true, false, true, 100, true, done};
      benchmark::RegisterBenchmark(("Level01/" + size + (done ? "/LevelDone" : "/Play")).c_str(),
                                   [c](benchmark::State& s) { DrawRoom(s, c); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(done ? 600 : 240);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  RegisterLevelDoneByTurns();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
