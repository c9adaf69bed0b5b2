/*
 * Plays the fridge by casting a ray under the pointer in Update: it pulls out a drawer, picks an
 * item box from the list and puts its items into the drawer's slots, or takes them back in reset
 * mode. curFridgeBox, curSwitchItemBox and curSwitchLocation hold the drawer that is out, the
 * chosen item box and the slot under the finger; the other methods work on these. BeginPlay opens
 * input and subscribes to the BaseAction events, through which the win arrives at LevelVictory.
 * Win, skip and disable unsubscribe again, and DoneNowItemBox puts the drawer away.
 */
#include "game/minigames/fridge/Fridge.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuManager.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/fridge/FridgeBox.h"
#include "game/minigames/fridge/FridgeCommon.h"
#include "game/minigames/fridge/FridgeItem.h"
#include "game/minigames/fridge/FridgeItemList.h"
#include "game/minigames/fridge/FridgeItemParent.h"
#include "game/minigames/fridge/FridgeLocation.h"
#include "game/minigames/fridge/FridgePlan.h"

// Null when itemList is unset, has no child "List" or that child lacks the component, so callers
// must test it.
FridgeItemList* Fridge::List() const {
  hf::Node* list = itemList ? itemList->Find("List") : nullptr;
  return list ? list->GetComponent<FridgeItemList>() : nullptr;
}

// ------------------------------------------------------------------ start

void Fridge::GamePlay() {
  LevelStatus::GamePlay();
  if (isOpenDoor) {
    // AddLocal turns the doors from where they stand. CloseFridge adds the opposite 120 degrees,
    // so opening and closing have to come in pairs.
    if (doorRightModel) hf::Tweens::RotateLocal(doorRightModel, {0, -120, 0}, 0.5f, hf::RotateMode::AddLocal);
    if (doorLeftModel) hf::Tweens::RotateLocal(doorLeftModel, {0, 120, 0}, 0.5f, hf::RotateMode::AddLocal);
  }
  if (hf::Node* list = itemList.Get()) {
    list->SetActive(true);
    hf::Tweens::MoveLocalY(list, 0, 0.5f).SetDelay(0.75f).OnComplete(WhileAlive(&Fridge::BeginPlay));
  }
  if (MenuManager* menu = MenuManager::Instance()) menu->GamePlay();
}

void Fridge::BeginPlay() {
  // Skipped during the intro: the task is already done and its node gone.
  if (levelInfo.isDone || !IsActiveAndEnabled()) return;
  isPlay = true;
  Subscribe();
  if (resetBtn) resetBtn->onClick.Add(WhileAlive(&Fridge::OpenResetStatus));
  if (doneBtn) doneBtn->onClick.Add(WhileAlive(&Fridge::DoneNowItemBox));
  if (FridgeItemList* list = List()) list->Init();
  SetBoxCollidersEnabled(true);
}

// ------------------------------------------------------------------ input, every frame

