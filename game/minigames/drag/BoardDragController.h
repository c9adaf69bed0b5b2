#pragma once
// A new floor board. Draggable while its owner plays (its collider comes on
// when its turn comes); carried 0.2 above where it lay, it drops straight down
// (up to 5) onto the free slot bearing its own name and is laid there at once.

#include "engine/data/ComponentRegistry.h"
#include "game/minigames/drag/DragPiece.h"
#include "game/minigames/drag/DragTypes.h"

class Board;

class BoardDragController : public DragPiece {
  HF_COMPONENT(BoardDragController, DragPiece)
  HF_FIELDS(BoardDragController, boardParent, directionType)

 public:
  hf::Ptr<Board> boardParent;
  /// Kept for scenes that set it; the drop ray always goes down.
  DirectionType directionType = DirectionType::Forward;

  bool GateOpen() const override;
  hf::Vector3 CarryPosition(hf::Vector3 target) const override { return {target.x, Rest().y + 0.2f, target.z}; }
  hf::Vector3 DropDirection() const override { return hf::Vector3::Down(); }
  float DropLength() const override { return 5; }
  bool Matches(const hf::Node* slot) const override { return slot->Name() == GetNode()->Name(); }

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Place(hf::Node* slot) override;
};
