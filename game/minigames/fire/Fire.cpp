/*
 * Drives the fire from Update: the time since the last tap moves the pointer, the pointer's height
 * fills or drains curProgress, and that one number sets the fill image, the medium flame's size
 * and the crackle's volume. isPlay gates all of it; BeginFanning sets it a second after GamePlay
 * and Victory clears it. Victory swaps the interface and the smaller flames for the big fire and
 * saves, while DoneDefaultLevel sets the same flames at once, without tweens.
 */
#include "game/minigames/fire/Fire.h"

#include <algorithm>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/data/Validation.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/MenuManager.h"
#include "game/services/EffectSource.h"

namespace {
hf::CanvasGroup* GroupOf(hf::Node* node) { return node ? node->GetComponent<hf::CanvasGroup>() : nullptr; }

// Never overshoots: a step as long as the way left, or longer, returns the target itself. From y
// 24 towards 945 a step of 2.4 gives 26.4.
hf::Vector2 MoveTowards(hf::Vector2 from, hf::Vector2 to, float step) {
  hf::Vector2 d = to - from;
  float length = d.Magnitude();
  if (length <= step || length == 0) return to;
  return from + d * (step / length);
}
}  // namespace

void Fire::PlaySource(hf::AudioSource* source) {
  if (!source) return;
  // A source without an EffectSource stays silent.
  if (auto* effect = source->GetComponent<EffectSource>()) effect->Play();
}

// ------------------------------------------------------------------ start

void Fire::Start() {
  LevelStatus::Start();
  if (pointer) pointerTarget = {pointer->AnchoredPosition().x, kTop};
}

void Fire::GamePlay() {
  LevelStatus::GamePlay();
  if (fan) fan->SetActive(true);
  if (MenuManager* menu = MenuManager::Instance()) menu->GamePlay();
  Invoke("BeginFanning", 1, Live(&Fire::BeginFanning));
}

void Fire::BeginFanning() {
  PlaySource(smallSource.Get());
  if (fireUi) fireUi->SetActive(true);
  Own(hf::UiTweens::Fade(GroupOf(bar.Get()), 1, 0.3f));
  Own(hf::UiTweens::Fade(GroupOf(progress.Get()), 1, 0.3f));
  isPlay = true;
  // Loops without end, so Victory has to kill it before the fan can slide away.
  if (fan)
    Own(hf::Tweens::RotateLocal(fan, {-90, 0, 0}, 0.5f, hf::RotateMode::AddLocal).SetLoops(-1, hf::LoopType::Yoyo));
}

// ------------------------------------------------------------------ fanning

void Fire::Update() {
  if (!isPlay) return;
  float dt = hf::Time::DeltaTime();
  // The rise lasts its time after a tap however long the frames are: a frame longer than what is
  // left of it rises for that and sinks for the rest.
  const float rising = std::clamp(checkTime, 0.0f, dt);
  // Falls below 0 between taps, which the clamp above turns into no rise. A tap is read after the
  // move, so its lift starts in the next frame.
  checkTime -= dt;
  if (hf::RectTransform* p = pointer.Get()) {
    hf::Vector2 at = p->AnchoredPosition();
    if (rising > 0) at = MoveTowards(at, {at.x, pointerTarget.y}, kRiseSpeed * rising);
    // With 0.2 s of rise left and a frame of 0.25 s, the pointer goes up 150 * 0.2 = 30 and then
    // down 120 * 0.05 = 6.
    if (dt > rising) at = MoveTowards(at, {at.x, kBottom}, kSinkSpeed * (dt - rising));
    p->SetAnchoredPosition(at);
  }
  // Each tap restarts the rise; it does not add to it.
  if (hf::Input::GetPointerDown()) checkTime = kRiseTime;
  // A missing pointer counts as lying at the bottom, outside the window, so progress drains.
  float y = pointer ? pointer->AnchoredPosition().y : kBottom;
  // By game time, not by frame, so the fire takes as long at any frame rate.
  float step = (InWindow(y) ? 1.0f : -1.0f) * kProgressRate * dt;
  // Draining stops at 0. From empty, about 16.7 s inside the window (1 / 0.06) fill the bar.
  curProgress = std::max(curProgress + step, 0.0f);
  if (progressActive) progressActive->SetFillAmount(curProgress);
  if (curProgress >= 1) Victory();
  // The flame has half its size at progress 0.25 and its full size from 0.5 on.
  if (mediumFireEffect) mediumFireEffect->SetLocalScale(hf::Vector3::One() * std::min(2 * curProgress, 1.0f));
  if (smallSource) smallSource->SetVolume(curProgress * 0.8f + 0.2f);
}

// ------------------------------------------------------------------ the win

