// The whole game, headless, as --autoplay --ads off plays it from an empty save:
// game seconds per wall second over a fixed run, and the heaviest frames. A
// level's heaviest frame is the one in which its last task is done (the photograph
// is set up and the level-done sequence starts); frames that load a scene are
// counted apart. The frame that stores a level's end is also timed on its own, with
// the store as the game opens it (its log synced on the store's own thread), with a
// store whose syncs do nothing, and with that frame waiting for the sync (what
// syncing every commit in the frame would cost), so the three can be compared.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <time.h>
#include <unistd.h>

#include "engine/ads/AdNetwork.h"
#include "engine/core/AppOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/Prefs.h"
#include "game/autoplay/AutoplayDriver.h"

using namespace hf;

namespace {

constexpr double kGameSeconds = 300;

double ThreadCpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

enum class LevelEndSync { OwnThread = 0, None = 1, InTheFrame = 2 };

void BM_AutoplayAdsOff(benchmark::State& state) {
  namespace fs = std::filesystem;
  const auto sync = static_cast<LevelEndSync>(state.range(0));
  double heaviestDone = 0, heaviestPlay = 0, heaviestLoad = 0, speed = 0;
  double heaviestLevelEnd = 0, heaviestLevelEndCpu = 0;
  int levelEnds = 0;
  // The same in processor time of this thread: on a shared machine the wall clock
  // also counts the time others had the processor, and waits on the disk.
  double heaviestPlayCpu = 0, heaviestLoadCpu = 0;
  // Where the heaviest frames were (game time, scene), printed to find them again.
  std::string playAt, loadAt, playCpuAt;
  for (auto _ : state) {
    fs::path data = fs::temp_directory_path() / ("hf_bench_autoplay_" + std::to_string(::getpid()));
    fs::remove_all(data);
    {
      Engine engine(nullptr, 1);
      engine.SetScreenSize(1080, 1920);
      AppOptions::Current() = {true, true};
      AutoplayDriver driver;
      // From the start, and from a click on Continue, the next level loads until its scene line.
      bool taskDone = false, sceneLine = false, loading = true, levelEnd = false;
      Trace::SetSink([&](const std::string& line) {
        driver.OnTraceLine(line);
        if (line.find(" task ") != std::string::npos && line.ends_with(" done")) taskDone = true;
        if (line.find(" autoplay click Continue") != std::string::npos) loading = true;
        if (line.find(" scene ") != std::string::npos) sceneLine = true;
      });
      PrefStoreOptions options;
      if (sync == LevelEndSync::None) options.syncFile = [](int) { return 0; };
      Prefs::Install(PrefStore::Open(data.string(), options));
      // Heard in the frame that commits it, just after the commit.
      Prefs::SetWriteListener([&](const std::string& key, const std::string&) {
        if (key != "LevelIndex") return;
        levelEnd = true;
        if (sync == LevelEndSync::InTheFrame) Prefs::Store().WaitForSyncs();
      });
      AdNetworkSettings ads = AdNetwork::Get().Settings();
      ads.mode = AdMode::Off;
      ads.seed = 1;
      ads.closeAtEnd = true;
      AdNetwork::Get().Configure(ads);
      SceneManager::Get().LoadScene(0);
      using Clock = std::chrono::steady_clock;
      auto start = Clock::now();
      while (engine.GetTime().unscaledTime < kGameSeconds - 1e-9 && !driver.Failed()) {
        driver.Update(engine.GetTime().unscaledTime, engine.GetInput());
        taskDone = sceneLine = levelEnd = false;
        auto t0 = Clock::now();
        double c0 = ThreadCpuMicros();
        engine.Step();
        double cpu = ThreadCpuMicros() - c0;
        double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        auto where = [&] {
          return std::to_string(engine.GetTime().unscaledTime) + " s in " + engine.ActiveScene().Name();
        };
        if (levelEnd) {
          heaviestLevelEnd = std::max(heaviestLevelEnd, us);
          heaviestLevelEndCpu = std::max(heaviestLevelEndCpu, cpu);
          ++levelEnds;
        }
        if (loading || sceneLine) {
          if (us > heaviestLoad) heaviestLoad = us, loadAt = where();
          heaviestLoadCpu = std::max(heaviestLoadCpu, cpu);
        } else if (taskDone) {
          heaviestDone = std::max(heaviestDone, us);
        } else {
          if (us > heaviestPlay) heaviestPlay = us, playAt = where();
          if (cpu > heaviestPlayCpu) heaviestPlayCpu = cpu, playCpuAt = where();
        }
        if (sceneLine && engine.ActiveScene().Name() != "Loading") loading = false;
      }
      double wall = std::chrono::duration<double>(Clock::now() - start).count();
      speed = engine.GetTime().unscaledTime / wall;
      if (driver.Failed()) state.SkipWithError("autoplay got stuck");
      Trace::SetSink(nullptr);
      Prefs::SetWriteListener(nullptr);
      Prefs::Install(nullptr);
    }
    fs::remove_all(data);
  }
  std::fprintf(stderr,
               "heaviest play frame %.0f us at %s (in processor time %.0f us at %s); heaviest loading frame %.0f us "
               "at %s\n",
               heaviestPlay, playAt.c_str(), heaviestPlayCpu, playCpuAt.c_str(), heaviestLoad, loadAt.c_str());
  state.counters["x_real_time"] = speed;
  state.counters["level_done_frame_us"] = heaviestDone;
  state.counters["heaviest_play_frame_us"] = heaviestPlay;
  state.counters["heaviest_loading_frame_us"] = heaviestLoad;
  state.counters["heaviest_play_frame_cpu_us"] = heaviestPlayCpu;
  state.counters["heaviest_loading_frame_cpu_us"] = heaviestLoadCpu;
  state.counters["level_end_frame_us"] = heaviestLevelEnd;
  state.counters["level_end_frame_cpu_us"] = heaviestLevelEndCpu;
  state.counters["level_ends"] = levelEnds;
  const char* how[] = {"level ends synced on the store's thread", "no syncs", "level ends synced in the frame"};
  state.SetLabel(std::to_string(static_cast<int>(kGameSeconds)) + " game seconds, " + how[state.range(0)]);
}
BENCHMARK(BM_AutoplayAdsOff)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
