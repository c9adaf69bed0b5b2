#pragma once
// A piece of the broken mirror, lying on the tray. Its defaults are taken when
// the tray has arrived (Init). Picked up it grows to full size in 0.2 s and
// follows the pointer freely in the camera's view plane; released, its drop ray
// goes along minus its own right axis (up to 15) and it snaps into the place of
// its own name. Off target it is back on the tray at once and shrinks to its
// tray size over 0.2 s.

#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "game/minigames/drag/DragPiece.h"

class FixMirror;

class MirrorDragController : public DragPiece {
  HF_COMPONENT(MirrorDragController, DragPiece)
  HF_FIELDS(MirrorDragController, mirrorParent)

 public:
  hf::Ptr<FixMirror> mirrorParent;

  /// Takes the piece's world position and local scale as its defaults.
  void Init();
  hf::Vector3 DefaultScale() const { return defaultScale; }

  bool GateOpen() const override;
  hf::Vector3 CarryPosition(hf::Vector3 target) const override { return target; }
  hf::Vector3 DropDirection() const override { return GetNode()->Right() * -1.0f; }
  float DropLength() const override { return 15; }
  bool Matches(const hf::Node* slot) const override { return slot->Name() == GetNode()->Name(); }
  void ResetDefaultPos() override;

  void Validate(hf::ValidationReport& report) const override;

 protected:
  bool DefaultsOnStart() const override { return false; }
  void Pressed() override;
  void Place(hf::Node* slot) override;

 private:
  hf::Vector3 defaultScale{1, 1, 1};
  /// This piece's own scale tween: the grow on pickup or the shrink back to the tray ("ResetScale").
  hf::Tween resetScale;
};
