#pragma once
// Tweens of UI values: alpha, fill amount, anchored position and slider value.
// Each tween's target is the component it changes, so Tweens::Kill(component)
// stops it and destroying the component kills it silently.
//
//   UiTweens::Fade(skipGroup, 1, 0.5f);
//   UiTweens::AnchorPosY(switchContent, switchContent->Size().y / 2, 0.35f).SetAutoKill(false).Pause();

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace hf {

struct UiTweens {
  /// Alpha of a canvas group, image, raw image or label.
  static Tween Fade(CanvasGroup* group, float to, float seconds);
  static Tween Fade(Graphic* graphic, float to, float seconds);
  /// The whole colour of an element, alpha included.
  static Tween Color(Graphic* graphic, hf::Color to, float seconds);
  /// Fill amount of an image (kept in 0..1 even by overshooting eases).
  static Tween FillAmount(Image* image, float to, float seconds);
  /// Anchored position, or one of its coordinates, in canvas units.
  static Tween AnchorPos(RectTransform* rect, Vector2 to, float seconds);
  static Tween AnchorPosX(RectTransform* rect, float to, float seconds);
  static Tween AnchorPosY(RectTransform* rect, float to, float seconds);
  /// Size delta, in canvas units.
  static Tween SizeDelta(RectTransform* rect, Vector2 to, float seconds);
  /// A slider's value; its value-change handlers run on every step.
  static Tween Value(Slider* slider, float to, float seconds);
};

}  // namespace hf
