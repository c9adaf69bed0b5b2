/*
 * Plays the wallpaper task by queueing one 0.6 s hold after another at a single screen point; the
 * 1.4 s tear therefore takes three.
 */
#include "game/minigames/wallpaper/WallpaperPlayer.h"

#include "engine/core/Engine.h"
#include "game/minigames/painting/RubbingPlay.h"
#include "game/minigames/wallpaper/Wallpaper.h"

bool WallpaperPlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const Wallpaper*>(&task); }

void WallpaperPlayer::Step(LevelStatus& task, hf::InputState& input, float dt) {
  auto& wallpaper = static_cast<Wallpaper&>(task);
  // A hold already under way is carried on even if play closes meanwhile, so its release still
  // gets sent.
  if (gestures.Busy() || input.HasPendingEvents()) {
    gestures.Step(input, dt);
    return;
  }
  if (wallpaper.IsOver() || !wallpaper.IsPlay() || painting::CameraMoving()) return;
  const hf::Engine& e = hf::Engine::Current();
  gestures.Hold({float(e.ScreenWidth()) * 0.5f, float(e.ScreenHeight()) * 0.55f}, kHoldSeconds);
  gestures.Step(input, dt);
}

HF_REGISTER_AUTOPLAY(WallpaperPlayer)
