#pragma once
// The look of an on/off switch over the toggle on the same node: a knob that
// slides to the right end of the track when the toggle is on and to the left end
// when it is off, the track's colour passing from `offColor` to `onColor`, and
// the labels for each state fading with it. The knob moves over `seconds` (game
// time without its scale, so a paused game's menu still slides); it stands at its
// end at once whenever the switch is shown.

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace hf {

class Toggle;

class ToggleSwitch : public Component {
  HF_COMPONENT(ToggleSwitch, Component)
  HF_FIELDS(ToggleSwitch, knob, track, onColor, offColor, onLabel, offLabel, seconds)

 public:
  /// Centred on the track; slides along it, as far from each end as from the top and bottom.
  Ptr<RectTransform> knob;
  /// Tinted between the two colours.
  Ptr<Graphic> track;
  Color onColor{0.26f, 0.66f, 0.34f, 1};
  Color offColor{0.82f, 0.84f, 0.87f, 1};
  /// Shown while on / while off (either may be unset).
  Ptr<Graphic> onLabel;
  Ptr<Graphic> offLabel;
  float seconds = 0.15f;

  /// 0 with the knob at the off end, 1 at the on end.
  float Position() const { return position_; }
  Toggle* GetToggle() const;

  void Validate(ValidationReport& report) const override;

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  void Snap();
  void Apply();
  float position_ = 0;
};

}  // namespace hf
