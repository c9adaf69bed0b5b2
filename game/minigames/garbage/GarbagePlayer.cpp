/*
 * Plays the sweep by tapping: Step first lets a running gesture finish, then waits out the pause,
 * and only then asks NextPiece for a target and starts the next tap. No list of tapped pieces is
 * kept; the state of their colliders rules them out.
 */
#include "game/minigames/garbage/GarbagePlayer.h"

#include "engine/physics/Collider.h"
#include "game/minigames/garbage/GarbageSweep.h"

namespace {
constexpr const char* kPizza = "Pizza";

// A piece a finger can tap: still waiting to be picked up, on screen and not covered.
bool Tappable(hf::Node* piece, hf::Vector2& at) {
  auto* collider = piece->GetComponent<hf::Collider>();
  // GarbageSweep::AddGarbage disables the colliders of a tapped piece, so this test also skips
  // pieces already queued.
  if (!collider || !collider->Enabled() || !piece->ActiveInHierarchy()) return false;
  return autoplay::ScreenPointOf(piece, at) && autoplay::RayMeets(at, piece);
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
  if (finger.Busy()) {
    finger.Step(input, dt);
    // The pause counts from the end of the gesture, not from its start.
    if (!finger.Busy()) wait = kTapPause;
    return;
  }
  wait -= dt;
  if (wait > 0 || !sweep.IsPlay() || sweep.IsOver()) return;
  hf::Node* piece = NextPiece(sweep);
  hf::Vector2 at;
  // NextPiece returns just the node, so Tappable runs again to fill in the screen point.
  if (!piece || !Tappable(piece, at)) return;
  finger.Tap(at);
  finger.Step(input, dt);
}

HF_REGISTER_AUTOPLAY(GarbagePlayer)