void Fire::Victory() {
  if (!isPlay) return;
  PlaySource(bigSource.Get());
  isPlay = false;
  // If EndPlay refuses the end, nothing of the win's look is shown and nothing is saved.
  if (!EndPlay()) return;
  Own(hf::UiTweens::Fade(GroupOf(bar.Get()), 0, 0.3f));
  Own(hf::UiTweens::Fade(GroupOf(progress.Get()), 0, 0.3f).OnComplete(Live([this] {
    if (fireUi) fireUi->SetActive(false);
  })));
  if (hf::Node* big = bigFireEffect.Get()) {
    big->SetActive(true);
    // The smaller flames go out only once the big one is full grown, so the fire does not vanish
    // in between.
    Own(hf::Tweens::Scale(big, 1, 0.5f).OnComplete(Live([this] {
      if (smallFireEffect) smallFireEffect->SetActive(false);
      if (mediumFireEffect) mediumFireEffect->SetActive(false);
    })));
  }
  if (hf::Node* f = fan.Get()) {
    // Kill comes first: it stops the endless wave, and called later it would take the new slide
    // with it.
    hf::Tweens::Kill(f);
    Own(hf::Tweens::MoveLocalX(f, -2, 0.5f).SetRelative());
  }
  SaveWin();
}

void Fire::DoneDefaultLevel() {
  LevelStatus::DoneDefaultLevel();
  if (smallFireEffect) smallFireEffect->SetActive(false);
  if (mediumFireEffect) mediumFireEffect->SetActive(false);
  if (hf::Node* big = bigFireEffect.Get()) {
    big->SetActive(true);
    // The scale has to be set too, as the scene keeps the big fire at scale 0.
    big->SetLocalScale(hf::Vector3::One());
  }
}

// ------------------------------------------------------------------ scene checks

void Fire::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  // The panels must start at alpha 0 because BeginFanning fades them up to 1.
  auto clear = [&](const hf::Node* node, const char* field) {
    if (!ExpectSet(report, node, field)) return;
    const auto* group = node->GetComponent<hf::CanvasGroup>();
    if (!group) report.Fault(node, std::string("Fire.") + field + " needs a CanvasGroup to fade");
    else if (group->alpha != 0) report.Fault(node, std::string("Fire.") + field + ": its canvas group must start at alpha 0");
  };
  ExpectSet(report, fireUi, "fireUi");
  ExpectFieldHidden(report, fireUi.Get(), "fireUi");
  clear(bar.Get(), "bar");
  clear(progress.Get(), "progress");
  ExpectSet(report, progressActive, "progressActive");
  // Any height up to kWindowLow passes: 24 does, 700 is reported.
  if (ExpectSet(report, pointer, "pointer") && pointer->anchoredPosition.y > kWindowLow)
    report.Fault(pointer->GetNode(), "Fire.pointer must start at the bottom of the bar (anchored Y " +
                                         std::to_string(pointer->anchoredPosition.y) + ")");
  ExpectSet(report, fan, "fan");
  ExpectFieldHidden(report, fan.Get(), "fan", "it shows when play starts");
  ExpectSet(report, smallFireEffect, "smallFireEffect");
  if (ExpectSet(report, mediumFireEffect, "mediumFireEffect") &&
      mediumFireEffect->LocalScale() != hf::Vector3::Zero())
    report.Fault(mediumFireEffect.Get(), "Fire.mediumFireEffect must start at scale 0 (it grows with the progress)");
  if (ExpectSet(report, bigFireEffect, "bigFireEffect") &&
      (bigFireEffect->ActiveSelf() || bigFireEffect->LocalScale() != hf::Vector3::Zero()))
    report.Fault(bigFireEffect.Get(), "Fire.bigFireEffect must start hidden and at scale 0");
  ExpectOutside(report, smallFireEffect.Get(), "smallFireEffect");
  ExpectOutside(report, mediumFireEffect.Get(), "mediumFireEffect");
  ExpectOutside(report, bigFireEffect.Get(), "bigFireEffect (the fire once done)");
  ExpectInside(report, fireUi.Get(), "fireUi");
  ExpectInside(report, fan.Get(), "fan");
  auto sound = [&](const hf::AudioSource* source, const char* field, bool loop) {
    if (!ExpectSet(report, source, field)) return;
    if (!source->GetComponent<EffectSource>())
      report.Fault(source->GetNode(), std::string("Fire.") + field + " needs an EffectSource beside it (the sound switch)");
    if (source->loop != loop)
      report.Fault(source->GetNode(), std::string("Fire.") + field + (loop ? " must loop" : " must not loop"));
  };
  sound(smallSource.Get(), "smallSource", true);
  sound(bigSource.Get(), "bigSource", false);
}

HF_REGISTER_COMPONENT(Fire)