void Fridge::Update() {
  if (!isPlay) return;
  const hf::Vector2 pointer = hf::Input::PointerPosition();

  if (hf::Input::GetPointer()) {
    hf::RaycastHit hit;
    if (hf::Physics::RaycastFromScreen(pointer, hit)) {
      hf::Node* node = hit.node;
      if (node->CompareTag(fridge::kBoxTag) && !isOpenBox) {
        if (auto* box = node->GetComponent<FridgeBox>()) {
          if (box->IsOpen()) return;
          box->OpenAnim(boxOutPos, boxOutRotate);
          curFridgeBox = box;
          SlideButton(doneBtn, kButtonIn);
          // A drawer that already holds items has something to take back, so the reset button
          // comes with it; for an empty one it waits until the first item goes in.
          if (box->CurBoxItemNum() > 0) {
            isOpenReset = true;
            SlideButton(resetBtn, kButtonIn);
          }
        }
      } else if (node->CompareTag(fridge::kLocationTag)) {
        // Runs in every frame the finger is down on a slot, so one stroke can cross several slots
        // and serve each. The mode decides whether a slot gives or takes.
        if (isResetStatus) ItemPutBack(node);
        else CheckIfTheBoxCanBePutIn(node);
      }
    }
  }

  if (hf::Input::GetPointerUp()) {
    // Lifting the finger ends the visit to the slot; without the reset below, the next press on
    // the same slot would not be counted as a new item.
    if (FridgeLocation* last = curSwitchLocation.Get()) last->SetToPutIn();
    curSwitchLocation.Reset();
    // Up to 0.1 s of counted dragging is still a tap and can pick an item box; more means the
    // press was moving the list.
    if (dragTime <= 0.1f) {
      // Layer 13 only: the list's drag surface in front of the item boxes must not hide them.
      hf::RaycastHit hit;
      if (hf::Physics::RaycastFromScreen(pointer, hit, 1000, fridge::kItemBoxMask))
        if (auto* itemBox = hit.node->GetComponent<FridgeItemParent>()) BaseAction::SwitchItemBox(itemBox);
    }
    dragTime = 0;
  }

  if (hf::Input::TouchCount() == 1) {
    hf::RaycastHit hit;
    float dx = hf::Input::GetTouch(0).deltaPosition.x;
    if (dx != 0 && hf::Physics::RaycastFromScreen(pointer, hit) && hit.node->CompareTag(fridge::kListTag)) {
      // Dragging is moving the list once the finger has left the spot it came down on: a finger
      // held still on an item box, however long (a tap takes up to a quarter second), selects it.
      if (hf::Input::PressTravel() > kStillPixels) dragTime += hf::Time::DeltaTime();
      // A finger moving right gives a positive dx and lowers z. With z at 0, dx 10 and a
      // rotateSpeed of 0.01, z becomes -0.1 unless the clamp stops it sooner.
      float z = hf::Mathf::Clamp(listOffs.z - dx * rotateSpeed, itemBoxMinOffsetZ, itemBoxMaxOffsetZ);
      hf::Vector3 at = hit.node->LocalPosition();
      listOffs = {at.x, at.y, z};
      hit.node->SetLocalPosition(listOffs);
    }
  }
}

// ------------------------------------------------------------------ selecting an item box

void Fridge::SwitchItemBox(FridgeItemParent* curItemBox) {
  if (!curItemBox) return;
  // Choosing an item box leaves reset mode. The old selection is dropped first: OpenResetStatus
  // has already run its OpenAnim, and the code below would run it again.
  if (isResetStatus) {
    isResetStatus = false;
    ScaleResetButton(1);
    curSwitchItemBox.Reset();
    CancelResetStatus();
  }
  // OpenAnim serves both for choosing and for letting go. With A chosen, a tap on B runs it on B
  // and then on A, and B is kept; a second tap on B runs it again and leaves nothing chosen.
  curItemBox->OpenAnim();
  if (curItemBox == curSwitchItemBox.Get()) {
    curSwitchItemBox.Reset();
  } else {
    if (FridgeItemParent* previous = curSwitchItemBox.Get()) previous->OpenAnim();
    curSwitchItemBox = curItemBox;
  }
}

void Fridge::OpenFridgeBox(bool isOpen) { isOpenBox = isOpen; }

// ------------------------------------------------------------------ placing and taking back

void Fridge::CheckIfTheBoxCanBePutIn(hf::Node* slotNode) {
  FridgeItemParent* itemBox = curSwitchItemBox.Get();
  if (!itemBox) return;
  if (itemBox->Radius() != 1) return;
  if (itemBox->ItemCount() == 0) {
    itemBox->NoItems();
    return;
  }
  auto* slot = slotNode->GetComponent<FridgeLocation>();
  if (!slot) return;
  // A slot with 2 left takes an item of height 2 and refuses one of height 3.
  if (slot->CurRemainingHeight() < itemBox->Height()) {
    // No room: said out loud, except by the slot that has just filled up under the finger.
    if (slot != curSwitchLocation.Get()) slot->Refuse();
    return;
  }
  hf::Node* item = itemBox->GetNode()->GetChild(0);
  if (!item) return;
  slot->ItemPutIn(item, itemBox->Height());
  // Counts move once for each visit to a slot: while the finger rests on the same slot,
  // curSwitchLocation already equals it and this block is skipped. Sliding on to another slot
  // closes the previous visit first.
  if (slot != curSwitchLocation.Get()) {
    if (FridgeLocation* previous = curSwitchLocation.Get()) previous->SetToPutIn();
    if (FridgeBox* box = curFridgeBox.Get()) box->SetCurBoxItemNum(box->CurBoxItemNum() + 1);
    itemBox->SetItemCount(itemBox->ItemCount() - 1);
    BaseAction::HandleFridgeItemCount(-1);
  }
  curSwitchLocation = slot;
  if (!isOpenReset) {
    isOpenReset = true;
    SlideButton(resetBtn, kButtonIn);
  }
}

