/*
 * Moves a box between the pose it had on creation and an outer pose given by the caller, with one
 * tween sequence held in `anim` at a time. A new motion kills the old one and takes over from
 * wherever the box then stands. The open flag and the global event change at the start of a
 * pull-out but at the end of a push-back, so an opened box counts as open until it is fully back.
 * Colliders switch only when a motion completes.
 */
#include "game/minigames/fridge/FridgeBox.h"

#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/fridge/FridgeCommon.h"
#include "game/minigames/fridge/FridgeLocation.h"

void FridgeBox::Awake() {
  defaultPos = GetNode()->LocalPosition();
  defaultRotate = GetNode()->LocalEulerAngles();
}

void FridgeBox::SetColliderEnabled(bool on) {
  if (auto* coll = GetComponent<hf::Collider>()) coll->SetEnabled(on);
}

void FridgeBox::StopAnim() {
  // Killed, so its completion never runs: only the latest animation decides the box's state.
  if (anim.IsActive()) anim.Kill();
}

void FridgeBox::OpenAnim(hf::Vector3 position, hf::Vector3 rotate) {
  StopAnim();
  fridge::PlaySound(AudioType::FridgePull);
  BaseAction::OpenFridgeBox(true);
  isOpen = true;
  hf::Node* node = GetNode();
  // The move covers 0 to 0.25 s and the turn 0.1 to 0.35 s, so the slots start taking rays at 0.35
  // s, once both have ended.
  anim = hf::Tweens::Sequence()
      .Insert(0, hf::Tweens::MoveLocal(node, position, 0.25f))
      .Insert(0.1f, hf::Tweens::RotateLocal(node, rotate, 0.25f))
      .SetTarget(node)
      .OnComplete([this] {
        // Off so that rays reach the slots inside.
        SetColliderEnabled(false);
        for (int i = 0; i < GetNode()->ChildCount(); ++i)
          if (auto* slot = GetNode()->GetChild(i)->GetComponent<FridgeLocation>()) slot->SetToAvailable();
      });
}

void FridgeBox::ResetAnim() {
  StopAnim();
  fridge::PlaySound(AudioType::FridgePush);
  hf::Node* node = GetNode();
  anim = hf::Tweens::Sequence()
      .Insert(0, hf::Tweens::Scale(node, 1, kPushSeconds))
      .Insert(0, hf::Tweens::RotateLocal(node, defaultRotate, kPushSeconds))
      .Insert(0, hf::Tweens::MoveLocal(node, defaultPos, kPushSeconds))
      .SetTarget(node)
      .OnComplete([this] {
        // The box can be hit again and reads as closed before the event goes out, so a handler
        // that asks IsOpen() gets false.
        SetColliderEnabled(true);
        isOpen = false;
        BaseAction::OpenFridgeBox(false);
      });
}

// Rotation is compared as quaternions because one orientation has many Euler forms, such as 0 and
// 360 degrees. The animation check rejects a box that has only just begun to leave.
bool FridgeBox::IsHome() const {
  const hf::Node* node = GetNode();
  return !anim.IsActive() && hf::Vector3::Distance(node->LocalPosition(), defaultPos) < 1e-4f &&
         hf::Quaternion::Angle(node->LocalRotation(), hf::Quaternion::Euler(defaultRotate)) < 0.01f &&
         hf::Vector3::Distance(node->LocalScale(), hf::Vector3::One()) < 1e-4f;
}

void FridgeBox::Validate(hf::ValidationReport& report) const {
  const hf::Node* node = GetNode();
  if (!node->CompareTag(fridge::kBoxTag))
    report.Fault(node, std::string("FridgeBox: the node must be tagged \"") + fridge::kBoxTag + "\", not \"" +
                           node->Tag() + "\"");
  auto* coll = node->GetComponent<hf::Collider>();
  if (!coll) report.Fault(node, "FridgeBox: the box needs a collider to be pulled out");
  else if (coll->Enabled())
    report.Fault(node, "FridgeBox: the box's collider must start disabled (the game enables it when play begins)");
  // Reported separately, since the loop below finds nothing to complain about in an empty box.
  if (node->ChildCount() == 0) report.Fault(node, "FridgeBox: the box has no slots (FridgeLocation children)");
  for (int i = 0; i < node->ChildCount(); ++i)
    if (!node->GetChild(i)->GetComponent<FridgeLocation>())
      report.Fault(node->GetChild(i), "FridgeBox: every child of a box must be a slot (FridgeLocation)");
  if (node->LocalScale() != hf::Vector3::One())
    report.Fault(node, "FridgeBox: the box must have scale 1 (pushing it back scales it to 1)");
}

HF_REGISTER_COMPONENT(FridgeBox)
