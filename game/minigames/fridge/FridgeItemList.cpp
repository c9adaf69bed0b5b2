/*
 * Keeps the number of unplaced items and raises the victory event when it reaches zero. Awake
 * counts the items, Init subscribes to the changes, and the win or OnDisable ends the
 * subscription.
 */
#include "game/minigames/fridge/FridgeItemList.h"

#include "engine/data/Validation.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/fridge/FridgeItemParent.h"

void FridgeItemList::Awake() {
  levelItemCount = 0;
  hf::Node* node = GetNode();
  // Counts grandchildren: item boxes holding 3, 2 and 4 items give 9.
  for (int i = 0; i < node->ChildCount(); ++i) levelItemCount += node->GetChild(i)->ChildCount();
}

void FridgeItemList::Init() {
  // A second Init would count every change twice.
  if (isCounting || isEnd) return;
  isCounting = true;
  BaseAction::OnHandleFridgeItemCount.Subscribe(this, &FridgeItemList::HandleFridgeItemCount);
}

void FridgeItemList::HandleFridgeItemCount(int count) {
  levelItemCount += count;
  // Changes are signed: a placement sends -1, so 1 becomes 0 and wins.
  if (levelItemCount != 0) return;
  isEnd = true;
  // Stopped before the win is raised, so a later change cannot announce it twice; isEnd keeps Init
  // from starting again.
  StopCounting();
  BaseAction::FridgeVictory(true);
}

void FridgeItemList::StopCounting() {
  if (!isCounting) return;
  isCounting = false;
  BaseAction::OnHandleFridgeItemCount.Unsubscribe(this, &FridgeItemList::HandleFridgeItemCount);
}

// The hub holds a plain pointer to this list: it must not outlive the scene.
void FridgeItemList::OnDisable() { StopCounting(); }

void FridgeItemList::Validate(hf::ValidationReport& report) const {
  const hf::Node* node = GetNode();
  if (node->Name() != "List")
    report.Fault(node, "FridgeItemList: the list node must be named \"List\" (the fridge finds it by that name)");
  if (node->ChildCount() == 0) report.Fault(node, "FridgeItemList: the list holds no item boxes");
  for (int i = 0; i < node->ChildCount(); ++i)
    if (!node->GetChild(i)->GetComponent<FridgeItemParent>())
      report.Fault(node->GetChild(i), "FridgeItemList: every child of the list must be an item box (FridgeItemParent)");
}

HF_REGISTER_COMPONENT(FridgeItemList)
