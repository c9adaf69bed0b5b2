/*
 * Plays the cabinet with repeated holds. A gesture under way is advanced first; otherwise a new
 * hold starts while the task takes input. The first 0.8 s hold leaves about 0.7 s of the tidy-up,
 * which the second covers.
 */
#include "game/minigames/cabinet/CabinetPlayer.h"

#include "engine/core/Engine.h"
#include "game/minigames/cabinet/Cabinet.h"

bool CabinetPlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const Cabinet*>(&task); }

void CabinetPlayer::Step(LevelStatus& task, hf::InputState& input, float dt) {
  auto& cabinet = static_cast<Cabinet&>(task);
  // Comes before the task checks, so a hold still gets its release after the win.
  if (finger.Busy()) {
    finger.Step(input, dt);
    return;
  }
  if (!cabinet.IsPlay() || cabinet.IsOver()) return;
  // On the cabinet itself when it is on screen, else the middle of the screen.
  hf::Engine& engine = hf::Engine::Current();
  hf::Vector2 at{static_cast<float>(engine.ScreenWidth()) * 0.5f, static_cast<float>(engine.ScreenHeight()) * 0.5f};
  if (hf::Node* model = cabinet.cabinetModel.Get()) {
    hf::Vector2 onCabinet;
    if (autoplay::ScreenPointOfWorld(model->TransformPoint({0, 0.5f, 0.2f}), onCabinet)) at = onCabinet;
  }
  finger.Hold(at, kPress);
  finger.Step(input, dt);
}

HF_REGISTER_AUTOPLAY(CabinetPlayer)
