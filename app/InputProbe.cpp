/*
 * Turns pointer and click callbacks into writes to the save store; the counters are read back and
 * raised by one, so they go on from the stored value.
 */
#include "app/InputProbe.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"

namespace hf::app {

HF_REGISTER_COMPONENT(InputProbe)

void InputProbe::Count(const std::string& what) { Prefs::SetInt(key + what, Prefs::GetInt(key + what) + 1); }

void InputProbe::Start() {
  if (auto* b = GetComponent<Button>()) b->onClick.Add(WhileAlive([this] { Count("Click"); }));
}

void InputProbe::OnPointerDown() {
  downAt_ = Time::UnscaledTime();
  Count("Down");
}

void InputProbe::OnPointerUp() {
  Count("Up");
  // Rounded, because a difference of doubles can fall just short of a whole millisecond; 0.25 s
  // gives 250.
  Prefs::SetInt(key + "Held", static_cast<int>(std::lround((Time::UnscaledTime() - downAt_) * 1000)));
  Vector2 p = Input::PointerPosition();
  char at[48];
  std::snprintf(at, sizeof at, "%.0f,%.0f", p.x, p.y);
  Prefs::SetString(key + "UpAt", at);
}

}  // namespace hf::app
