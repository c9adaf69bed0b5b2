/*
 * Feeds touches to a running wall painting. Each step first lets queued gestures play out, and
 * queues new ones only once play is on and the camera has settled: rub strokes while painting, a
 * long press while brushing.
 */
#include "game/minigames/painting/ColoringPlayer.h"

#include "engine/core/Engine.h"
#include "game/minigames/painting/Coloring.h"
#include "game/minigames/painting/RubbingPlay.h"

bool ColoringPlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const Coloring*>(&task); }

void ColoringPlayer::Step(LevelStatus& task, hf::InputState& input, float dt) {
  auto& coloring = static_cast<Coloring&>(task);
  // Unfinished gestures come first, even after the task is over, so a finger already down still
  // gets its release.
  if (gestures.Busy() || input.HasPendingEvents()) {
    gestures.Step(input, dt);
    return;
  }
  if (coloring.IsOver() || !coloring.IsPlay() || painting::CameraMoving()) return;
  if (coloring.NowProgress() == 1) {
    if (const hf::PaintSurface* wall = coloring.wallPaintable.Get()) painting::QueueRub(gestures, *wall);
  } else if (coloring.NowProgress() == 2) {
    // Anywhere counts while brushing; the middle of the screen is clear of the bars.
    const hf::Engine& e = hf::Engine::Current();
    gestures.Hold({float(e.ScreenWidth()) * 0.5f, float(e.ScreenHeight()) * 0.5f}, kHoldSeconds);
  }
  gestures.Step(input, dt);
}

HF_REGISTER_AUTOPLAY(ColoringPlayer)
