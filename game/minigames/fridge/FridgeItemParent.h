#pragma once
// One item box in the list below the fridge: a stack of identical items (its
// only children) on a collider on physics layer 13. Selection goes through the
// fridge game (a tap raises OnSwitchItemBox); the box only shows it, by a
// raised pose, and shakes when asked for an item it no longer has.

#include "engine/data/ComponentRegistry.h"

class FridgeItemParent : public hf::Component {
  HF_COMPONENT(FridgeItemParent, hf::Component)
  HF_FIELDS(FridgeItemParent, height, radius)

 public:
  /// Height units each of its items takes in a slot.
  int height = 1;
  /// Footprint of its items; only boxes of radius 1 give items.
  int radius = 1;

  int Height() const { return height; }
  int Radius() const { return radius; }
  /// Items still in this box.
  int ItemCount() const { return itemCount; }
  void SetItemCount(int count) { itemCount = count; }
  /// In the raised (selected) pose.
  bool IsOpen() const { return isOpen; }
  bool IsShake() const { return isShake; }

  /// Toggles the raised pose over 0.2 s.
  void OpenAnim();
  /// The error shake with its sound; a second call while it runs does nothing.
  void NoItems();

  /// Layer 13, a collider, items as the only children, a height of at least 1.
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  bool isOpen = false;
  hf::Vector3 defaultPos;
  hf::Vector3 defaultRotate;
  int itemCount = 0;
  bool isShake = false;
};
