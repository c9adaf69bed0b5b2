#pragma once
// The fridge organiser. Below the fridge a horizontal list holds item boxes,
// each a stack of identical food items; inside the fridge pull-out boxes hold
// slots of limited height. The player pulls a box out, selects an item box in
// the list, and presses or slides over slots to drop items in one by one; a
// reset mode takes items back out; the done button pushes the box back in.
// Placing the last item of the list wins. There is no failure.
//
// Scene: the task node (under the level parent) carries this component, its
// tap BoxCollider, "Canvas", "DonePosition", the camera point, the item list
// (hidden until play; its child "List" carries the FridgeItemList and a drag
// collider tagged "FridgeList"; item boxes on layer 13) and the two buttons
// (slid out at anchored X 350). The fridge itself (doors, and the box parent
// whose children are FridgeBox nodes tagged "FridgeBox", whose children are
// FridgeLocation slots tagged "FridgeLocation") stays in the room after the
// task is done, so it lives outside the task node and is referenced.
//
// Content: each fridge comes as two prefabs placed at the same pose, the task
// (FridgeOneDoor, FridgeTwoDoor, FridgeWide) under the level parent and its
// appliance (the same name + "Model") as a root of the scene, keeping the
// prefab's name: the task refers to "/<name>Model/...".

#include "engine/ui/Button.h"
#include "game/flow/LevelStatus.h"

class FridgeBox;
class FridgeItemParent;
class FridgeItemList;
class FridgeLocation;

class Fridge : public LevelStatus {
  HF_COMPONENT(Fridge, LevelStatus)
  HF_FIELDS(Fridge, isOpenDoor, doorRightModel, doorLeftModel, itemList, fridgeBox, doneBtn, resetBtn, boxOutPos,
            boxOutRotate, itemBoxMinOffsetZ, itemBoxMaxOffsetZ)

 public:
  // --- scene fields
  /// The fridge has doors that open when play starts and close at the end.
  bool isOpenDoor = false;
  hf::Ptr<hf::Node> doorRightModel;
  /// Empty on a one-door fridge.
  hf::Ptr<hf::Node> doorLeftModel;
  /// The item list panel; its child "List" carries the FridgeItemList.
  hf::Ptr<hf::Node> itemList;
  /// Parent of the fridge's boxes.
  hf::Ptr<hf::Node> fridgeBox;
  /// Slide in and out by their anchored X: 75 in, 350 out.
  hf::Ptr<hf::Button> doneBtn;
  hf::Ptr<hf::Button> resetBtn;
  /// Local pose every opened box moves to (Euler angles in degrees).
  hf::Vector3 boxOutPos;
  hf::Vector3 boxOutRotate;
  /// Bounds of the item list's local Z while dragging.
  float itemBoxMinOffsetZ = -1;
  float itemBoxMaxOffsetZ = 1;

  /// List movement in local units per screen pixel of finger movement.
  static constexpr float rotateSpeed = 0.001f;
  /// How far, in pixels, a finger on the list may stray from where it came down and still be held still.
  static constexpr float kStillPixels = 2;
  /// Anchored X of a slid-in and a slid-out button.
  static constexpr float kButtonIn = 75;
  static constexpr float kButtonOut = 350;

  // --- properties (the autoplay and the tests read the state of play)
  bool IsPlay() const { return isPlay; }
  FridgeItemParent* CurSwitchItemBox() const { return curSwitchItemBox.Get(); }
  bool IsOpenBox() const { return isOpenBox; }
  FridgeLocation* CurSwitchLocation() const { return curSwitchLocation.Get(); }
  FridgeBox* CurFridgeBox() const { return curFridgeBox.Get(); }
  bool IsResetStatus() const { return isResetStatus; }
  bool IsOpenReset() const { return isOpenReset; }
  hf::Vector3 ListOffs() const { return listOffs; }
  float DragTime() const { return dragTime; }
  /// The FridgeItemList at "List" below the item list; null when absent.
  FridgeItemList* List() const;

  // --- what the buttons run (wired when play begins)
  /// Reset button: toggles reset mode.
  void OpenResetStatus();
  /// Done button: pushes the open box back and slides both buttons out.
  void DoneNowItemBox();

  /// The fields set, tags, layer 13 on item boxes, colliders starting off, the
  /// buttons slid out, and every item fitting into the slots (so the fridge can be won).
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void OnDisable() override;
  void Update() override;
  void GamePlay() override;
  void GameDone() override;
  void SkipGame() override;

 private:
  // Hub handlers.
  void SwitchItemBox(FridgeItemParent* curItemBox);
  void OpenFridgeBox(bool isOpen);
  void LevelVictory(bool isVictory);

  void BeginPlay();
  void CheckIfTheBoxCanBePutIn(hf::Node* slotNode);
  void ItemPutBack(hf::Node* slotNode);
  void ResetStatus();
  void CancelResetStatus();
  void CloseFridgeBoxStatus();

  void Subscribe();
  void Unsubscribe();
  void RemoveButtonListeners();
  void SetBoxCollidersEnabled(bool on);
  /// The doors shut (on a fridge with doors) and every drawer goes in.
  void CloseFridge();
  void SlideButton(hf::Button* button, float anchoredX);
  void ScaleResetButton(float scale);
  std::vector<FridgeLocation*> SlotsOfCurrentBox() const;

  bool isPlay = false;
  hf::Ptr<FridgeItemParent> curSwitchItemBox;
  bool isOpenBox = false;
  hf::Ptr<FridgeLocation> curSwitchLocation;
  hf::Ptr<FridgeBox> curFridgeBox;
  bool isResetStatus = false;
  bool isOpenReset = false;
  hf::Vector3 listOffs;
  float dragTime = 0;
  bool isSubscribed = false;
};
