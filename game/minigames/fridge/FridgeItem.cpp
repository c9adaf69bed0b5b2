/*
 * Remembers the item's box and local pose on creation, so that ResetAnim can undo in one step the
 * new parent, position and scale a slot gives it. ShowAt shifts only the child "Look", leaving the
 * item's own point to mark its place in the stack.
 */
#include "game/minigames/fridge/FridgeItem.h"

#include <cmath>

#include "engine/data/Validation.h"
#include "engine/tween/Tween.h"
#include "game/minigames/fridge/FridgeItemParent.h"

namespace {
constexpr const char* kLook = "Look";
}  // namespace

void FridgeItem::Awake() {
  hf::Node* node = GetNode();
  parent = node->Parent();
  defaultPos = node->LocalPosition();
  defaultRotate = node->LocalEulerAngles();
  defaultScale = node->LocalScale();
}

void FridgeItem::SetDefaultStatus(int targetHeight, int targetRadius) {
  height = targetHeight;
  radius = targetRadius;
}

void FridgeItem::ResetAnim() {
  hf::Node* node = GetNode();
  // A pop-in scale tween from the slot may still be running; it must not fight the reset.
  hf::Tweens::Kill(node);
  // Reparenting comes first because the stored pose is relative to the item box.
  if (parent) node->SetParent(parent, false);
  node->SetLocalPosition(defaultPos);
  node->SetLocalEulerAngles(defaultRotate);
  node->SetLocalScale(defaultScale);
  // Clears the shift left by ShowAt, which would otherwise draw the food beside its place in the
  // box.
  if (hf::Node* look = Look()) look->SetLocalPosition({0, 0, 0});
}

hf::Node* FridgeItem::Look() const { return GetNode()->Find(kLook); }

void FridgeItem::ShowAt(const hf::Vector3& at) {
  hf::Node* look = Look();
  if (!look) return;
  hf::Node* node = GetNode();
  // The item is never turned inside a slot; only its scale (the pop-in) changes.
  hf::Vector3 s = node->LocalScale();
  hf::Vector3 d = at - node->LocalPosition();
  auto over = [](float v, float k) { return std::abs(k) > 1e-6f ? v / k : 0.0f; };
  // The item's scale multiplies this offset, so it is divided out: a distance of 0.3 at scale 0.5
  // needs 0.6. An axis scaled to almost zero gets 0 instead of a division by zero.
  look->SetLocalPosition({over(d.x, s.x), over(d.y, s.y), over(d.z, s.z)});
}

void FridgeItem::Validate(hf::ValidationReport& report) const {
  const hf::Node* node = GetNode();
  if (!node->Parent() || !node->Parent()->GetComponent<FridgeItemParent>())
    report.Fault(node, "FridgeItem: an item must be a child of an item box (FridgeItemParent)");
}

HF_REGISTER_COMPONENT(FridgeItem)
