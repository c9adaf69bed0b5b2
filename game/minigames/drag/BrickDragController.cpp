/*
 * Connects a wall brick to its Puzzle: dragging is open while the puzzle plays, the drop follows
 * one of the brick's own axes, and Place reports the brick through the callback given to SnapTo.
 */
#include "game/minigames/drag/BrickDragController.h"

#include "engine/data/Validation.h"
#include "game/minigames/drag/Puzzle.h"

hf::Vector3 BrickDragController::AxisOf(const hf::Node* node, DirectionType type) {
  switch (type) {
    case DirectionType::Forward: return node->Forward();
    case DirectionType::Back: return node->Forward() * -1.0f;
    case DirectionType::Right: return node->Right();
    case DirectionType::Left: return node->Right() * -1.0f;
  }
  return node->Forward() * -1.0f;
}

bool BrickDragController::GateOpen() const {
  const Puzzle* owner = brickParent.Get();
  return owner && owner->IsPlay();
}

void BrickDragController::Place(hf::Node* slot) {
  // Captured as a Ptr and tested when the callback runs, in case the puzzle is gone by then.
  hf::Ptr<Puzzle> owner = brickParent;
  SnapTo(slot, [owner] {
    if (Puzzle* p = owner.Get()) p->HandleFixWall();
  });
}

void BrickDragController::Validate(hf::ValidationReport& report) const {
  DragPiece::Validate(report);
  if (!brickParent) report.Fault(GetNode(), "BrickDragController.brickParent is not set");
}

HF_REGISTER_COMPONENT(BrickDragController)
