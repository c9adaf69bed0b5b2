#pragma once
// A piece the player carries and drops into a slot. Pressed, it keeps the
// offset at which it was grabbed and its distance from the camera; released, it
// casts a ray from where it is along its row's direction against the drop slots
// (layer 9 only) and is placed when the slot hit passes its row's match test,
// else it goes back where it started. Each kind of piece states its row: when
// the gate is open, how high it is carried, the drop ray, the match and the
// placement.
//
// Scene: a collider on the piece's node (the press lands on it); slots are
// nodes on layer 9 with an enabled collider and an inactive child 0 (the piece
// in place). A slot that took a piece has its collider disabled, so it no
// longer answers drop rays.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/data/ComponentRegistry.h"

class DragPiece : public hf::Component {
  HF_COMPONENT(DragPiece, hf::Component)

 public:
  /// Physics layer of every drop slot, and its mask.
  static constexpr int kSlotLayer = 9;
  static constexpr uint32_t kSlotMask = 1u << kSlotLayer;

  // --- the row
  /// Whether the piece answers the pointer now.
  virtual bool GateOpen() const = 0;
  /// World position of the piece for a drag point at the carry depth.
  virtual hf::Vector3 CarryPosition(hf::Vector3 target) const = 0;
  /// Direction of the drop ray from the piece's world position (unit).
  virtual hf::Vector3 DropDirection() const = 0;
  virtual float DropLength() const = 0;
  /// The slot hit by the drop ray takes this piece.
  virtual bool Matches(const hf::Node* slot) const = 0;

  /// The slot the drop ray would take from where the piece is now; null when none.
  hf::Node* DropTarget() const;
  /// Nearest collider on the slot layer along the piece's drop ray; null when none.
  hf::Node* DropRayHit() const;

  /// Where a carried piece lets go to reach `slot`: above it for a ray that
  /// goes down, else on the ray's line through the slot at the piece's own
  /// distance along it. Used to check that slots can be reached.
  hf::Vector3 AimOrigin(const hf::Node* slot) const;
  /// Empty when a drop from AimOrigin reaches the slot's box; else why not.
  std::string ReachProblem(const hf::Node* slot) const;

  /// Back to where it started, at once.
  virtual void ResetDefaultPos();

  bool IsDrag() const { return isDrag; }
  /// On its way into a slot after an accepted drop; it answers no press meanwhile.
  bool IsSnapping() const { return isSnapping; }
  hf::Vector3 DefaultPos() const { return defaultPos; }
  hf::Vector3 DragPos() const { return dragPos; }

  /// A collider on the piece.
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Start() override;
  void OnPointerDown() override;
  void OnPointerDrag() override;
  void OnPointerUp() override;

  /// Called when the drop ray found a matching slot.
  virtual void Place(hf::Node* slot) = 0;
  /// Extra press step of a row (after the grab is taken).
  virtual void Pressed() {}
  /// Whether the defaults are taken on the first frame (a row may take them later).
  virtual bool DefaultsOnStart() const { return true; }
  /// defaultPos and dragPos = the piece's world position now.
  void TakeDefaults();

  /// The slot shows its piece, stops answering rays, the piece hides.
  void FillSlot(hf::Node* slot);
  /// Tweens to the slot in 0.2 s, then fills it and runs `placed`; the slot's
  /// collider is off and the piece takes no press from the start.
  void SnapTo(hf::Node* slot, std::function<void()> placed);

  /// dragPos once the defaults are taken; the node's position before.
  hf::Vector3 Rest() const;

  hf::Vector3 defaultPos;
  hf::Vector3 dragPos;
  bool hasDefaults = false;
  /// Grab offset in viewport space (pointer minus dragPos).
  hf::Vector3 lastPos;
  /// Last drag point, at the carry depth.
  hf::Vector3 targetPos;
  bool isDrag = false;
  bool isSnapping = false;
};

/// The slot collider of a node (enabled or not); null when it has none.
hf::Collider* SlotCollider(const hf::Node* slot);
