#pragma once
// A slider: a value between minValue and maxValue (0..1 unless set) that the
// pointer sets by pressing on it and dragging; value-change handlers run on
// every change. The fill rectangle's anchors and the handle's anchors follow the
// value, so the look needs no code: the fill stretches from the start edge to
// the value, the handle sits at the value.

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace hf {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
HF_ENUM(SliderDirection, {"LeftToRight", SliderDirection::LeftToRight},
        {"RightToLeft", SliderDirection::RightToLeft}, {"BottomToTop", SliderDirection::BottomToTop},
        {"TopToBottom", SliderDirection::TopToBottom})

class Slider : public Selectable {
  HF_COMPONENT(Slider, Selectable)
  HF_FIELDS(Slider, value, minValue, maxValue, wholeNumbers, direction, fillRect, handleRect)

 public:
  float minValue = 0;
  float maxValue = 1;
  /// Values snap to whole numbers.
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  /// Stretched from the start edge of its parent to the value (optional).
  Ptr<RectTransform> fillRect;
  /// Placed at the value along its parent (optional).
  Ptr<RectTransform> handleRect;
  /// Runs with the new value after every change.
  UiEvent<float> onValueChanged;

  float Value() const { return value; }
  /// Clamped to the range (and snapped when whole); handlers run if it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// The value as 0..1 of the range.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);
  /// Brings the fill and handle anchors in line with the value.
  void RefreshVisuals();

 protected:
  void OnEnable() override { RefreshVisuals(); }
  void OnUiPointerDown(Vector2 screen) override { FollowPointer(screen); }
  void OnUiDrag(Vector2 screen) override { FollowPointer(screen); }

 private:
  void Set(float v, bool notify);
  void FollowPointer(Vector2 screen);
  float ClampValue(float v) const;
  float value = 0;
};

}  // namespace hf
