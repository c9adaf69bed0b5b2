#include "game/minigames/garbage/GarbagePlayer.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/minigames/garbage/GarbageSweep.h"

namespace {
constexpr const char* kPizza = "Pizza";

// A piece a finger can tap: still waiting to be picked up, on screen and not covered.
bool Tappable(hf::Node* piece, hf::Vector2& at) {
  auto* collider = piece->GetComponent<hf::Collider>();
  if (!collider || !collider->Enabled() || !piece->ActiveInHierarchy()) return false;
  hf::Camera* camera = hf::Camera::Main();
  if (!camera) return false;
  hf::Vector3 p = camera->WorldToScreenPoint(collider->WorldCenter());
  hf::Engine& engine = hf::Engine::Current();
  if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > static_cast<float>(engine.ScreenWidth()) ||
      p.y > static_cast<float>(engine.ScreenHeight()))
    return false;
  at = {p.x, p.y};
  hf::RaycastHit hit;
  return hf::Physics::RaycastFromScreen(at, hit) && hit.node == piece;
}
}  // namespace

bool GarbagePlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const GarbageSweep*>(&task); }

hf::Node* GarbagePlayer::NextPiece(const GarbageSweep& task) {
  hf::Node* all = task.allGarbage.Get();
  if (!all) return nullptr;
  hf::Vector2 at;
  for (int i = 0; i < all->ChildCount(); ++i) {
    hf::Node* piece = all->GetChild(i);
    if (piece->Name() == kPizza && task.IsOwnPiece(piece) && Tappable(piece, at)) return piece;
  }
  for (int i = 0; i < all->ChildCount(); ++i) {
    hf::Node* piece = all->GetChild(i);
    if (task.IsOwnPiece(piece) && Tappable(piece, at)) return piece;
  }
  return nullptr;
}

void GarbagePlayer::Step(LevelStatus& task, hf::InputState& input, float dt) {
  auto& sweep = static_cast<GarbageSweep&>(task);
  if (input.HasPendingEvents()) return;
  if (pressed) {
    input.QueueUp(point);
    pressed = false;
    wait = kTapPause;
    return;
  }
  wait -= dt;
  if (wait > 0 || !sweep.IsPlay() || sweep.IsOver()) return;
  hf::Node* piece = NextPiece(sweep);
  if (!piece || !Tappable(piece, point)) return;
  input.QueueDown(point);
  pressed = true;
}

HF_REGISTER_AUTOPLAY(GarbagePlayer)
