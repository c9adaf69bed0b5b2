#pragma once
// A brick of the wall puzzle. Draggable while its owner plays; carried in the
// camera's view plane but never below world height 0.2 (minHeight), it drops
// along one of its own axes (directionType, up to 5) and snaps into whatever
// free gap that ray meets first.

#include "engine/data/ComponentRegistry.h"
#include "game/minigames/drag/DragPiece.h"
#include "game/minigames/drag/DragTypes.h"

class Puzzle;

class BrickDragController : public DragPiece {
  HF_COMPONENT(BrickDragController, DragPiece)
  HF_FIELDS(BrickDragController, brickParent, directionType, minHeight)

 public:
  hf::Ptr<Puzzle> brickParent;
  DirectionType directionType = DirectionType::Forward;
  /// Lowest world height the brick is carried at.
  float minHeight = 0.2f;

  /// The world axis of a node for a direction type (minus forward for an unknown value).
  static hf::Vector3 AxisOf(const hf::Node* node, DirectionType type);

  bool GateOpen() const override;
  hf::Vector3 CarryPosition(hf::Vector3 target) const override {
    return {target.x, target.y < minHeight ? minHeight : target.y, target.z};
  }
  hf::Vector3 DropDirection() const override { return AxisOf(GetNode(), directionType); }
  float DropLength() const override { return 5; }
  bool Matches(const hf::Node*) const override { return true; }

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Place(hf::Node* slot) override;
};