void Fridge::ItemPutBack(hf::Node* slotNode) {
  auto* slot = slotNode->GetComponent<FridgeLocation>();
  // An empty slot has nothing to give back, and must not lower the box's count.
  if (!slot || slotNode->ChildCount() == 0) return;
  fridge::PlaySound(AudioType::FridgeCheck);
  slot->ItemTakeOut();
  if (FridgeBox* box = curFridgeBox.Get()) {
    box->SetCurBoxItemNum(box->CurBoxItemNum() - 1);
    // With the drawer empty the reset button leaves, but reset mode stays on; choosing an item box
    // or pressing done ends it.
    if (box->CurBoxItemNum() == 0) {
      isOpenReset = false;
      SlideButton(resetBtn, kButtonOut);
    }
  }
}

// ------------------------------------------------------------------ reset mode

void Fridge::OpenResetStatus() {
  isResetStatus = !isResetStatus;
  ScaleResetButton(isResetStatus ? 1.2f : 1.0f);
  // Entering the mode lets the chosen item box go and leaving it picks it up again;
  // curSwitchItemBox keeps it in between.
  if (FridgeItemParent* selected = curSwitchItemBox.Get()) selected->OpenAnim();
  if (isResetStatus) ResetStatus();
  else CancelResetStatus();
}

// Only filled slots can be tapped in reset mode, and they shake to show it. The shake loops
// without end, so CancelResetStatus or CloseFridgeBoxStatus must stop it.
void Fridge::ResetStatus() {
  for (FridgeLocation* slot : SlotsOfCurrentBox()) {
    hf::Collider* coll = slot->GetComponent<hf::Collider>();
    if (slot->IsExistItem()) {
      if (coll) coll->SetEnabled(true);
      hf::Tweens::ShakeRotation(slot->GetNode(), 1, 1.0f, 10, 180, false).SetLoops(-1, hf::LoopType::Restart);
    } else if (coll) {
      coll->SetEnabled(false);
    }
  }
}

void Fridge::CancelResetStatus() {
  for (FridgeLocation* slot : SlotsOfCurrentBox()) {
    // Killing the shake leaves the slot at whatever angle it had, so the angles are set back
    // afterwards; in the other order the tween could turn it again.
    hf::Tweens::Kill(slot->GetNode());
    slot->GetNode()->SetLocalEulerAngles({0, 0, 0});
    if (hf::Collider* coll = slot->GetComponent<hf::Collider>()) coll->SetEnabled(true);
  }
}

// ------------------------------------------------------------------ done button

void Fridge::DoneNowItemBox() {
  // One press per box out: a second press (the button is still under the finger while it
  // slides away) would push the box back again and, at that second end, tell the game no
  // box is out while the next one already is.
  FridgeBox* box = curFridgeBox.Get();
  if (!box) return;
  box->ResetAnim();
  // In reset mode the chosen item box was already let go, so it is only forgotten. Otherwise it
  // stays chosen for the next drawer.
  if (isResetStatus) curSwitchItemBox.Reset();
  isResetStatus = false;
  isOpenReset = false;
  ScaleResetButton(1);
  // Has to run before curFridgeBox is cleared: SlotsOfCurrentBox would return nothing after that,
  // and the slots would go on shaking with their colliders on.
  CloseFridgeBoxStatus();
  curFridgeBox.Reset();
  SlideButton(doneBtn, kButtonOut);
  SlideButton(resetBtn, kButtonOut);
}

// Works like CancelResetStatus but leaves the colliders off, so the ray cannot hit the slots of a
// drawer that is put away.
void Fridge::CloseFridgeBoxStatus() {
  for (FridgeLocation* slot : SlotsOfCurrentBox()) {
    hf::Tweens::Kill(slot->GetNode());
    slot->GetNode()->SetLocalEulerAngles({0, 0, 0});
    if (hf::Collider* coll = slot->GetComponent<hf::Collider>()) coll->SetEnabled(false);
  }
}

// ------------------------------------------------------------------ the win, and the end

