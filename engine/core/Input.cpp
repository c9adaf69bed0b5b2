#include "engine/core/Input.h"

#include "engine/core/Engine.h"

namespace hf {

void InputState::QueueDown(Vector2 pos) { queue_.push_back({Event::Down, pos}); }
void InputState::QueueMove(Vector2 pos) { queue_.push_back({Event::Move, pos}); }
void InputState::QueueUp(Vector2 pos) { queue_.push_back({Event::Up, pos}); }

void InputState::BeginFrame() {
  Vector2 before = position_;
  down_ = false;
  up_ = false;
  // Moves apply freely; a press or release ends the frame's events so that each
  // transition gets a frame of its own.
  while (!queue_.empty()) {
    Event e = queue_.front();
    if (e.kind == Event::Move) {
      position_ = e.pos;
      queue_.pop_front();
      continue;
    }
    if (e.kind == Event::Down) {
      if (held_) {  // a second down without an up: treat as a move
        position_ = e.pos;
        queue_.pop_front();
        continue;
      }
      position_ = e.pos;
      down_ = true;
      held_ = true;
      before = e.pos;  // a new touch starts with no movement
      queue_.pop_front();
      break;
    }
    // Up
    if (!held_) {
      queue_.pop_front();
      continue;
    }
    if (down_) break;  // keep the up for the next frame
    position_ = e.pos;
    held_ = false;
    up_ = true;
    queue_.pop_front();
    break;
  }
  delta_ = position_ - before;
}

Touch InputState::GetTouch(int index) const {
  Touch t;
  t.fingerId = 0;
  t.position = position_;
  t.deltaPosition = delta_;
  if (down_) t.phase = TouchPhase::Began;
  else if (up_) t.phase = TouchPhase::Ended;
  else if (delta_.x != 0 || delta_.y != 0) t.phase = TouchPhase::Moved;
  else t.phase = TouchPhase::Stationary;
  return t;
}

float InputState::GetAxis(std::string_view name) const {
  if (name == "Mouse Y") return delta_.y / mouseAxisPixelsPerUnit;
  if (name == "Mouse X") return delta_.x / mouseAxisPixelsPerUnit;
  return 0;
}

bool Input::GetPointerDown() { return Engine::Current().GetInput().PointerDown(); }
bool Input::GetPointer() { return Engine::Current().GetInput().Pointer(); }
bool Input::GetPointerUp() { return Engine::Current().GetInput().PointerUp(); }
Vector2 Input::PointerPosition() { return Engine::Current().GetInput().PointerPosition(); }
int Input::TouchCount() { return Engine::Current().GetInput().TouchCount(); }
Touch Input::GetTouch(int i) { return Engine::Current().GetInput().GetTouch(i); }
float Input::GetAxis(std::string_view name) { return Engine::Current().GetInput().GetAxis(name); }

}  // namespace hf
