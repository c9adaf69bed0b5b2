/*
 * Plays a finger through queued input events: it presses on a piece, steers it by the distance
 * still missing on screen and lets go over the chosen slot. Begin or Rub sets the mode and queues
 * the press; Step then has to be called frame by frame until it returns false, as it alone queues
 * the moves and the release. Piece and slot are looked up again in a carry step, so either may
 * disappear midway.
 */
#include "game/minigames/drag/DragGesture.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/minigames/drag/DragPiece.h"

namespace dragplay {

namespace {
// Pixels the finger moves at most per frame while carrying.
constexpr float kMaxStep = 70;
// Close enough on screen to let go, pixels.
constexpr float kSettle = 2;
// A carry that has not found its slot by then lets go anyway (the piece returns).
constexpr int kGiveUpFrames = 240;
}  // namespace

bool ScreenPointOfWorld(hf::Vector3 world, hf::Vector2& out) {
  hf::Camera* cam = hf::Camera::Main();
  if (!cam) return false;
  hf::Vector3 p = cam->WorldToScreenPoint(world);
  // Behind the camera a projection is meaningless; past this check `out` is written even when the
  // result is false.
  if (p.z <= 0) return false;
  out = {p.x, p.y};
  const hf::Engine& e = hf::Engine::Current();
  return p.x >= 0 && p.y >= 0 && p.x < e.ScreenWidth() && p.y < e.ScreenHeight();
}

bool ScreenPointOf(const hf::Node* node, hf::Vector2& out) {
  if (!node) return false;
  auto* coll = node->GetComponent<hf::Collider>();
  return ScreenPointOfWorld(coll ? coll->WorldCenter() : node->Position(), out);
}

hf::Node* DropRayTarget(hf::Vector3 origin, hf::Vector3 direction, float length) {
  hf::RaycastHit hit;
  if (!hf::Physics::Raycast(origin, direction, hit, length, DragPiece::kSlotMask)) return nullptr;
  return hit.node;
}

bool PressLandsOn(const hf::Node* node, hf::Vector2 point) {
  hf::RaycastHit hit;
  return hf::Physics::RaycastFromScreen(point, hit) && hit.node == node;
}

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
  if (!p || !target || !ScreenPointOf(p->GetNode(), at) || !PressLandsOn(p->GetNode(), at)) return false;
  piece = p;
  slot = target;
  finger = at;
  frames = 0;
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

bool DragGesture::Step(hf::InputState& input) {
  // Waits until the last event is consumed; otherwise the error below would be measured before the
  // piece had followed the finger.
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
  ++frames;
  hf::Vector2 now, want;
  bool seen = ScreenPointOfWorld(p->GetNode()->Position(), now) &&
              ScreenPointOfWorld(AimPoint(*p, target), want);
  hf::Vector2 error = seen ? want - now : hf::Vector2{0, 0};
  float dist = error.Magnitude();
  // IsDrag() turns true only once the game has taken the press, so a piece that already lies over
  // its slot is not let go before it was grabbed.
  bool onTarget = p->IsDrag() &&
                  DropRayTarget(p->GetNode()->Position(), p->DropDirection(), p->DropLength()) == target;
  if ((onTarget && dist < kSettle * 4) || frames > kGiveUpFrames || !seen) {
    (onTarget ? hits : misses) += 1;
    input.QueueUp(finger);
    mode = Mode::Release;
    return true;
  }
  // Adding the piece's error to the finger, instead of aiming the finger at the slot, cancels the
  // grab offset; an error of 140 pixels is first halved to 70.
  if (dist > kMaxStep) error = error * (kMaxStep / dist);
  finger = finger + error;
  input.QueueMove(finger);
  return true;
}

}  // namespace dragplay
