#pragma once
// One slot inside a fridge box (tagged "FridgeLocation", with a collider). It
// stacks items upward by 0.3 local units per used height unit; its items are
// its only children, the top of the stack last. What the player sees is laid
// out flat: each item is drawn in a cell of its own on the slot's floor, so a
// full slot stays inside its closed box and no food stands on another. While its box is out a slot
// answers the pointer even when full, so that it can refuse an item that does
// not fit (a shake and the error sound) instead of staying silent.

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"

class FridgeLocation : public hf::Component {
  HF_COMPONENT(FridgeLocation, hf::Component)
  HF_FIELDS(FridgeLocation, maxHeightNum)

 public:
  /// Capacity in height units.
  int maxHeightNum = 3;

  int CurRemainingHeight() const { return curRemainingHeight; }
  void SetCurRemainingHeight(int h) { curRemainingHeight = h; }
  bool IsExistItem() const { return isExistItem; }
  void SetIsExistItem(bool e) { isExistItem = e; }
  /// False only for the slot that took the latest item of the current press.
  bool IsAllowPutIn() const { return isAllowPutIn; }
  hf::Collider* Coll() const { return coll; }

  /// Enables the collider: the box is out.
  void SetToAvailable();
  void SetToPutIn();
  /// Stacks `item` on top when the slot accepts one now; `itemHeight` in height units.
  /// The caller checks beforehand that it fits.
  void ItemPutIn(hf::Node* item, int itemHeight);
  /// Gives the top item back to its item box.
  void ItemTakeOut();
  /// An item that does not fit: a shake and the error sound, at most once per shake (0.5 s).
  void Refuse();
  /// The refusal's shake is running.
  bool IsRefusing() const { return refusal.IsActive(); }
  /// Where the `index`-th item of the stack is drawn, in the slot's frame: one cell per height
  /// unit of room, across the floor the collider covers, the back row first.
  hf::Vector3 CellOf(int index) const;
  /// True while there is room left.
  bool CheckNowLocationIsPutIn() const { return curRemainingHeight > 0; }

  /// Tag "FridgeLocation", a collider off until its box opens, a capacity of at least 1, no children.
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;

 private:
  friend class Fridge;
  /// A food's cell across the slot: a narrow slot (0.58) shows two side by side, a wide one three.
  static constexpr float kCellWidth = 0.29f;

  int curRemainingHeight = 0;
  hf::Ptr<hf::Collider> coll;
  bool isAllowPutIn = true;
  bool isExistItem = false;
  hf::Tween refusal;
};
