#include "game/minigames/drag/ClassifyDargController.h"

#include "engine/data/Validation.h"
#include "game/minigames/drag/Classify.h"

bool ClassifyDargController::GateOpen() const {
  // Items in the room answer only while their task is played: dragged before the
  // tap they could pack every pair of a task never started.
  const Classify* owner = classifyParent.Get();
  return !isPutItOn && owner && owner->IsPlaying();
}

void ClassifyDargController::Place(hf::Node*) {
  Classify* owner = classifyParent.Get();
  if (owner && owner->HandleDragModel(id, classifyType, GetNode(), defaultRotate)) isPutItOn = true;
  else ResetDefaultPos();
}

void ClassifyDargController::Validate(hf::ValidationReport& report) const {
  DragPiece::Validate(report);
  if (!classifyParent) report.Fault(GetNode(), "ClassifyDargController.classifyParent is not set");
  if (id.empty()) report.Fault(GetNode(), "ClassifyDargController.id is empty");
}

HF_REGISTER_COMPONENT(ClassifyDargController)
