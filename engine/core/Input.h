#pragma once
// The input model: one primary pointer (mouse button or first touch), touches
// with their movement, and the vertical movement axis "Mouse Y". Platforms and
// scripts queue raw pointer events; each frame applies at most one press or
// release, so a quick tap is seen as a down frame and then an up frame.
//
// Two views: InputState is the raw pointer, which the interface (buttons,
// sliders) reads; Input is what the room and the tasks see. A press that begins
// over the interface belongs to the interface: from its down frame to its up
// frame Input reports no pointer, no touch and no movement, and no collider
// hears of it, wherever the finger goes meanwhile.

#include <deque>
#include <vector>
#include <string_view>

#include "engine/core/Math.h"

namespace hf {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;       ///< pixels, origin bottom left
  Vector2 deltaPosition;  ///< pixels moved since the last frame
  TouchPhase phase = TouchPhase::Began;
};

class InputState {
 public:
  // --- fed by the platform or a script (positions in pixels, origin bottom left)
  void QueueDown(Vector2 pos);
  void QueueMove(Vector2 pos);
  void QueueUp(Vector2 pos);
  /// Pixels per unit of the "Mouse Y" axis (the axis is movement / this).
  float mouseAxisPixelsPerUnit = 10.0f;
  /// Fingers down besides the primary pointer (touch screens); they only add to TouchCount.
  void SetExtraTouchCount(int count) { extraTouches_ = count < 0 ? 0 : count; }

  /// Applies queued events for a new frame.
  void BeginFrame();

  // --- read by the game
  bool PointerDown() const { return down_; }
  bool Pointer() const { return held_; }
  bool PointerUp() const { return up_; }
  Vector2 PointerPosition() const { return position_; }
  Vector2 PointerDelta() const { return delta_; }
  int TouchCount() const { return ((held_ || up_) ? 1 : 0) + extraTouches_; }
  Touch GetTouch(int index) const;
  float GetAxis(std::string_view name) const;
  bool HasPendingEvents() const { return !queue_.empty(); }

  /// The current press (down frame to up frame) began over the interface; set by the engine.
  bool PressOverUi() const { return pressOverUi_; }
  void SetPressOverUi(bool over) { pressOverUi_ = over; }
  /// How far, in pixels, the current press has been from where it began at most (also
  /// on its up frame; 0 when no press is under way).
  float PressTravel() const { return travel_; }

  /// A queued event, as given to QueueDown, QueueMove or QueueUp.
  struct QueuedEvent {
    enum Kind { Down, Move, Up } kind;
    Vector2 pos;
  };
  /// Takes the queued events away unapplied, oldest first: for a relay that passes a
  /// player's presses on by another way (a browser's own touch events).
  std::vector<QueuedEvent> TakeQueued();

 private:
  struct Event {
    enum Kind { Down, Move, Up } kind;
    Vector2 pos;
  };
  std::deque<Event> queue_;
  bool down_ = false, held_ = false, up_ = false;
  int extraTouches_ = 0;
  Vector2 position_{}, delta_{};
  bool pressOverUi_ = false;
  Vector2 pressStart_{};
  float travel_ = 0;
};

/// Static view of the current engine's input, as the room and the tasks see it
/// (a press that began over the interface is left out).
struct Input {
  static bool GetPointerDown();
  static bool GetPointer();
  static bool GetPointerUp();
  static Vector2 PointerPosition();
  static int TouchCount();
  static Touch GetTouch(int index);
  static float GetAxis(std::string_view name);
  /// How far the current press has strayed from where it began, at most, in pixels.
  static float PressTravel();
  /// The farthest a press may stray and still be a tap, in pixels: 3 % of the
  /// screen's shorter side. A press that goes farther is a swipe.
  static float TapSlop();
};

}  // namespace hf
