/*
 * Takes one game from set-up to exit status, with all its state in GameRun::State. Start builds
 * things in order of need: script and environment checks, save lock, engine, trace sink, save
 * store, window, first scene. Tick checks the limits, takes window events, lets the script and
 * autoplay queue input, steps the engine and presents. A false return from either leaves the
 * clean-up to Finish, which undoes just what was set up and which the destructor calls too.
 */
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

// Written by length, so a '%' or a NUL in the line goes out as it is. The flush lets a reader on a
// pipe see each line at once.
void PrintLine(FILE* f, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), f);
  std::fputc('\n', f);
  std::fflush(f);
}

}  // namespace

struct GameRun::State {
  Options o;
  Platform* platform = nullptr;
  std::optional<ScriptPlayer> player;
  std::optional<AutoplayDriver> autoplay;
  std::unique_ptr<DataDirLock> lock;
  std::unique_ptr<Engine> engine;
  // This flag and `attached` record how far Start got, so that Finish can follow a Start that
  // failed half-way.
  bool prefsInstalled = false;
  bool attached = false;
  bool finished = false;
  // True until Start has succeeded, and then false only if a screenshot file was asked for.
  bool shotTaken = true;
  int status = 0;
  int64_t frame = 0;
};

// Copies the options but borrows the platform, which must live until Finish has run.
GameRun::GameRun(const Options& options, Platform* platform) : s_(std::make_unique<State>()) {
  s_->o = options;
  s_->platform = platform;
}

GameRun::~GameRun() { Finish(); }

// Each failure prints its line and sets the status before returning: 2 for a bad script or
// environment value, 1 for the rest.
bool GameRun::Start() {
  State& s = *s_;
  const Options& o = s.o;
  Platform* platform = s.platform;
  // Bad input is found before anything starts, so a broken script costs no run.
  InputScript script;
  if (!o.scriptFile.empty()) {
    std::string error;
    if (!InputScript::Load(o.scriptFile, script, error)) {
      PrintLine(stderr, "homefix: " + error);
      s.status = 2;
      return false;
    }
  }

  // Tests play a slow machine headless: every frame this long.
  double frameSeconds = 0;
  if (const char* step = std::getenv("HOMEFIX_FRAME_SECONDS"); step && *step && !platform) {
    char* end = nullptr;
    frameSeconds = std::strtod(step, &end);
    // "0.05s" fails on its trailing text, and "nan" fails because the range test is negated as a
    // whole rather than written as two rejections.
    if (*end != '\0' || !(frameSeconds > 0 && frameSeconds <= 1)) {
      PrintLine(stderr, std::string("homefix: HOMEFIX_FRAME_SECONDS: \"") + step + "\" is not a number of seconds in (0, 1]");
      s.status = 2;
      return false;
    }
  }

  // Two games on one save would overwrite each other's progress.
  std::string lockProblem;
  // A lock can come back with lockProblem set as well; that text is kept and logged once the store
  // is open.
  s.lock = DataDirLock::Take(o.dataDir.empty() ? DefaultDataDir() : o.dataDir, lockProblem);
  if (!s.lock) {
    PrintLine(stderr, "homefix: " + lockProblem);
    s.status = 1;
    return false;
  }

  if (!o.contentDir.empty()) Assets::SetContentRoot(o.contentDir);
  // The same seed goes to the engine and to the advertising network, so one --seed value fixes
  // both.
  uint64_t seed = o.seed ? *o.seed : std::random_device{}();
  std::unique_ptr<Clock> clock;
  if (platform) {
    clock = std::make_unique<RealClock>();
  } else if (frameSeconds > 0) {
    clock = std::make_unique<SimulatedClock>(frameSeconds);
  }
  s.engine = std::make_unique<Engine>(std::move(clock), seed);
  Engine& engine = *s.engine;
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
    s.player.emplace(std::move(script), std::move(hooks));
  }
  if (o.autoplay) s.autoplay.emplace();
  // Scripts and autoplay follow trace lines, so the sink is there even when nothing is printed.
  if (o.trace || s.player || s.autoplay) {
    bool print = o.trace;
    // These point into the optionals inside State, which are not filled again, so they hold until
    // Finish clears the sink.
    ScriptPlayer* p = s.player ? &*s.player : nullptr;
    AutoplayDriver* a = s.autoplay ? &*s.autoplay : nullptr;
    Trace::SetSink([print, p, a](const std::string& line) {
      if (print) PrintLine(stdout, line);
      if (p) p->OnTraceLine(line);
      if (a) a->OnTraceLine(line);
    });
  }

  // Comes after the sink is set, so a script or autoplay also sees the writes made while the first
  // scene starts.
  InstallPrefs(o.dataDir);
  s.prefsInstalled = true;
  // Unlocked matters only to a game that writes the save; a read-only one has said so already.
  if (!lockProblem.empty() && Prefs::Store().IsPersistent()) Log::Error(lockProblem);
  ApplyLanguage(o.lang);
  // In a window the player closes an advertisement; a script or autoplay cannot.
  ApplyAdsMode(o.ads, seed, !platform || s.player || o.autoplay);
  std::string error;
  // Detached at the end even when attaching fails half-way.
  s.attached = platform != nullptr;
  if (platform && !platform->Attach(engine, error)) {
    PrintLine(stderr, "homefix: " + error);
    s.status = 1;
    return false;
  }
  if (!BootFirstScene(error)) {
    PrintLine(stderr, "homefix: " + error);
    s.status = 1;
    return false;
  }
  s.shotTaken = o.screenshotFile.empty();
  return true;
}

