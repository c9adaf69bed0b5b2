/*
 * Clicks the stop button over several steps: each Step first lets queued input drain, then either
 * releases its earlier press or, with the gauge ready, asks the timer whether to press now.
 */
#include "game/minigames/microwave/MicrowavePlayer.h"

#include "game/minigames/microwave/Microwave.h"
#include "game/minigames/gauge/PowerGauge.h"

// The header writes the window as plain numbers; this ties 425 and 580 to the task's own bounds,
// so moving a zone stops the build.
static_assert(MicrowavePlayer::kAimLow > Microwave::kFewMax && MicrowavePlayer::kAimHigh < Microwave::kJustMax);

bool MicrowavePlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const Microwave*>(&task); }

bool MicrowavePlayer::InWindow(float now, float atClick) {
  autoplay::GaugeTimer window{kAimLow, kAimHigh, 0, 0};
  return window.Inside(now) && window.Inside(atClick);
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
  // IsPlay turns true before the button is shown and wired, so the button's state and its handler
  // count are tested as well.
  if (!microwave.IsPlay() || !stop || !arrow || !stop->GetNode()->ActiveInHierarchy() || !stop->IsInteractable() ||
      stop->onClick.Count() == 0) {
    gauge.Reset();
    return;
  }
  // The press lands a frame after it is queued and the click a frame after that.
  if (!gauge.ShouldPress(PowerGauge::ArrowX(arrow))) return;
  auto* rect = hf::RectTransform::Of(stop->GetNode());
  if (!rect) return;
  point = rect->ScreenCenter();
  input.QueueDown(point);
  pressed = true;
}

HF_REGISTER_AUTOPLAY(MicrowavePlayer)
