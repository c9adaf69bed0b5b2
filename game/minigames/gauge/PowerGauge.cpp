/*
 * Begin chains the panel's fade, the button's reveal and the endless arrow sweep; Freeze later
 * kills the sweep and hands back where the arrow stopped.
 */
#include "game/minigames/gauge/PowerGauge.h"

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

PowerGauge::Run PowerGauge::Begin(hf::Node* storage, hf::RectTransform* arrow, hf::Button* stopBtn,
                       std::function<void()> onStop) {
  hf::CanvasGroup* group = storage ? storage->GetComponent<hf::CanvasGroup>() : nullptr;
  hf::Ptr<hf::Button> button(stopBtn);
  Run run;
  // Delay and fade end together 0.8 s from now, just as the sweep starts. A button that is gone by
  // then leaves nothing to wire.
  run.fade = hf::UiTweens::Fade(group, 1, 0.3f).SetDelay(0.5f).OnComplete([button, onStop = std::move(onStop)] {
    hf::Button* b = button.Get();
    if (!b) return;
    b->GetNode()->SetActive(true);
    b->onClick.Add(onStop);
  });
  if (arrow) run.sweep = hf::UiTweens::AnchorPosX(arrow, kSweepTo, 2).SetDelay(0.8f).SetLoops(-1, hf::LoopType::Yoyo);
  return run;
}

float PowerGauge::Freeze(hf::Node* storage, hf::RectTransform* arrow, hf::Tween* fadeOut) {
  // Killed before the read, so a later ArrowX call gives the same value.
  if (arrow) hf::Tweens::Kill(arrow);
  hf::CanvasGroup* group = storage ? storage->GetComponent<hf::CanvasGroup>() : nullptr;
  hf::Tween fade = hf::UiTweens::Fade(group, 0, 0.3f).SetDelay(0.5f);
  if (fadeOut) *fadeOut = fade;
  return ArrowX(arrow);
}
