#include "game/minigames/microwave/MicrowavePlayer.h"

#include "game/minigames/microwave/Microwave.h"
#include "game/minigames/microwave/PowerGauge.h"

namespace {
// Inside the Just window with room for an arrow that moves on before the click.
constexpr float kAimLow = Microwave::kFewMax + 15;
constexpr float kAimHigh = Microwave::kJustMax - 15;
// The press lands a frame after it is queued and the click a frame after that.
constexpr int kFramesToClick = 2;
}  // namespace

bool MicrowavePlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const Microwave*>(&task); }

bool MicrowavePlayer::InWindow(float now, float atClick) {
  return now > kAimLow && now < kAimHigh && atClick > kAimLow && atClick < kAimHigh;
}

void MicrowavePlayer::Step(LevelStatus& task, hf::InputState& input, float) {
  auto& microwave = static_cast<Microwave&>(task);
  if (input.HasPendingEvents()) return;
  if (pressed) {
    input.QueueUp(point);
    pressed = false;
    return;
  }
  hf::Button* stop = microwave.checkStorageBtn.Get();
  hf::RectTransform* arrow = microwave.storageArrow.Get();
  if (!microwave.IsPlay() || !stop || !arrow || !stop->GetNode()->ActiveInHierarchy() || !stop->IsInteractable() ||
      stop->onClick.Count() == 0) {
    haveLast = false;
    return;
  }
  float x = PowerGauge::ArrowX(arrow);
  bool go = haveLast && InWindow(x, Predict(x, lastX, kFramesToClick));
  lastX = x;
  haveLast = true;
  if (!go) return;
  auto* rect = hf::RectTransform::Of(stop->GetNode());
  if (!rect) return;
  point = rect->ScreenCenter();
  input.QueueDown(point);
  pressed = true;
}

HF_REGISTER_AUTOPLAY(MicrowavePlayer)
