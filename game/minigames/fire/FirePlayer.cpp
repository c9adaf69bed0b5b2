#include "game/minigames/fire/FirePlayer.h"

#include "engine/core/Engine.h"
#include "game/minigames/fire/Fire.h"

bool FirePlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const Fire*>(&task); }

bool FirePlayer::WantsTap(float y) {
  // A tap lifts the pointer by 30 and it sinks by 2 a frame: aiming a little
  // below the middle keeps the swing well inside the window.
  return y < (Fire::kWindowLow + Fire::kWindowHigh) / 2 - 10;
}

void FirePlayer::Step(LevelStatus& task, hf::InputState& input, float dt) {
  auto& fire = static_cast<Fire&>(task);
  if (finger.Busy() || input.HasPendingEvents()) {
    finger.Step(input, dt);
    return;
  }
  hf::Node* bar = fire.bar.Get();
  if (!fire.IsPlay() || !fire.pointer || !bar || !bar->ActiveInHierarchy()) return;
  if (!WantsTap(fire.pointer->AnchoredPosition().y)) return;
  // Tapping the fire itself, clear of the buttons at the screen's edges.
  const hf::Engine& e = hf::Engine::Current();
  hf::Vector2 at{float(e.ScreenWidth()) * 0.5f, float(e.ScreenHeight()) * 0.45f};
  if (hf::Vector2 fan; autoplay::ScreenPointOf(fire.fan.Get(), fan)) at = fan;
  finger.Tap(at);
  finger.Step(input, dt);
}

HF_REGISTER_AUTOPLAY(FirePlayer)
