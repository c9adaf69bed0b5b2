/*
 * Keeps a slot as a stack: its children are the items in order of placing, and curRemainingHeight
 * is the height still free. SetToPutIn must precede each ItemPutIn, which uses the permission up
 * and relies on the fit having been checked. ItemTakeOut removes the last child and raises the
 * item box's count and the unplaced total, whereas ItemPutIn leaves both counts to its caller.
 */
#include "game/minigames/fridge/FridgeLocation.h"

#include <algorithm>

#include "engine/data/Validation.h"
#include "engine/tween/Tween.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/fridge/FridgeCommon.h"
#include "game/minigames/fridge/FridgeItem.h"
#include "game/minigames/fridge/FridgeItemParent.h"

void FridgeLocation::Awake() {
  coll = GetComponent<hf::Collider>();
  curRemainingHeight = maxHeightNum;
}

void FridgeLocation::SetToAvailable() {
  if (coll) coll->SetEnabled(true);
}

void FridgeLocation::SetToPutIn() { isAllowPutIn = true; }

// `itemHeight` must equal the item's own Height(), because ItemTakeOut gives back that value and
// recognises an empty slot by the exact total.
void FridgeLocation::ItemPutIn(hf::Node* item, int itemHeight) {
  if (!isAllowPutIn || !item) return;
  fridge::PlaySound(AudioType::FridgeCheck);
  item->SetParent(GetNode(), false);
  // Read before the new item's height is taken off: with 4 units in all and 1 free, 3 are used and
  // the item stands at 0.9.
  float used = static_cast<float>(maxHeightNum - curRemainingHeight);
  item->SetLocalPosition({0, used * fridge::kHeightUnit, 0});
  item->SetLocalEulerAngles({0, 0, 0});
  item->SetLocalScale({0.5f, 0.5f, 0.5f});
  hf::Tween pop = hf::Tweens::Scale(item, 1, 0.3f).SetEase(hf::Ease::OutBack);
  // The item is already a child here, so the last index is its own: the third item gets cell 2.
  if (auto* food = item->GetComponent<FridgeItem>()) {
    // Its look keeps to its cell while the item grows in.
    hf::Vector3 cell = CellOf(GetNode()->ChildCount() - 1);
    food->ShowAt(cell);
    pop.OnUpdate(food->WhileAlive([food, cell] { food->ShowAt(cell); }));
  }
  isAllowPutIn = false;
  isExistItem = true;
  curRemainingHeight -= itemHeight;
}

hf::Vector3 FridgeLocation::CellOf(int index) const {
  // A slot without a box collider has no floor to lay items on: they stand at the stack's point.
  auto* box = dynamic_cast<const hf::BoxCollider*>(coll.Get());
  if (!box) return {0, static_cast<float>(index) * fridge::kHeightUnit, 0};
  // At least 1, as `room` is a divisor below and the upper bound of the clamp.
  const int room = std::max(maxHeightNum, 1);
  // The cast drops a partial cell, and a box narrower than one cell still gets a column.
  const int columns = std::clamp(static_cast<int>(box->size.x / kCellWidth), 1, room);
  const int rows = (room + columns - 1) / columns;
  // An index past the last cell starts over at the first.
  index %= room;
  const int row = index / columns;
  // The last row may be short: its cells are spread over the whole width.
  const int inRow = std::min(columns, room - row * columns);
  const int column = index % columns;
  // With room 3 and 2 columns there are 2 rows. Index 0 lies a quarter of the width below the
  // centre in x and a quarter of the depth above it in z; index 2 is alone in its row, so its x is
  // the centre.
  float x = box->center.x + box->size.x * ((column + 0.5f) / inRow - 0.5f);
  float z = box->center.z + box->size.z * (0.5f - (row + 0.5f) / rows);
  return {x, 0, z};
}

void FridgeLocation::ItemTakeOut() {
  hf::Node* node = GetNode();
  if (node->ChildCount() == 0) return;  // nothing stacked: nothing to give back
  hf::Node* top = node->GetChild(node->ChildCount() - 1);
  auto* item = top->GetComponent<FridgeItem>();
  if (!item) return;
  // Parent() is the item box remembered on creation, not the slot the item now hangs under.
  if (hf::Node* home = item->Parent())
    if (auto* box = home->GetComponent<FridgeItemParent>()) box->SetItemCount(box->ItemCount() + 1);
  BaseAction::HandleFridgeItemCount(1);
  curRemainingHeight += item->Height();
  // All height is free again, so the last item is leaving; the slot then takes no rays until
  // SetToAvailable is called.
  if (curRemainingHeight == maxHeightNum) {
    isExistItem = false;
    if (coll) coll->SetEnabled(false);
  }
  // Comes last because it moves the item out of this slot and back under its box.
  item->ResetAnim();
}

// A call during a running shake is dropped together with its sound, so quick presses do not pile
// up shakes.
void FridgeLocation::Refuse() {
  // Killed by the box's reset-mode and push-back steps, which set the rotation straight.
  if (refusal.IsActive()) return;
  fridge::PlaySound(AudioType::FridgeError);
  refusal = hf::Tweens::ShakeRotation(GetNode(), 0.5f, 1.0f, 20, 180, false);
}

void FridgeLocation::Validate(hf::ValidationReport& report) const {
  const hf::Node* node = GetNode();
  if (!node->CompareTag(fridge::kLocationTag))
    report.Fault(node, std::string("FridgeLocation: the node must be tagged \"") + fridge::kLocationTag +
                           "\", not \"" + node->Tag() + "\"");
  if (maxHeightNum < 1)
    report.Fault(node, "FridgeLocation.maxHeightNum is " + std::to_string(maxHeightNum) +
                           ": a slot needs room for at least one height unit");
  auto* c = node->GetComponent<hf::Collider>();
  if (!c) report.Fault(node, "FridgeLocation: the slot needs a collider to take items");
  else if (c->Enabled())
    report.Fault(node, "FridgeLocation: the slot's collider must start disabled (its box enables it when opened)");
  // Awake counts the whole height as free, so an item already present would take up space the slot
  // does not know about.
  if (node->ChildCount() > 0)
    report.Fault(node, "FridgeLocation: a slot must start empty (its children are the items stacked in it)");
  if (!node->Parent() || !node->Parent()->CompareTag(fridge::kBoxTag))
    report.Fault(node, "FridgeLocation: a slot must be a child of a fridge box (tagged \"FridgeBox\")");
}

HF_REGISTER_COMPONENT(FridgeLocation)
