/*
 * Handles an item box in the list: its raised or lowered pose, its count of items and the shake
 * when it is empty. Start hands height and radius to the items, while the fridge game lowers the
 * count and calls OpenAnim to select or deselect.
 */
#include "game/minigames/fridge/FridgeItemParent.h"

#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/fridge/FridgeCommon.h"
#include "game/minigames/fridge/FridgeItem.h"

// A null box is still raised, with an empty name in the trace.
void BaseAction::SwitchItemBox(FridgeItemParent* itemBox) {
  TraceRaise("OnSwitchItemBox", itemBox ? itemBox->GetNode()->Name() : std::string());
  OnSwitchItemBox.Raise(itemBox);
}

void FridgeItemParent::Awake() {
  hf::Node* node = GetNode();
  defaultPos = node->LocalPosition();
  defaultRotate = node->LocalEulerAngles();
  // Kept apart from the child count from here on: the fridge game sets it.
  itemCount = node->ChildCount();
}

void FridgeItemParent::Start() {
  hf::Node* node = GetNode();
  for (int i = 0; i < node->ChildCount(); ++i)
    if (auto* item = node->GetChild(i)->GetComponent<FridgeItem>()) item->SetDefaultStatus(height, radius);
}

// Each call flips the state, so callers must pair them. Targets come from the stored pose and not
// the current one, so quick taps in mid-tween add no drift.
void FridgeItemParent::OpenAnim() {
  isOpen = !isOpen;
  hf::Node* node = GetNode();
  hf::Vector3 rotate = isOpen ? defaultRotate + hf::Vector3{-30, 0, 0} : defaultRotate;
  hf::Vector3 pos = isOpen ? defaultPos + hf::Vector3{-0.1f, 0.1f, 0} : defaultPos;
  hf::Tweens::RotateLocal(node, rotate, 0.2f);
  hf::Tweens::MoveLocal(node, pos, 0.2f);
}

void FridgeItemParent::NoItems() {
  // The game calls this on each frame the pointer is held over a slot; without the flag sound and
  // shake would restart each time during the 0.5 s.
  if (isShake) return;
  fridge::PlaySound(AudioType::FridgeError);
  isShake = true;
  hf::Tweens::ShakeRotation(GetNode(), 0.5f, 1.0f, 20, 180, false).OnComplete([this] { isShake = false; });
}

void FridgeItemParent::Validate(hf::ValidationReport& report) const {
  const hf::Node* node = GetNode();
  if (node->Layer() != fridge::kItemBoxLayer)
    report.Fault(node, "FridgeItemParent: an item box must be on physics layer 13 (it is on layer " +
                           std::to_string(node->Layer()) + "), or taps never select it");
  auto* coll = node->GetComponent<hf::Collider>();
  if (!coll || !coll->Enabled()) report.Fault(node, "FridgeItemParent: an item box needs an enabled collider");
  if (height < 1)
    report.Fault(node, "FridgeItemParent.height is " + std::to_string(height) + ": items take at least one unit");
  if (node->ChildCount() == 0) report.Fault(node, "FridgeItemParent: the item box holds no items");
  for (int i = 0; i < node->ChildCount(); ++i)
    if (!node->GetChild(i)->GetComponent<FridgeItem>())
      report.Fault(node->GetChild(i), "FridgeItemParent: every child of an item box must be an item (FridgeItem)");
}

HF_REGISTER_COMPONENT(FridgeItemParent)
