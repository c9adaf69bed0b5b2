/*
 * Turns a pointer position or a given number into a clamped value and moves the fill and handle
 * anchors to match. Presses and drags go through FollowPointer and SetNormalizedValue to Set,
 * where SetValue from code also ends up. Set stops when the clamped value equals the current one,
 * so handlers run on real changes only.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace hf {

HF_REGISTER_COMPONENT(Slider)

namespace {
bool Horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

float Slider::ClampValue(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  v = ClampValue(v);
  if (v == value) return;
  value = v;
  // The anchors move before the handlers run, so a handler sees the look matching the new value.
  RefreshVisuals();
  if (notify) onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  // A range that runs downwards works too: from 10 to 0, value 4 gives -6 / -10 = 0.6.
  return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t)); }

void Slider::RefreshVisuals() {
  float t = NormalizedValue();
  bool h = Horizontal(direction);
  bool rev = Reversed(direction);
  auto along = [h](Vector2& v) -> float& { return h ? v.x : v.y; };
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 lo = fill->anchorMin, hi = fill->anchorMax;
    // Only the slide axis is touched. Reversed at t = 0.25, the fill spans 0.75 to 1.
    along(lo) = rev ? 1 - t : 0;
    along(hi) = rev ? 1 : t;
    fill->anchorMin = lo;
    fill->SetAnchorMax(hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 lo = handle->anchorMin, hi = handle->anchorMax;
    along(lo) = along(hi) = rev ? 1 - t : t;
    handle->anchorMin = lo;
    handle->SetAnchorMax(hi);
  }
}

void Slider::FollowPointer(Vector2 screen) {
  // The track is what the fill or the handle moves along; without either, the slider itself.
  RectTransform* track = nullptr;
  if (RectTransform* f = fillRect.Get()) track = RectTransform::Of(f->GetNode()->Parent());
  if (!track)
    if (RectTransform* hnd = handleRect.Get()) track = RectTransform::Of(hnd->GetNode()->Parent());
  if (!track) track = RectTransform::Of(GetNode());
  if (!track) return;
  Vector2 local;
  if (!track->ScreenPointToLocal(screen, local)) return;
  UiRect r = track->Rect();
  bool h = Horizontal(direction);
  float size = h ? r.width : r.height;
  if (size <= 0) return;
  // Local points are relative to the pivot: width 200 and pivot 0.5 give r.x = -100, so local.x =
  // -50 becomes t = 0.25.
  float t = h ? (local.x - r.x) / size : (local.y - r.y) / size;
  if (Reversed(direction)) t = 1 - t;
  SetNormalizedValue(t);
}

}  // namespace hf