bool GameRun::Tick() {
  State& s = *s_;
  // A nonzero status also stops a run whose Start failed after the engine was made.
  if (s.finished || !s.engine || s.status != 0) return false;
  const Options& o = s.o;
  Platform* platform = s.platform;
  Engine& engine = *s.engine;
  std::string error;
  auto& time = engine.GetTime();
  // Checked before the step: with --frames=10, frames 0 to 9 are stepped and the eleventh Tick
  // returns false.
  if (o.frames && s.frame >= *o.frames) return false;
  // Sixty steps of 1/60 s may add up to slightly less than 1; without the slack --seconds=1 could
  // play one frame too many.
  if (o.seconds && time.unscaledTime >= *o.seconds - 1e-9) return false;
  if (platform && !platform->PumpEvents(engine)) return false;
  InputState* relay = platform ? platform->AutoplayInput() : nullptr;
  if (s.player) {
    // Runs before Step, so that input queued straight to the engine is there for this frame.
    if (!s.player->Update(time.unscaledTime, relay ? *relay : engine.GetInput(), error)) {
      PrintLine(stderr, "homefix: " + error);
      s.status = 1;
      return false;
    }
    if (s.player->QuitRequested()) return false;
  }
  if (s.autoplay) {
    s.autoplay->Update(time.unscaledTime, relay ? *relay : engine.GetInput());
    if (s.autoplay->Failed()) {
      s.status = 1;
      return false;
    }
  }
  engine.Step();
  ++s.frame;
  // A scene the game needs cannot be had (its file or a prefab is missing): nothing would
  // ever replace the loading screen, so say which file and stop.
  if (std::string stop = SceneManager::Get().TakeStoppingError(); !stop.empty()) {
    PrintLine(stderr, "homefix: cannot go on: " + stop);
    if (platform) platform->ShowError(stop);
    s.status = 1;
    return false;
  }
  // `time` is a reference and already shows the time after Step. Without --screenshot-at the bound
  // is 0, so the first frame is taken.
  if (!s.shotTaken && time.unscaledTime >= o.screenshotAt.value_or(0) - 1e-9) {
    // Set before the attempt, so a failed save prints one error and is not tried again each frame.
    s.shotTaken = true;
    if (!platform->Screenshot(o.screenshotFile, error)) PrintLine(stderr, "homefix: " + error);
  }
  if (platform) platform->Present();
  return true;
}

int GameRun::Finish() {
  State& s = *s_;
  if (s.finished) return s.status;
  // Makes a second call, such as the destructor's, return the same status without undoing anything
  // twice.
  s.finished = true;
  const Options& o = s.o;
  if (s.engine) {
    Engine& engine = *s.engine;
    // A script that still has events is reported only if the run neither failed nor was ended by
    // the script's own quit.
    if (s.player && s.status == 0 && !s.player->QuitRequested())
      if (const ScriptEvent* e = s.player->Waiting())
        Log::Info("script " + o.scriptFile + ": the run ended before event " + std::to_string(e->number) +
                  (e->after.empty() ? std::string() : " (waiting for \"" + e->after + "\")"));

    // Keeps the division below from a zero time; 600 frames in 10 s print as 60.0 frames per
    // second.
    if (s.platform && s.frame > 0 && engine.GetTime().unscaledTime > 0) {
      char line[128];
      double t = engine.GetTime().unscaledTime;
      std::snprintf(line, sizeof line, "homefix: %lld frames in %.1f s (%.1f frames per second)",
                    static_cast<long long>(s.frame), t, static_cast<double>(s.frame) / t);
      Log::Info(line);
    }
    // The platform lets go while the engine still exists, and the engine goes before the save
    // store and the sink, so writes made during its teardown still have somewhere to go.
    if (s.attached) s.platform->Detach(engine);
    s.engine.reset();
  }
  if (s.prefsInstalled) UninstallPrefs();
  Trace::SetSink(nullptr);
  // Released last, so no other run can take the save while this one still has it open.
  s.lock.reset();
  return s.status;
}

// Finish runs even when Start failed, since it supplies the status.
int RunGame(const Options& o, Platform* platform) {
  GameRun run(o, platform);
  if (run.Start())
    while (run.Tick()) {
    }
  return run.Finish();
}

}  // namespace hf::app
