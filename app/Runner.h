#pragma once
// The run: one engine, the save store, the trace, an optional input script and
// the frame loop, with or without a window. Headless runs use the simulated
// clock (fixed 1/60 s frames as fast as the machine goes, or HOMEFIX_FRAME_SECONDS
// each, for tests of a slow machine); a window uses the wall clock.
//
// Exit status: 0 at the end of the run, 1 for a run-time fault (a script event
// that cannot be played, no window, autoplay stuck), 2 for bad input found before the start
// (a script that cannot be read).

#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/Clock.h"

namespace hf {
class Engine;
class InputState;
}

namespace hf::app {

/// What a window adds to a run. Headless runs have none.
class Platform {
 public:
  virtual ~Platform() = default;
  /// Called once the engine exists: adds the renderer and the audio output; false with `error` set.
  virtual bool Attach(Engine& engine, std::string& error) = 0;
  /// Called before the engine goes: release what Attach added.
  virtual void Detach(Engine& engine) = 0;
  /// Feeds window events to the engine's input; false once the player closed the window.
  virtual bool PumpEvents(Engine& engine) = 0;
  /// Shows the frame just drawn.
  virtual void Present() = 0;
  /// Saves a PNG of the last frame drawn; false with `error` set.
  virtual bool Screenshot(const std::string& file, std::string& error) = 0;
  /// The game cannot go on: shows `line` to the player until they dismiss it.
  virtual void ShowError(const std::string& line) = 0;
  /// Where the presses of autoplay and of a script go when they take a way round (a page
  /// sends them back in as the browser's own touches); null: straight to the engine's input.
  virtual InputState* AutoplayInput() { return nullptr; }
};

/// One run, a frame at a time: Start, then Tick until it says stop, then Finish.
/// The desktop loops over Tick; the browser calls it from its own frame loop, since
/// a page must hand the main thread back after every frame.
class GameRun {
 public:
  GameRun(const Options& options, Platform* platform);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  /// Reads the script, takes the save, makes the engine and boots the first scene;
  /// false when the run cannot start (Finish then gives the status).
  bool Start();
  /// One frame: input, the script or autoplay, the engine's step, the screenshot,
  /// presenting. False once the run is over.
  bool Tick();
  /// Ends the run (idempotent); returns the exit status.
  int Finish();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

/// Plays the game; returns the exit status.
int RunGame(const Options& options, Platform* platform);

}  // namespace hf::app
