/*
 * Builds tweens for UI properties by pairing a getter and a setter for each one. Most go through
 * PropertyTween, which guards the component pointer for the tween's whole life; the two fades hand
 * over to Tweens::Fade after their own null check. Each function returns the tween to the caller,
 * with `to` as the end value and `seconds` as the length.
 */
#include "engine/ui/UiTweens.h"

namespace hf {

namespace {

// A null component gives a tween that writes nowhere; the game never passes one,
// but a broken scene reference must not crash. A component destroyed mid-tween
// is read as the default value and no longer written.
template <class C, class V, class Get, class Set>
Tween PropertyTween(C* component, Get get, Set set, V to, float seconds) {
  if (!component) return Tweens::To([] { return 0.0f; }, [](float) {}, 0.0f, seconds);
  Ptr<C> p(component);
  // The lambdas outlive this call, so they capture the guarded pointer, getter and setter by value
  // and test the pointer on every read and write.
  return Tweens::To([p, get] { return p ? get(*p) : V{}; },
                    [p, set](V v) {
                      if (p) set(*p, v);
                    },
                    to, seconds)
      .SetTarget(component);
}

}  // namespace

Tween UiTweens::Fade(CanvasGroup* group, float to, float seconds) {
  // Checked here because this path does not pass through PropertyTween.
  if (!group) return Tweens::To([] { return 0.0f; }, [](float) {}, 0.0f, seconds);
  return Tweens::Fade(group, to, seconds);
}

Tween UiTweens::Fade(Graphic* graphic, float to, float seconds) {
  if (!graphic) return Tweens::To([] { return 0.0f; }, [](float) {}, 0.0f, seconds);
  return Tweens::Fade(graphic, to, seconds);
}

// The type is written hf::Color because plain Color inside this class means this function.
Tween UiTweens::Color(Graphic* graphic, hf::Color to, float seconds) {
  return PropertyTween(
      graphic, [](Graphic& g) { return g.GetColor(); }, [](Graphic& g, hf::Color c) { g.SetColor(c); }, to, seconds);
}

Tween UiTweens::FillAmount(Image* image, float to, float seconds) {
  return PropertyTween(
      image, [](Image& i) { return i.FillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); }, to, seconds);
}

Tween UiTweens::AnchorPos(RectTransform* rect, Vector2 to, float seconds) {
  return PropertyTween(
      rect, [](RectTransform& r) { return r.AnchoredPosition(); },
      [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); }, to, seconds);
}

Tween UiTweens::AnchorPosX(RectTransform* rect, float to, float seconds) {
  // Only x is tweened. The setter reads the current y at each write instead of storing it at the
  // start, so an AnchorPosY tween or other code can move y meanwhile without being overwritten.
  return PropertyTween(
      rect, [](RectTransform& r) { return r.AnchoredPosition().x; },
      [](RectTransform& r, float v) { r.SetAnchoredPosition({v, r.AnchoredPosition().y}); }, to, seconds);
}

Tween UiTweens::AnchorPosY(RectTransform* rect, float to, float seconds) {
  // The mirror of AnchorPosX: x is read afresh at each write, so both can run on one element
  // together.
  return PropertyTween(
      rect, [](RectTransform& r) { return r.AnchoredPosition().y; },
      [](RectTransform& r, float v) { r.SetAnchoredPosition({r.AnchoredPosition().x, v}); }, to, seconds);
}

Tween UiTweens::SizeDelta(RectTransform* rect, Vector2 to, float seconds) {
  return PropertyTween(
      rect, [](RectTransform& r) { return r.SizeDelta(); }, [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); },
      to, seconds);
}

Tween UiTweens::Value(Slider* slider, float to, float seconds) {
  return PropertyTween(
      slider, [](Slider& s) { return s.Value(); }, [](Slider& s, float v) { s.SetValue(v); }, to, seconds);
}

}  // namespace hf
