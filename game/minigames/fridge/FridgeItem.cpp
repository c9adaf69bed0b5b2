/*
 * Remembers the item box and local pose an item started with and puts it back there on ResetAnim;
 * height and radius arrive later from the item box's Start.
 */
#include "game/minigames/fridge/FridgeItem.h"

#include "engine/data/Validation.h"
#include "engine/tween/Tween.h"
#include "game/minigames/fridge/FridgeItemParent.h"

void FridgeItem::Awake() {
  hf::Node* node = GetNode();
  // Read while the item still lies in its box; after a placement this would be the slot.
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
  // The parent comes first, because the stored pose is local to the item box.
  if (parent) node->SetParent(parent, false);
  node->SetLocalPosition(defaultPos);
  node->SetLocalEulerAngles(defaultRotate);
  node->SetLocalScale(defaultScale);
}

void FridgeItem::Validate(hf::ValidationReport& report) const {
  const hf::Node* node = GetNode();
  if (!node->Parent() || !node->Parent()->GetComponent<FridgeItemParent>())
    report.Fault(node, "FridgeItem: an item must be a child of an item box (FridgeItemParent)");
}

HF_REGISTER_COMPONENT(FridgeItem)
