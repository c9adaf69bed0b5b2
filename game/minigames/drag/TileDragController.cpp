/*
 * Accepts a slot only if its name equals the name of the tile's kind, fills it, and then reports
 * the laid tile to the Brick.
 */
#include "game/minigames/drag/TileDragController.h"

#include "engine/data/Validation.h"
#include "game/minigames/drag/Brick.h"

bool TileDragController::Matches(const hf::Node* slot) const { return slot->Name() == TileTypeName(brickType); }

void TileDragController::Place(hf::Node* slot) {
  FillSlot(slot);
  if (Brick* owner = brickParent.Get()) owner->HandleDragTile();
}

void TileDragController::Validate(hf::ValidationReport& report) const {
  DragPiece::Validate(report);
  if (!brickParent) report.Fault(GetNode(), "TileDragController.brickParent is not set");
}

HF_REGISTER_COMPONENT(TileDragController)