void Fridge::LevelVictory(bool isVictory) {
  // The order matters: for an event without a victory EndPlay is not called at all, so play goes
  // on.
  if (!isVictory || !EndPlay()) return;
  Unsubscribe();
  RemoveButtonListeners();
  SetBoxCollidersEnabled(false);
  isPlay = false;
  // Off the screen before the victory panel dims it: they take no clicks any more.
  SlideButton(doneBtn, kButtonOut);
  SlideButton(resetBtn, kButtonOut);
  // The last drawer stays out for 1.5 s, then goes in. DoneNowItemBox still works here because it
  // depends on curFridgeBox and not on isPlay.
  hf::Tweens::Timer(GetNode(), 1.5f).OnComplete(WhileAlive([this] {
    DoneNowItemBox();
    // The win's punch swells the fridge's parts, drawers too, and puts each back where it found
    // it: it starts once the drawer is in, or it would hold the drawer out through the door.
    hf::Tweens::Timer(GetNode(), FridgeBox::kPushSeconds).OnComplete(WhileAlive([this] { PlayDoneEffect(); }));
  }));
  SaveWin();
}

void Fridge::GameDone() {
  LevelStatus::GameDone();
  CloseFridge();
}

void Fridge::SkipGame() {
  // A skip may come during the intro, before BeginPlay: Unsubscribe then returns at once, and so
  // does DoneNowItemBox, as no drawer is out.
  CloseFridge();
  Unsubscribe();
  RemoveButtonListeners();
  SetBoxCollidersEnabled(false);
  isPlay = false;
  DoneNowItemBox();
}

void Fridge::OnDisable() {
  LevelStatus::OnDisable();
  // The hub keeps plain pointers: none may outlive this component.
  Unsubscribe();
}

// ------------------------------------------------------------------ helpers

void Fridge::Subscribe() {
  // The flag keeps the handlers from being added twice, and lets Unsubscribe be called again
  // without effect, as by OnDisable after a win.
  if (isSubscribed) return;
  isSubscribed = true;
  BaseAction::OnSwitchItemBox.Subscribe(this, &Fridge::SwitchItemBox);
  BaseAction::OnOpenFridgeBox.Subscribe(this, &Fridge::OpenFridgeBox);
  BaseAction::OnFridgeVictory.Subscribe(this, &Fridge::LevelVictory);
}

void Fridge::Unsubscribe() {
  if (!isSubscribed) return;
  isSubscribed = false;
  BaseAction::OnSwitchItemBox.Unsubscribe(this, &Fridge::SwitchItemBox);
  BaseAction::OnOpenFridgeBox.Unsubscribe(this, &Fridge::OpenFridgeBox);
  BaseAction::OnFridgeVictory.Unsubscribe(this, &Fridge::LevelVictory);
}

void Fridge::RemoveButtonListeners() {
  if (resetBtn) resetBtn->onClick.RemoveAll();
  if (doneBtn) doneBtn->onClick.RemoveAll();
}

void Fridge::SetBoxCollidersEnabled(bool on) {
  hf::Node* boxes = fridgeBox.Get();
  if (!boxes) return;
  for (int i = 0; i < boxes->ChildCount(); ++i)
    if (auto* coll = boxes->GetChild(i)->GetComponent<hf::Collider>()) coll->SetEnabled(on);
}

void Fridge::CloseFridge() {
  if (isOpenDoor) {
    if (doorRightModel) hf::Tweens::RotateLocal(doorRightModel, {0, 120, 0}, 0.5f, hf::RotateMode::AddLocal);
    if (doorLeftModel) hf::Tweens::RotateLocal(doorLeftModel, {0, -120, 0}, 0.5f, hf::RotateMode::AddLocal);
  }
  // Every drawer goes in ahead of the doors, whatever was left out or under way.
  if (hf::Node* boxes = fridgeBox.Get())
    for (int i = 0; i < boxes->ChildCount(); ++i)
      if (auto* box = boxes->GetChild(i)->GetComponent<FridgeBox>(); box && !box->IsHome()) box->ResetAnim();
}

void Fridge::SlideButton(hf::Button* button, float anchoredX) {
  if (!button) return;
  if (auto* rect = hf::RectTransform::Of(button->GetNode())) hf::UiTweens::AnchorPosX(rect, anchoredX, 0.35f);
}

void Fridge::ScaleResetButton(float scale) {
  if (resetBtn) hf::Tweens::Scale(resetBtn->GetNode(), scale, 0.2f);
}

// Only direct children count as slots. With no drawer out the list is empty, so the methods that
// loop over it do nothing.
std::vector<FridgeLocation*> Fridge::SlotsOfCurrentBox() const {
  std::vector<FridgeLocation*> slots;
  FridgeBox* box = curFridgeBox.Get();
  if (!box) return slots;
  hf::Node* node = box->GetNode();
  for (int i = 0; i < node->ChildCount(); ++i)
    if (auto* slot = node->GetChild(i)->GetComponent<FridgeLocation>()) slots.push_back(slot);
  return slots;
}

