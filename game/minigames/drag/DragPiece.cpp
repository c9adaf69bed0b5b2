/*
 * Moves a piece with the pointer and settles where it ends up, asking the row's virtuals wherever
 * kinds of piece differ. A press records the grab offset, each drag turns the pointer back into a
 * world point for CarryPosition, and a release casts one ray and ends in Place or ResetDefaultPos.
 * AimOrigin and ReachProblem work out by arithmetic, without a cast, whether such a drop could
 * reach a slot.
 */
#include "game/minigames/drag/DragPiece.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"

hf::Collider* SlotCollider(const hf::Node* slot) { return slot ? slot->GetComponent<hf::Collider>() : nullptr; }

void DragPiece::Start() {
  // A row that answers false here has to call TakeDefaults itself before the first press, because
  // the grab offset is measured from dragPos.
  if (DefaultsOnStart()) TakeDefaults();
}

void DragPiece::TakeDefaults() {
  defaultPos = GetNode()->Position();
  dragPos = defaultPos;
  hasDefaults = true;
}

hf::Vector3 DragPiece::Rest() const { return hasDefaults ? dragPos : GetNode()->Position(); }

void DragPiece::OnPointerDown() {
  // A piece on its way into a slot is taken: grabbed again it could fill a second one.
  if (!GateOpen() || isDrag || isSnapping) return;
  hf::Camera* cam = hf::Camera::Main();
  if (!cam) return;
  isDrag = true;
  hf::Vector2 p = hf::Input::PointerPosition();
  // Grabbed with the pointer at viewport x 0.50 and dragPos at 0.45, the offset is 0.05; a pointer
  // at 0.70 then puts the drag point at 0.65.
  lastPos = cam->ScreenToViewportPoint({p.x, p.y, 0}) - cam->WorldToViewportPoint(dragPos);
  targetPos = dragPos;
  Pressed();
}

void DragPiece::OnPointerDrag() {
  if (!GateOpen() || !isDrag) return;
  hf::Camera* cam = hf::Camera::Main();
  if (!cam) return;
  hf::Vector2 p = hf::Input::PointerPosition();
  // lastPos carries minus the depth in z, so the point lands at dragPos's depth.
  targetPos = cam->ViewportToWorldPoint(cam->ScreenToViewportPoint({p.x, p.y, 0}) - lastPos);
  GetNode()->SetPosition(CarryPosition(targetPos));
}

void DragPiece::OnPointerUp() {
  if (!GateOpen() || !isDrag) return;
  isDrag = false;
  hf::Node* slot = DropTarget();
  if (slot) Place(slot);
  else ResetDefaultPos();
}

hf::Node* DragPiece::DropRayHit() const {
  hf::RaycastHit hit;
  if (!hf::Physics::Raycast(GetNode()->Position(), DropDirection(), hit, DropLength(), kSlotMask)) return nullptr;
  return hit.node;
}

hf::Node* DragPiece::DropTarget() const {
  hf::Node* slot = DropRayHit();
  // Only the nearest hit is judged: a slot that does not match hides a matching one behind it.
  return slot && Matches(slot) ? slot : nullptr;
}

void DragPiece::ResetDefaultPos() { GetNode()->SetPosition(defaultPos); }

void DragPiece::FillSlot(hf::Node* slot) {
  if (slot->ChildCount() > 0) slot->GetChild(0)->SetActive(true);
  if (hf::Collider* c = SlotCollider(slot)) c->SetEnabled(false);
  GetNode()->SetActive(false);
}

void DragPiece::SnapTo(hf::Node* slot, std::function<void()> placed) {
  // Off before the tween begins, so no other piece's drop ray finds this slot during the 0.2 s.
  if (hf::Collider* c = SlotCollider(slot)) c->SetEnabled(false);
  isSnapping = true;
  hf::Ptr<hf::Node> target(slot);
  hf::Tweens::Move(GetNode(), slot->Position(), 0.2f).OnComplete(WhileAlive([this, target, placed] {
    isSnapping = false;
    hf::Node* s = target.Get();
    // The slot may be gone by the end of the tween; then nothing is filled and `placed` does not
    // run.
    if (!s) return;
    FillSlot(s);
    if (placed) placed();
  }));
}

hf::Vector3 DragPiece::AimOrigin(const hf::Node* slot) const {
  const hf::Collider* box = SlotCollider(slot);
  hf::Vector3 s = box ? box->WorldCenter() : slot->Position();
  hf::Vector3 d = DropDirection();
  hf::Vector3 at = CarryPosition(GetNode()->Position());
  if (std::fabs(d.y) > 0.99f) return {s.x, at.y, s.z};
  // With d = (0, 0, 1), the slot at (1, 2, 10) and the piece at (0, 0, 4), the dot product is 6
  // and the result is (1, 2, 4).
  return s - d * hf::Vector3::Dot(s - at, d);
}

namespace {
/// Distance along the ray to the box, or a negative value when it misses or starts inside.
float RayToBox(hf::Vector3 origin, hf::Vector3 dir, const hf::BoxCollider& box) {
  const hf::Node* n = box.GetNode();
  hf::Vector3 scale = n->LossyScale();
  hf::Vector3 half = hf::Vector3::Scale(box.size, scale) * 0.5f;
  // The ray is turned into the box's axes while the scale goes into the half size, so the distance
  // stays in world units.
  hf::Vector3 o = n->InverseTransformDirection(origin - box.WorldCenter());
  hf::Vector3 v = n->InverseTransformDirection(dir);
  float o3[3] = {o.x, o.y, o.z}, v3[3] = {v.x, v.y, v.z}, h3[3] = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
  bool inside = true;
  float tmin = 0, tmax = 1e9f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(o3[i]) > h3[i]) inside = false;
    if (std::fabs(v3[i]) < 1e-6f) {
      if (std::fabs(o3[i]) > h3[i]) return -1;
      continue;
    }
    // Entry and exit distances for one pair of faces. With half size 0.5, start 2 and direction -1
    // they are 2.5 and 1.5, swapped to 1.5 and 2.5; the ray hits if the spans of all three axes
    // overlap.
    float a = (-h3[i] - o3[i]) / v3[i], b = (h3[i] - o3[i]) / v3[i];
    if (a > b) std::swap(a, b);
    tmin = std::max(tmin, a);
    tmax = std::min(tmax, b);
    if (tmin > tmax) return -1;
  }
  return inside ? -1 : tmin;
}
}  // namespace

std::string DragPiece::ReachProblem(const hf::Node* slot) const {
  const auto* box = slot->GetComponent<hf::BoxCollider>();
  if (!box) return "has no BoxCollider for the drop ray";
  hf::Vector3 origin = AimOrigin(slot);
  if (box->GetNode()->Layer() != kSlotLayer) return "is not on layer 9";
  float t = RayToBox(origin, DropDirection(), *box);
  if (t < 0) return "cannot be reached: a drop ray from where the piece is carried starts inside it or misses it";
  if (t > DropLength())
    return "lies " + std::to_string(t) + " along the drop ray from where the piece is carried, beyond its length " +
           std::to_string(DropLength());
  return {};
}

void DragPiece::Validate(hf::ValidationReport& report) const {
  if (!GetComponent<hf::Collider>())
    report.Fault(GetNode(), std::string(TypeName()) + " needs a collider on its node (the press lands on it)");
}
