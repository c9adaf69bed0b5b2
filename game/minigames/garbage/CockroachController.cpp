/*
 * Sends the node along movePos with a linear path tween in local space and deactivates it at the
 * end, or at once when there are no points to follow.
 */
#include "game/minigames/garbage/CockroachController.h"

#include "engine/data/Validation.h"

void CockroachController::Move() {
  if (movePos.empty()) {
    GetNode()->SetActive(false);
    return;
  }
  hf::PathOptions path;
  path.type = hf::PathType::Linear;
  path.subdivisions = 10;
  path.local = true;
  path.lookAhead = 0.001f;
  // The callback looks the node up again, since it may be gone before the tween completes.
  hf::Ptr<hf::Node> self(GetNode());
  moveTween = hf::Tweens::MovePath(GetNode(), movePos, kMoveTime, path).OnComplete([self] {
    if (hf::Node* n = self.Get()) n->SetActive(false);
  });
}

void CockroachController::Validate(hf::ValidationReport& report) const {
  if (movePos.empty()) report.Fault(GetNode(), "CockroachController.movePos needs at least one point (its escape path)");
}

HF_REGISTER_COMPONENT(CockroachController)
