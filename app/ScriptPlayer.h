#pragma once
// Plays an InputScript: watches the trace, decides when each event is due and
// queues pointer events on the engine's input as a finger would make them.

#include <functional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/core/Input.h"

namespace hf::app {

class ScriptPlayer {
 public:
  struct Hooks {
    /// Screen point of a node: a collider's centre for taps, holds and drags, a UI
    /// rectangle's centre when `ui`. False with `error` set when there is none.
    std::function<bool(const std::string& path, bool ui, Vector2& out, std::string& error)> locate;
    /// Saves a PNG of the screen; false with `error` set when it cannot.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    Vector2 screenSize{1080, 1920};
  };

  ScriptPlayer(InputScript script, Hooks hooks);

  /// Every trace line, with its time field, as it is emitted.
  void OnTraceLine(const std::string& line);
  /// Called between frames with the game-clock time in seconds; queues input for the next
  /// frame. Returns false on a run-time fault, with `error` naming the event.
  bool Update(double now, InputState& input, std::string& error);

  bool QuitRequested() const { return quit_; }
  /// Every event has run and its gesture has ended.
  bool Finished() const { return next_ >= script_.events.size() && gesture_.kind == Gesture::None; }
  /// The first event not yet started (null when all have); for the end-of-run note.
  const ScriptEvent* Waiting() const { return next_ < script_.events.size() ? &script_.events[next_] : nullptr; }

 private:
  struct Gesture {
    enum Kind { None, Hold, Drag } kind = None;
    double start = 0, duration = 0;
    Vector2 from, to;
  };
  struct Line {
    double time;
    std::string text;  // without the time field
  };

  bool Resolve(const ScriptEvent& e, const ScriptTarget& t, bool ui, Vector2& out, std::string& error);
  bool Start(const ScriptEvent& e, double now, InputState& input, std::string& error);
  // Time the next event becomes due, or a negative number while it still waits for a line.
  double DueTime();

  InputScript script_;
  Hooks hooks_;
  size_t next_ = 0;
  std::vector<Line> lines_;  // emitted since what started the previous event (its own line, time or wait)
  double previousEnd_ = 0;   // when the previous event's gesture ended
  double matchedAt_ = -1;    // when the next event's "after" line came
  Gesture gesture_;
  bool quit_ = false;
};

}  // namespace hf::app