// ------------------------------------------------------------------ scene checks

namespace {

void CheckButton(const hf::Button* button, const char* field, const hf::Node* self, hf::ValidationReport& report) {
  if (!button) {
    report.Fault(self, std::string("Fridge.") + field + " is not set");
    return;
  }
  auto* rect = hf::RectTransform::Of(button->GetNode());
  if (!rect) report.Fault(button->GetNode(), std::string("Fridge.") + field + ": the button has no RectTransform to slide");
  else if (rect->anchoredPosition.x != Fridge::kButtonOut)
    report.Fault(button->GetNode(), std::string("Fridge.") + field + ": the button must start slid out (anchored X 350)");
}

const hf::Node* FindTagged(const hf::Node* node, const char* tag) {
  if (node->CompareTag(tag)) return node;
  for (int i = 0; i < node->ChildCount(); ++i)
    if (const hf::Node* found = FindTagged(node->GetChild(i), tag)) return found;
  return nullptr;
}

}  // namespace

void Fridge::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  const hf::Node* self = GetNode();
  if (isOpenDoor) ExpectSet(report, doorRightModel, "doorRightModel", "isOpenDoor is on");
  CheckButton(doneBtn.Get(), "doneBtn", self, report);
  CheckButton(resetBtn.Get(), "resetBtn", self, report);
  if (itemBoxMinOffsetZ > itemBoxMaxOffsetZ)
    report.Fault(self, "Fridge.itemBoxMinOffsetZ is above itemBoxMaxOffsetZ");

  std::vector<int> capacities;
  if (ExpectSet(report, fridgeBox, "fridgeBox")) {
    if (fridgeBox->ChildCount() == 0) report.Fault(fridgeBox.Get(), "Fridge.fridgeBox: the fridge has no boxes");
    for (int i = 0; i < fridgeBox->ChildCount(); ++i) {
      const hf::Node* box = fridgeBox->GetChild(i);
      if (!box->GetComponent<FridgeBox>()) {
        report.Fault(box, "Fridge.fridgeBox: every child must be a box (FridgeBox)");
        continue;
      }
      for (int s = 0; s < box->ChildCount(); ++s)
        if (auto* slot = box->GetChild(s)->GetComponent<FridgeLocation>()) capacities.push_back(slot->maxHeightNum);
    }
  }

  std::vector<int> heights;
  // Turns false when the list cannot be read in full; the packing check is then left out, as it
  // would judge a wrong set of heights.
  bool countable = true;
  if (!ExpectSet(report, itemList, "itemList")) {
    countable = false;
  } else {
    ExpectFieldHidden(report, itemList.Get(), "itemList", "play shows it");
    const hf::Node* list = itemList->Find("List");
    if (!list || !list->GetComponent<FridgeItemList>()) {
      report.Fault(itemList.Get(), "Fridge.itemList needs a child \"List\" with a FridgeItemList");
      countable = false;
    } else {
      const hf::Node* drag = FindTagged(itemList.Get(), fridge::kListTag);
      if (!drag || !drag->GetComponent<hf::Collider>())
        report.Fault(itemList.Get(), "Fridge.itemList: no collider tagged \"FridgeList\" to drag the list by");
      for (int i = 0; i < list->ChildCount(); ++i) {
        auto* itemBox = list->GetChild(i)->GetComponent<FridgeItemParent>();
        if (!itemBox) continue;
        if (itemBox->radius != 1) {
          report.Fault(itemBox->GetNode(), "FridgeItemParent.radius is " + std::to_string(itemBox->radius) +
                                               ": only boxes of radius 1 give items, so the fridge cannot be won");
          countable = false;
        }
        // One entry for each item: 3 items of height 2 add 2, 2, 2.
        for (int k = 0; k < itemBox->GetNode()->ChildCount(); ++k) heights.push_back(itemBox->height);
      }
    }
  }
  // Equal totals are not enough: items of 2, 2, 2 against slots of 3 and 3 add up to 6 on both
  // sides, yet each slot takes one and has 1 left, so the third item has no place.
  if (countable && fridgeBox && !FridgePlan::Pack(capacities, heights))
    report.Fault(self, "Fridge: the " + std::to_string(heights.size()) +
                           " items of the list do not fit into the slots, so the fridge cannot be won");
}

HF_REGISTER_COMPONENT(Fridge)
