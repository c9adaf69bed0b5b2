/*
 * Takes taps on rubbish, sends the right hand after the tapped pieces one by one and counts down
 * until the win is asked for. Update finds the piece under the finger and AddGarbage queues it;
 * HandleGarbage moves the hand there, and ThrowGarbage, run on arrival, starts the flight and the
 * next fetch. The loop thus feeds itself while pieces are waiting, and a tap only has to start it
 * when the hand is idle. isMove marks that idle state, so it must be cleared before the next fetch
 * is begun.
 */
#include "game/minigames/garbage/GarbageSweep.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/flow/MenuManager.h"
#include "game/foundation/Utils.h"
#include "game/services/AudioManager.h"

namespace {
constexpr const char* kGarbageTag = "Garbage";
constexpr const char* kMoveDefault = "MoveDefault";
// How far above the midpoint of its ends a flight's control point sits.
constexpr float kArcHeight = 2.25f;

// Covers all the colliders on the piece's own node, since one left on would still catch the tap
// ray.
void SetColliders(hf::Node* piece, bool on) {
  for (hf::Collider* c : piece->GetComponents<hf::Collider>()) c->SetEnabled(on);
}
}  // namespace

// The first point is one step along the curve, not `start`: with resolution 10 the parameter runs
// 0.1, 0.2 up to 1. The control point only pulls the curve, so the flight passes 1.125 above the
// midpoint, half of 2.25.
std::vector<hf::Vector3> GarbageSweep::FlightPath(hf::Vector3 start, hf::Vector3 end, int resolution) {
  hf::Vector3 control = (start + end) * 0.5f + hf::Vector3::Up() * kArcHeight;
  std::vector<hf::Vector3> points;
  for (int i = 1; i <= resolution; ++i)
    points.push_back(Utils::GetBezierPoint(static_cast<float>(i) / static_cast<float>(resolution), start, control, end));
  // Pins the last point to the exact target, free of rounding; a resolution of 0 or less gives an
  // empty list, hence the test.
  if (!points.empty()) points.back() = end;
  return points;
}

// Only direct children of allGarbage pass, so a collider on a node deeper inside a piece does not
// make that piece tappable.
bool GarbageSweep::IsOwnPiece(const hf::Node* node) const {
  return node && allGarbage && node->Parent() == allGarbage.Get();
}

// ------------------------------------------------------------------ creation

void GarbageSweep::Awake() {
  LevelStatus::Awake();
}

void GarbageSweep::Start() {
  LevelStatus::Start();
  if (rightHand) defaultPos = rightHand->LocalPosition();
  // Counted once, here; each arrival takes one off, so pieces added later are not in the count.
  // With no pieces nothing is ever thrown and Victory is not reached.
  knockGarbageNum = allGarbage ? allGarbage->ChildCount() : 0;
}

// ------------------------------------------------------------------ start

void GarbageSweep::GamePlay() {
  LevelStatus::GamePlay();
  if (refuseBin) Own(hf::Tweens::RotateLocal(refuseBin, {0, 0, 100}, 0.5f));
  // The pieces can be tapped once the camera has arrived.
  Invoke("StartPlay", 1, Live([this] {
           isPlay = true;
           if (hf::Node* all = allGarbage.Get())
             for (int i = 0; i < all->ChildCount(); ++i) SetColliders(all->GetChild(i), true);
         }));
  if (MenuManager* menu = MenuManager::Instance()) menu->GamePlay();
}

// ------------------------------------------------------------------ taps and the queue

void GarbageSweep::Update() {
  if (!isPlay || IsOver() || !hf::Input::GetPointerDown()) return;
  hf::RaycastHit hit;
  if (!hf::Physics::RaycastFromScreen(hf::Input::PointerPosition(), hit)) return;
  // Rubbish of another task in the room is that task's to sweep.
  if (hit.node->CompareTag(kGarbageTag) && IsOwnPiece(hit.node)) AddGarbage(hit.node);
}

void GarbageSweep::AddGarbage(hf::Node* piece) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::Check2);
  // Off from the first tap, so a piece is never queued twice.
  SetColliders(piece, false);
  handleGarbage.emplace_back(piece);
  // While the hand is busy the piece just waits, and ThrowGarbage picks it up. When idle, the
  // queue holds only the piece added above.
  if (!isMove) HandleGarbage(handleGarbage.front().Get());
}

