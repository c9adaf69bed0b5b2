/*
 * Animates a switch's knob, track colour and labels towards the state of the Toggle on the same
 * node. position_ runs from 0 (off) to 1 (on): Snap sets it at once, Update moves it a step per
 * frame, and both then call Apply to bring the look in line.
 */
#include "engine/ui/ToggleSwitch.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/Validation.h"
#include "engine/ui/Toggle.h"

namespace hf {

HF_REGISTER_COMPONENT(ToggleSwitch)

Toggle* ToggleSwitch::GetToggle() const { return GetComponent<Toggle>(); }

void ToggleSwitch::OnEnable() { Snap(); }

// Again on the first frame: the scene's owner may set the toggle after it was enabled.
void ToggleSwitch::Start() { Snap(); }

void ToggleSwitch::Snap() {
  Toggle* toggle = GetToggle();
  position_ = toggle && toggle->IsOn() ? 1.0f : 0.0f;
  Apply();
}

void ToggleSwitch::Update() {
  Toggle* toggle = GetToggle();
  float target = toggle && toggle->IsOn() ? 1.0f : 0.0f;
  // Exact comparison works because min and max below land on the target itself.
  if (position_ == target) return;
  // With seconds 0.2 and a frame of 0.016 the step is 0.08; 0 seconds finishes in one frame.
  float step = seconds > 0 ? Time::UnscaledDeltaTime() / seconds : 1.0f;
  position_ = target > position_ ? std::min(target, position_ + step) : std::max(target, position_ - step);
  Apply();
}

void ToggleSwitch::Apply() {
  // Eased, so the knob settles into its end rather than stopping hard.
  float p = position_ * position_ * (3 - 2 * position_);
  if (RectTransform* k = knob.Get())
    if (RectTransform* self = RectTransform::Of(GetNode())) {
      Vector2 size = self->Size(), own = k->Size();
      // A 100 x 40 switch with a 32 x 32 knob has inset 4 and travel 30: the knob's x runs from
      // -30 to 30, which leaves the same gap at the ends as above and below.
      float inset = std::max(0.0f, (size.y - own.y) * 0.5f);
      float travel = std::max(0.0f, (size.x - own.x) * 0.5f - inset);
      Vector2 at = k->AnchoredPosition();
      k->SetAnchoredPosition({Mathf::LerpUnclamped(-travel, travel, p), at.y});
    }
  if (Graphic* g = track.Get()) g->SetColor(Color::Lerp(offColor, onColor, p));
  if (Graphic* g = onLabel.Get()) g->SetOwnerAlpha(p);
  if (Graphic* g = offLabel.Get()) g->SetOwnerAlpha(1 - p);
}

void ToggleSwitch::Validate(ValidationReport& report) const {
  if (!GetToggle()) report.Fault(GetNode(), "ToggleSwitch: needs a Toggle on its node");
  if (!knob) report.Fault(GetNode(), "ToggleSwitch: knob is not set");
  if (seconds < 0) report.Fault(GetNode(), "ToggleSwitch: seconds " + std::to_string(seconds) + " is below 0");
}

}  // namespace hf
