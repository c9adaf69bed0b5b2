#include "game/minigames/righting/RightingPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "game/minigames/righting/Righting.h"

bool RightingPlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const Righting*>(&task); }

float RightingPlayer::DragPixels(float tilt, float target, float rotateSpeed) {
  // Moving right turns toward negative angles.
  return rotateSpeed > 0 ? (tilt - target) / rotateSpeed : 0.0f;
}

void RightingPlayer::Step(LevelStatus& task, hf::InputState& input, float dt) {
  if (gestures.Busy()) {
    gestures.Step(input, dt);
    return;
  }
  auto& righting = static_cast<Righting&>(task);
  // Wait for the hand to hold the frame; the dotted line shows the target.
  if (!righting.IsPlay() || righting.IsOver() || input.HasPendingEvents()) return;
  float pixels = DragPixels(righting.CurrentTilt(), righting.doneRotate, righting.rotateSpeed);
  const hf::Engine& engine = hf::Engine::Current();
  float w = float(engine.ScreenWidth()), h = float(engine.ScreenHeight());
  // Centred on the screen, above the skip button; a drag wider than the screen is cut and repeated.
  float span = std::clamp(pixels, -0.8f * w, 0.8f * w);
  hf::Vector2 from{w / 2 - span / 2, h * 0.55f};
  hf::Vector2 to{w / 2 + span / 2, h * 0.55f};
  gestures.Drag(from, to, std::max(0.3f, std::abs(span) / 600.0f));
  gestures.Step(input, dt);
}

HF_REGISTER_AUTOPLAY(RightingPlayer)
