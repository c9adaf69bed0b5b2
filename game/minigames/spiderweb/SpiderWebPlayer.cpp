#include "game/minigames/spiderweb/SpiderWebPlayer.h"

#include "engine/core/Engine.h"
#include "game/flow/GameManager.h"
#include "game/minigames/spiderweb/SpiderWeb.h"

bool SpiderWebPlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const SpiderWeb*>(&task); }

void SpiderWebPlayer::Step(LevelStatus& task, hf::InputState& input, float) {
  auto& web = static_cast<SpiderWeb&>(task);
  if (input.HasPendingEvents()) return;
  GameManager* game = GameManager::Instance();
  HandController* hand = game ? game->PlayerHand() : nullptr;
  if (!web.IsPlay() || web.IsOver() || !hand) {
    if (pressed) input.QueueUp(point);
    pressed = false;
    return;
  }
  const hf::Engine& engine = hf::Engine::Current();
  float h = float(engine.ScreenHeight());
  float y = hand->GetNode()->LocalPosition().y;
  if (!pressed) {
    // A fresh touch in the middle of the screen, heading for the nearer end's far side.
    point = {float(engine.ScreenWidth()) / 2, h * 0.5f};
    direction = y > (web.handMinPos + web.handMaxPos) / 2 ? -1.0f : 1.0f;
    input.QueueDown(point);
    pressed = true;
    return;
  }
  // Turn once the broom is inside an end zone, so the arrival has been counted.
  if (direction > 0 && y >= web.handMaxPos - SpiderWeb::kTopMargin / 2) direction = -1;
  else if (direction < 0 && y <= web.handMinPos + SpiderWeb::kBottomMargin / 2) direction = 1;
  point.y += direction * kPixelsPerFrame;
  if (point.y < h * 0.1f || point.y > h * 0.9f) {
    // Out of room on the glass: lift the finger; the next step puts it down again.
    input.QueueUp(point);
    pressed = false;
    return;
  }
  input.QueueMove(point);
}

HF_REGISTER_AUTOPLAY(SpiderWebPlayer)
