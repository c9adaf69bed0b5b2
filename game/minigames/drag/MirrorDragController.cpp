/*
 * Ties a mirror piece to its FixMirror, which opens the piece's gate and is told when the piece
 * has snapped in. Growing on pickup and shrinking on reset share one tween handle, and each kills
 * the other first so that they never pull the scale both ways.
 */
#include "game/minigames/drag/MirrorDragController.h"

#include "engine/data/Validation.h"
#include "game/minigames/drag/FixMirror.h"

void MirrorDragController::Init() {
  TakeDefaults();
  defaultScale = GetNode()->LocalScale();
}

bool MirrorDragController::GateOpen() const {
  const FixMirror* owner = mirrorParent.Get();
  return owner && owner->IsPlay() && hasDefaults;
}

void MirrorDragController::Pressed() {
  // Only this piece's shrink stops: another piece dropped a moment ago keeps shrinking.
  resetScale.Kill();
  resetScale = hf::Tweens::Scale(GetNode(), 1, 0.2f);
}

void MirrorDragController::ResetDefaultPos() {
  DragPiece::ResetDefaultPos();
  resetScale.Kill();
  resetScale = hf::Tweens::Scale(GetNode(), defaultScale, 0.2f).SetId("ResetScale");
}

void MirrorDragController::Place(hf::Node* slot) {
  // The callback keeps the mirror's pointer instead of the piece and tests it when the snap is
  // done.
  hf::Ptr<FixMirror> owner = mirrorParent;
  SnapTo(slot, [owner] {
    if (FixMirror* m = owner.Get()) m->HandleFixMirror();
  });
}

void MirrorDragController::Validate(hf::ValidationReport& report) const {
  DragPiece::Validate(report);
  if (!mirrorParent) report.Fault(GetNode(), "MirrorDragController.mirrorParent is not set");
}

HF_REGISTER_COMPONENT(MirrorDragController)
