#include "game/minigames/cabinet/CabinetPlayer.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "game/minigames/cabinet/Cabinet.h"

bool CabinetPlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const Cabinet*>(&task); }

void CabinetPlayer::Step(LevelStatus& task, hf::InputState& input, float dt) {
  auto& cabinet = static_cast<Cabinet&>(task);
  if (input.HasPendingEvents()) return;
  timer -= dt;
  if (pressed) {
    // Let go once it is done, or for a breath between presses.
    if (timer > 0 && !cabinet.IsOver()) return;
    input.QueueUp(point);
    pressed = false;
    timer = kPause;
    return;
  }
  if (timer > 0 || !cabinet.IsPlay() || cabinet.IsOver()) return;
  hf::Camera* camera = hf::Camera::Main();
  hf::Engine& engine = hf::Engine::Current();
  point = {static_cast<float>(engine.ScreenWidth()) * 0.5f, static_cast<float>(engine.ScreenHeight()) * 0.5f};
  // On the cabinet itself when it is on screen, else the middle of the screen.
  if (hf::Node* model = cabinet.cabinetModel.Get(); camera && model) {
    hf::Vector3 p = camera->WorldToScreenPoint(model->TransformPoint({0, 0.5f, 0.2f}));
    if (p.z > 0 && p.x > 0 && p.y > 0 && p.x < static_cast<float>(engine.ScreenWidth()) &&
        p.y < static_cast<float>(engine.ScreenHeight()))
      point = {p.x, p.y};
  }
  input.QueueDown(point);
  pressed = true;
  timer = kPress;
}

HF_REGISTER_AUTOPLAY(CabinetPlayer)
