/*
 * Scrubs the stain task with simulated strokes. Each Step plays out the gestures already queued,
 * and only when none remain, with the task in play and the camera at rest, queues another rub over
 * the surface.
 */
#include "game/minigames/painting/StainsPlayer.h"

#include "game/minigames/painting/RubbingPlay.h"
#include "game/minigames/painting/Stains.h"

bool StainsPlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const Stains*>(&task); }

void StainsPlayer::Step(LevelStatus& task, hf::InputState& input, float dt) {
  auto& stains = static_cast<Stains&>(task);
  if (gestures.Busy() || input.HasPendingEvents()) {
    gestures.Step(input, dt);
    return;
  }
  if (stains.IsOver() || !stains.IsPlay() || painting::CameraMoving()) return;
  if (const hf::PaintSurface* surface = stains.stainsPaintable.Get()) painting::QueueRub(gestures, *surface);
  gestures.Step(input, dt);
}

HF_REGISTER_AUTOPLAY(StainsPlayer)
