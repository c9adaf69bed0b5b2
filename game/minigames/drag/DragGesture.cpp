#include "game/minigames/drag/DragGesture.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/drag/DragPiece.h"

namespace dragplay {

using autoplay::DropRayTarget;
using autoplay::ScreenPointOf;
using autoplay::ScreenPointOfWorld;

namespace {
// Pixels a second the finger moves at most while carrying.
constexpr float kMaxSpeed = 4200;
// Close enough on screen to let go, pixels.
constexpr float kSettle = 2;
// A carry that has not found its slot in this many seconds lets go anyway (the piece returns).
constexpr float kGiveUpSeconds = 4;
}  // namespace

hf::Vector3 DragGesture::AimPoint(const DragPiece& piece, const hf::Node* slot) {
  const auto* box = slot->GetComponent<hf::Collider>();
  hf::Vector3 s = box ? box->WorldCenter() : slot->Position();
  hf::Vector3 p = piece.GetNode()->Position();
  hf::Vector3 d = piece.DropDirection();
  if (std::fabs(d.y) > 0.99f) return {s.x, p.y, s.z};
  // Slides back from the slot along the ray to the piece's own depth: with d = (0,0,1), slot
  // (2,1,5) and piece (0,0,3) the dot product is 2 and the aim is (2,1,3).
  return s - d * hf::Vector3::Dot(s - p, d);
}

bool DragGesture::Begin(DragPiece* p, hf::Node* target, hf::InputState& input) {
  hf::Vector2 at;
  if (!p || !target || !ScreenPointOf(p->GetNode(), at) || !autoplay::RayMeets(at, p->GetNode())) return false;
  piece = p;
  slot = target;
  finger = at;
  carried = 0;
  mode = Mode::Carry;
  input.QueueDown(at);
  return true;
}

void DragGesture::Rub(hf::Vector2 point, int count, hf::InputState& input) {
  centre = finger = point;
  frames = count;
  mode = Mode::Rub;
  input.QueueDown(point);
}

bool DragGesture::Step(hf::InputState& input, float dt) {
  if (input.HasPendingEvents()) return mode != Mode::Idle;
  switch (mode) {
    case Mode::Idle: return false;
    case Mode::Rub: {
      if (--frames <= 0) {
        input.QueueUp(finger);
        mode = Mode::Idle;
        return false;
      }
      // A small circle: every frame moves.
      float a = static_cast<float>(frames) * 0.9f;
      finger = centre + hf::Vector2{std::cos(a) * 40.0f, std::sin(a) * 25.0f};
      input.QueueMove(finger);
      return true;
    }
    case Mode::Release:
      mode = Mode::Idle;
      return false;
    case Mode::Carry: break;
  }
  DragPiece* p = piece.Get();
  hf::Node* target = slot.Get();
  if (!p || !target || !p->GetNode()->ActiveInHierarchy()) {
    input.QueueUp(finger);
    mode = Mode::Release;
    return true;
  }
  carried += dt;
  hf::Vector2 now, want;
  bool seen = ScreenPointOfWorld(p->GetNode()->Position(), now) &&
              ScreenPointOfWorld(AimPoint(*p, target), want);
  hf::Vector2 error = seen ? want - now : hf::Vector2{0, 0};
  float dist = error.Magnitude();
  bool onTarget = p->IsDrag() &&
                  DropRayTarget(p->GetNode()->Position(), p->DropDirection(), p->DropLength()) == target;
  if ((onTarget && dist < kSettle * 4) || carried > kGiveUpSeconds || !seen) {
    (onTarget ? hits : misses) += 1;
    input.QueueUp(finger);
    mode = Mode::Release;
    return true;
  }
  // The piece follows the finger at once, so a slow frame may take a longer step.
  const float most = kMaxSpeed * std::max(dt, 1.0f / 60.0f);
  if (dist > most) error = error * (most / dist);
  finger = finger + error;
  input.QueueMove(finger);
  return true;
}

}  // namespace dragplay
