#include "engine/ui/UiTweens.h"

namespace hf {

// A null component gives a tween that writes nowhere; the game never passes one,
// but a broken scene reference must not crash.
#define HF_UI_TWEEN_GUARD(p) \
  if (!(p)) return Tweens::To([] { return 0.0f; }, [](float) {}, 0.0f, seconds)

Tween UiTweens::Fade(CanvasGroup* group, float to, float seconds) {
  HF_UI_TWEEN_GUARD(group);
  return Tweens::Fade(group, to, seconds);
}

Tween UiTweens::Fade(Graphic* graphic, float to, float seconds) {
  HF_UI_TWEEN_GUARD(graphic);
  return Tweens::Fade(graphic, to, seconds);
}

Tween UiTweens::Color(Graphic* graphic, hf::Color to, float seconds) {
  HF_UI_TWEEN_GUARD(graphic);
  Ptr<Graphic> g(graphic);
  return Tweens::To([g] { return g ? g->GetColor() : hf::Color{}; },
                    [g](hf::Color c) {
                      if (g) g->SetColor(c);
                    },
                    to, seconds)
      .SetTarget(graphic);
}

Tween UiTweens::FillAmount(Image* image, float to, float seconds) {
  HF_UI_TWEEN_GUARD(image);
  Ptr<Image> im(image);
  return Tweens::To([im] { return im ? im->FillAmount() : 0.0f; },
                    [im](float v) {
                      if (im) im->SetFillAmount(v);
                    },
                    to, seconds)
      .SetTarget(image);
}

Tween UiTweens::AnchorPos(RectTransform* rect, Vector2 to, float seconds) {
  HF_UI_TWEEN_GUARD(rect);
  Ptr<RectTransform> r(rect);
  return Tweens::To([r] { return r ? r->AnchoredPosition() : Vector2{}; },
                    [r](Vector2 v) {
                      if (r) r->SetAnchoredPosition(v);
                    },
                    to, seconds)
      .SetTarget(rect);
}

Tween UiTweens::AnchorPosX(RectTransform* rect, float to, float seconds) {
  HF_UI_TWEEN_GUARD(rect);
  Ptr<RectTransform> r(rect);
  return Tweens::To([r] { return r ? r->AnchoredPosition().x : 0.0f; },
                    [r](float v) {
                      if (r) r->SetAnchoredPosition({v, r->AnchoredPosition().y});
                    },
                    to, seconds)
      .SetTarget(rect);
}

Tween UiTweens::AnchorPosY(RectTransform* rect, float to, float seconds) {
  HF_UI_TWEEN_GUARD(rect);
  Ptr<RectTransform> r(rect);
  return Tweens::To([r] { return r ? r->AnchoredPosition().y : 0.0f; },
                    [r](float v) {
                      if (r) r->SetAnchoredPosition({r->AnchoredPosition().x, v});
                    },
                    to, seconds)
      .SetTarget(rect);
}

Tween UiTweens::SizeDelta(RectTransform* rect, Vector2 to, float seconds) {
  HF_UI_TWEEN_GUARD(rect);
  Ptr<RectTransform> r(rect);
  return Tweens::To([r] { return r ? r->SizeDelta() : Vector2{}; },
                    [r](Vector2 v) {
                      if (r) r->SetSizeDelta(v);
                    },
                    to, seconds)
      .SetTarget(rect);
}

Tween UiTweens::Value(Slider* slider, float to, float seconds) {
  HF_UI_TWEEN_GUARD(slider);
  Ptr<Slider> s(slider);
  return Tweens::To([s] { return s ? s->Value() : 0.0f; },
                    [s](float v) {
                      if (s) s->SetValue(v);
                    },
                    to, seconds)
      .SetTarget(slider);
}

#undef HF_UI_TWEEN_GUARD

}  // namespace hf
