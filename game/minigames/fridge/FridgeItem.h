#pragma once
// One food item: a child of its item box in the list, or of the slot it was
// put into. It remembers its box and its pose there, and goes back to both.
// Its own children are only its looks; a child "Look" holding them can be shown
// away from the item's own point (a slot lays its items side by side).

#include "engine/data/ComponentRegistry.h"

class FridgeItem : public hf::Component {
  HF_COMPONENT(FridgeItem, hf::Component)

 public:
  /// Height units it takes in a slot (copied from its item box on the first frame).
  int Height() const { return height; }
  int Radius() const { return radius; }
  /// The item box it belongs to and returns to.
  hf::Node* Parent() const { return parent; }

  void SetDefaultStatus(int targetHeight, int targetRadius);
  /// Back under its item box (as its last child) at its stored pose, at once.
  void ResetAnim();
  /// Draws the item at `at` in its parent's frame, wherever the item's own point is and
  /// whatever its scale: moves its child "Look", if it has one.
  void ShowAt(const hf::Vector3& at);
  /// The child "Look", or null.
  hf::Node* Look() const;

  /// A child of an item box.
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;

 private:
  int height = 1;
  int radius = 1;
  hf::Vector3 defaultPos;
  hf::Vector3 defaultRotate;
  hf::Vector3 defaultScale{1, 1, 1};
  hf::Ptr<hf::Node> parent;
};
