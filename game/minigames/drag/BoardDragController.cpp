/*
 * Links a dragged board to its Board: the owner's isPlay opens the drag, and Place fills the slot
 * before reporting, since HandleFixBoard may turn to the next board or win.
 */
#include "game/minigames/drag/BoardDragController.h"

#include "engine/data/Validation.h"
#include "game/minigames/drag/Board.h"

bool BoardDragController::GateOpen() const {
  const Board* owner = boardParent.Get();
  return owner && owner->IsPlay();
}

void BoardDragController::Place(hf::Node* slot) {
  FillSlot(slot);
  if (Board* owner = boardParent.Get()) owner->HandleFixBoard();
}

void BoardDragController::Validate(hf::ValidationReport& report) const {
  DragPiece::Validate(report);
  if (!boardParent) report.Fault(GetNode(), "BoardDragController.boardParent is not set");
}

HF_REGISTER_COMPONENT(BoardDragController)
