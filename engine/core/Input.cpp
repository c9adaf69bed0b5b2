#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace hf {

void InputState::QueueDown(Vector2 pos) { queue_.push_back({Event::Down, pos}); }
void InputState::QueueMove(Vector2 pos) { queue_.push_back({Event::Move, pos}); }
void InputState::QueueUp(Vector2 pos) { queue_.push_back({Event::Up, pos}); }

std::vector<InputState::QueuedEvent> InputState::TakeQueued() {
  std::vector<QueuedEvent> out;
  out.reserve(queue_.size());
  for (const Event& e : queue_)
    out.push_back({e.kind == Event::Down ? QueuedEvent::Down : e.kind == Event::Move ? QueuedEvent::Move : QueuedEvent::Up,
                   e.pos});
  queue_.clear();
  return out;
}

void InputState::BeginFrame() {
  Vector2 before = position_;
  down_ = false;
  up_ = false;
  if (!held_) {  // the last press ended with the last frame
    pressOverUi_ = false;
    travel_ = 0;
  }
  // Every point a held press passes counts for its travel, also within one frame.
  auto moveTo = [this](Vector2 pos) {
    position_ = pos;
    if (held_) travel_ = std::max(travel_, (pos - pressStart_).Magnitude());
  };
  // Moves apply freely; a press or release ends the frame's events so that each
  // transition gets a frame of its own.
  while (!queue_.empty()) {
    Event e = queue_.front();
    if (e.kind == Event::Move) {
      moveTo(e.pos);
      queue_.pop_front();
      continue;
    }
    if (e.kind == Event::Down) {
      if (held_) {  // a second down without an up: treat as a move
        moveTo(e.pos);
        queue_.pop_front();
        continue;
      }
      position_ = e.pos;
      down_ = true;
      held_ = true;
      before = e.pos;  // a new touch starts with no movement
      pressStart_ = e.pos;
      queue_.pop_front();
      break;
    }
    // Up
    if (!held_) {
      queue_.pop_front();
      continue;
    }
    if (down_) break;  // keep the up for the next frame
    moveTo(e.pos);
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

namespace {
const InputState& Raw() { return Engine::Current().GetInput(); }
/// The current press is the interface's.
bool Claimed() { return Raw().PressOverUi(); }
}  // namespace

bool Input::GetPointerDown() { return !Claimed() && Raw().PointerDown(); }
bool Input::GetPointer() { return !Claimed() && Raw().Pointer(); }
bool Input::GetPointerUp() { return !Claimed() && Raw().PointerUp(); }
Vector2 Input::PointerPosition() { return Raw().PointerPosition(); }
int Input::TouchCount() {
  const InputState& in = Raw();
  return in.TouchCount() - (Claimed() && (in.Pointer() || in.PointerUp()) ? 1 : 0);
}
Touch Input::GetTouch(int i) {
  Touch t = Raw().GetTouch(i);
  if (Claimed()) {
    t.deltaPosition = {};
    if (t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
  }
  return t;
}
float Input::GetAxis(std::string_view name) { return Claimed() ? 0 : Raw().GetAxis(name); }
float Input::PressTravel() { return Raw().PressTravel(); }
float Input::TapSlop() {
  const Engine& e = Engine::Current();
  return 0.03f * static_cast<float>(std::min(e.ScreenWidth(), e.ScreenHeight()));
}

}  // namespace hf