// Needs a non-empty queue whose front is `piece`: the front entry is dropped here, so the queue
// holds waiting pieces only.
void GarbageSweep::HandleGarbage(hf::Node* piece) {
  isMove = true;
  handleGarbage.erase(handleGarbage.begin());
  // A new fetch cuts the way back short.
  hf::Tweens::Kill(kMoveDefault);
  hf::Ptr<hf::Node> target(piece);
  auto reached = Live([this, target] { ThrowGarbage(target); });
  // Without a hand or a piece the arrival is run at once, so the count still goes down and the
  // queue does not stall.
  if (!rightHand || !piece) {
    reached();
    return;
  }
  Own(hf::Tweens::Move(rightHand, piece->Position() - offset, 0.35f).OnComplete(reached));
}

// ------------------------------------------------------------------ the throw

void GarbageSweep::ThrowGarbage(hf::Ptr<hf::Node> target) {
  if (hf::Node* piece = target.Get()) {
    // Without refusePos the piece arcs up and comes down where it lay.
    hf::Vector3 end = refusePos ? refusePos->Position() : piece->Position();
    hf::PathOptions path;
    path.type = hf::PathType::CatmullRom;
    path.subdivisions = 10;
    Own(hf::Tweens::MovePath(piece, FlightPath(piece->Position(), end, resolution), 1, path));
    // Shrinking fills the second half of the 1 s flight, so the piece reaches size 0 as it lands.
    Own(hf::Tweens::Scale(piece, 0, 0.5f).SetDelay(0.5f));
    PieceReached(piece);
  }
  // Must start before the next fetch, which kills it by its id; started afterwards, it would pull
  // the hand home against the new move.
  if (rightHand) Own(hf::Tweens::MoveLocal(rightHand, defaultPos, 0.3f).SetId(kMoveDefault));
  isMove = false;
  if (!handleGarbage.empty()) HandleGarbage(handleGarbage.front().Get());
  // Counts null pieces too. The next fetch has already begun by now, and may even have finished if
  // its piece was null, so the test is for 0 or below.
  if (--knockGarbageNum <= 0) Victory();
}

void GarbageSweep::PieceReached(hf::Node*) {}

void GarbageSweep::Victory() {
  // Once lost (or skipped), the last piece reached wins nothing.
  if (!Win()) return;
  if (HandController* hand = playerHand.Get()) Own(hf::Tweens::MoveLocalZ(hand->GetNode(), -3, 0.5f).SetRelative());
}

// ------------------------------------------------------------------ scene checks

void GarbageSweep::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  const std::string type = TypeName();
  ExpectSet(report, refusePos, "refusePos");
  ExpectInside(report, refusePos.Get(), "refusePos");
  ExpectInside(report, refuseBin.Get(), "refuseBin");
  // The checks below walk the children, so they need allGarbage; refuseBin gets no such test
  // because play does without it.
  if (!ExpectSet(report, allGarbage, "allGarbage")) return;
  ExpectInside(report, allGarbage.Get(), "allGarbage");
  if (allGarbage->ChildCount() == 0) report.Fault(allGarbage.Get(), type + ".allGarbage holds no rubbish");
  for (int i = 0; i < allGarbage->ChildCount(); ++i) {
    const hf::Node* piece = allGarbage->GetChild(i);
    // A piece that cannot be tapped would leave the task unwinnable.
    if (!piece->CompareTag(kGarbageTag))
      report.Fault(piece, type + ": every piece of rubbish must be tagged \"Garbage\" (it cannot be tapped)");
    std::vector<hf::Collider*> colliders = piece->GetComponents<hf::Collider>();
    if (colliders.empty())
      report.Fault(piece, type + ": every piece of rubbish needs a collider (it cannot be tapped)");
    for (const hf::Collider* c : colliders)
      if (c->Enabled())
        report.Fault(piece, type + ": the rubbish's colliders must start disabled (the intro switches them on)");
    if (!piece->ActiveSelf()) report.Fault(piece, type + ": a hidden piece of rubbish can never be tapped");
  }
}
