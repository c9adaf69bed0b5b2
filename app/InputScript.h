#pragma once
// Input scripts: a list of timed gestures fed to the engine's input exactly as a
// finger would be, so a script drives the game through the same path as a player.
//
//   {"events": [
//     {"at": 1.0, "tap": "Room/Microwave"},
//     {"after": "task Microwave start", "delay": 0.5, "hold": [540, 600], "for": 2},
//     {"after": "task Microwave won", "click": "Canvas/Menu/NextBtn"},
//     {"drag": "Room/Tile", "to": [200, 300], "for": 0.5},
//     {"swipe": [300, 0], "for": 0.4, "from": [540, 960]},
//     {"down": [10, 10]}, {"move": [20, 20]}, {"up": [20, 20]},
//     {"screenshot": "shot.png"},
//     {"quit": true}
//   ]}
//
// When an event may start:
//   "at": S        S seconds of game-clock time after the start;
//   "after": P     once a trace line whose text after its time field starts with P has been
//                  emitted since the previous event started (the trace need not be printed);
//   neither        as soon as the previous event has finished;
//   "delay": S     that much later still.
// Events run one after another: an event starts no earlier than the end of the previous
// one's gesture (holds, drags and swipes take their "for" seconds).
//
// Targets are node paths from a scene root ("Canvas/Menu/NextBtn") or screen points
// [x, y] in pixels of the logical screen (--size), origin bottom left. A tap, hold or drag
// on a node uses the screen point of its collider's centre (the node's position when it
// has none) seen through the main camera; on a UI element, and for a click, the centre
// of its rectangle. Events are numbered from 1 in messages.
//
// A screenshot saves the window's screen as a PNG; a headless run draws nothing,
// so there it is one error line and the script goes on (the same script serves both).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace hf::app {

enum class ScriptAction {
  Tap = 0,
  Hold = 1,
  Drag = 2,
  Swipe = 3,
  Click = 4,
  Down = 5,
  Move = 6,
  Up = 7,
  Screenshot = 8,
  Quit = 9,
};

/// A node path or a screen point.
struct ScriptTarget {
  std::string path;             ///< empty when `point` is used
  Vector2 point;                ///< logical screen pixels, origin bottom left
  bool IsNode() const { return !path.empty(); }
};

struct ScriptEvent {
  int number = 0;               ///< 1 for the first event
  std::optional<double> at;     ///< seconds since start
  std::string after;            ///< trace prefix, without the time field
  double delay = 0;             ///< seconds
  ScriptAction action = ScriptAction::Tap;
  ScriptTarget target;          ///< tap, hold, click, down, move, up; where a drag or swipe starts
  bool hasFrom = false;         ///< swipe: `target` was given (else the screen centre)
  ScriptTarget to;              ///< drag
  Vector2 swipe;                ///< swipe movement in pixels
  double duration = 0;          ///< "for": hold, drag, swipe
  std::string file;             ///< screenshot
};

struct InputScript {
  std::string file;             ///< for messages
  std::vector<ScriptEvent> events;

  /// Reads a script file; on a fault returns false with `error` set to one line
  /// ("script <file>: event <n>: <fault>").
  static bool Load(const std::string& path, InputScript& out, std::string& error);
  /// The same from text; `file` names it in messages.
  static bool Parse(const std::string& text, const std::string& file, InputScript& out, std::string& error);
};

const char* ScriptActionName(ScriptAction a);

}  // namespace hf::app
