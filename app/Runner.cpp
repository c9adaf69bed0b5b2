#include "app/Runner.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>

#include "app/Bindings.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "engine/core/AppOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/data/Asset.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataDirLock.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/Prefs.h"
#include "game/autoplay/AutoplayDriver.h"

namespace hf::app {

namespace {

void PrintLine(FILE* f, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), f);
  std::fputc('\n', f);
  std::fflush(f);
}

}  // namespace

int RunGame(const Options& o, Platform* platform) {
  // Bad input is found before anything starts, so a broken script costs no run.
  std::optional<ScriptPlayer> player;
  std::optional<AutoplayDriver> autoplay;
  InputScript script;
  if (!o.scriptFile.empty()) {
    std::string error;
    if (!InputScript::Load(o.scriptFile, script, error)) {
      PrintLine(stderr, "homefix: " + error);
      return 2;
    }
  }

  // Tests play a slow machine headless: every frame this long.
  double frameSeconds = 0;
  if (const char* step = std::getenv("HOMEFIX_FRAME_SECONDS"); step && *step && !platform) {
    char* end = nullptr;
    frameSeconds = std::strtod(step, &end);
    if (*end != '\0' || !(frameSeconds > 0 && frameSeconds <= 1)) {
      PrintLine(stderr, std::string("homefix: HOMEFIX_FRAME_SECONDS: \"") + step + "\" is not a number of seconds in (0, 1]");
      return 2;
    }
  }

  // Two games on one save would overwrite each other's progress.
  std::string lockProblem;
  auto lock = DataDirLock::Take(o.dataDir.empty() ? DefaultDataDir() : o.dataDir, lockProblem);
  if (!lock) {
    PrintLine(stderr, "homefix: " + lockProblem);
    return 1;
  }

  if (!o.contentDir.empty()) Assets::SetContentRoot(o.contentDir);
  uint64_t seed = o.seed ? *o.seed : std::random_device{}();
  std::unique_ptr<Clock> clock;
  if (platform) {
    clock = std::make_unique<RealClock>();
  } else if (frameSeconds > 0) {
    clock = std::make_unique<SimulatedClock>(frameSeconds);
  }
  int status = 0;
  {
    Engine engine(std::move(clock), seed);
    engine.SetScreenSize(o.width, o.height);
    AppOptions::Current() = {o.autoplay, o.headless};

    if (!o.scriptFile.empty()) {
      ScriptPlayer::Hooks hooks;
      hooks.locate = LocateNode;
      hooks.screenshot = [platform](const std::string& file, std::string& error) {
        if (!platform) {
          error = "a headless run draws nothing, so there is no screen to save";
          return false;
        }
        return platform->Screenshot(file, error);
      };
      hooks.screenSize = {static_cast<float>(o.width), static_cast<float>(o.height)};
      player.emplace(std::move(script), std::move(hooks));
    }
    if (o.autoplay) autoplay.emplace();
    // Scripts and autoplay follow trace lines, so the sink is there even when nothing is printed.
    if (o.trace || player || autoplay) {
      bool print = o.trace;
      ScriptPlayer* p = player ? &*player : nullptr;
      AutoplayDriver* a = autoplay ? &*autoplay : nullptr;
      Trace::SetSink([print, p, a](const std::string& line) {
        if (print) PrintLine(stdout, line);
        if (p) p->OnTraceLine(line);
        if (a) a->OnTraceLine(line);
      });
    }

    InstallPrefs(o.dataDir);
    // Unlocked matters only to a game that writes the save; a read-only one has said so already.
    if (!lockProblem.empty() && Prefs::Store().IsPersistent()) Log::Error(lockProblem);
    ApplyLanguage(o.lang);
    // In a window the player closes an advertisement; a script or autoplay cannot.
    ApplyAdsMode(o.ads, seed, !platform || player || o.autoplay);
    std::string error;
    if (platform && !platform->Attach(engine, error)) {
      PrintLine(stderr, "homefix: " + error);
      status = 1;
    } else if (!BootFirstScene(error)) {
      PrintLine(stderr, "homefix: " + error);
      status = 1;
    }

    bool shotTaken = o.screenshotFile.empty();
    int64_t frame = 0;
    while (status == 0) {
      auto& time = engine.GetTime();
      if (o.frames && frame >= *o.frames) break;
      if (o.seconds && time.unscaledTime >= *o.seconds - 1e-9) break;
      if (platform && !platform->PumpEvents(engine)) break;
      if (player) {
        if (!player->Update(time.unscaledTime, engine.GetInput(), error)) {
          PrintLine(stderr, "homefix: " + error);
          status = 1;
          break;
        }
        if (player->QuitRequested()) break;
      }
      if (autoplay) {
        autoplay->Update(time.unscaledTime, engine.GetInput());
        if (autoplay->Failed()) {
          status = 1;
          break;
        }
      }
      engine.Step();
      ++frame;
      // A scene the game needs cannot be had (its file or a prefab is missing): nothing would
      // ever replace the loading screen, so say which file and stop.
      if (std::string stop = SceneManager::Get().TakeStoppingError(); !stop.empty()) {
        PrintLine(stderr, "homefix: cannot go on: " + stop);
        if (platform) platform->ShowError(stop);
        status = 1;
        break;
      }
      if (!shotTaken && time.unscaledTime >= o.screenshotAt.value_or(0) - 1e-9) {
        shotTaken = true;
        if (!platform->Screenshot(o.screenshotFile, error)) PrintLine(stderr, "homefix: " + error);
      }
      if (platform) platform->Present();
    }
    if (player && status == 0 && !player->QuitRequested())
      if (const ScriptEvent* e = player->Waiting())
        Log::Info("script " + o.scriptFile + ": the run ended before event " + std::to_string(e->number) +
                  (e->after.empty() ? std::string() : " (waiting for \"" + e->after + "\")"));

    if (platform && frame > 0 && engine.GetTime().unscaledTime > 0) {
      char line[128];
      double t = engine.GetTime().unscaledTime;
      std::snprintf(line, sizeof line, "homefix: %lld frames in %.1f s (%.1f frames per second)",
                    static_cast<long long>(frame), t, static_cast<double>(frame) / t);
      Log::Info(line);
    }
    if (platform) platform->Detach(engine);
  }
  UninstallPrefs();
  Trace::SetSink(nullptr);
  return status;
}

}  // namespace hf::app
