/*
 * Lifts a node from below into its resting pose, then keeps it moving about that pose. OnEnable
 * starts the rise, whose completion starts Bob; Bob's endless loops run until OnDisable kills
 * them.
 */
#include "game/flow/BalloonRise.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/data/Validation.h"

void BalloonRise::OnEnable() {
  hf::Node* node = GetNode();
  // Taken on the first enable only, so later rises and resets share one pose.
  if (!hasRest) {
    hasRest = true;
    rest = node->LocalPosition();
    restEuler = node->LocalEulerAngles();
  }
  hf::Tweens::Kill(node);
  node->SetLocalPosition(rest - hf::Vector3{0, riseHeight, 0});
  node->SetLocalEulerAngles(restEuler);
  hf::Tweens::MoveLocal(node, rest, riseSeconds)
      .SetDelay(delay)
      .SetEase(hf::Ease::OutCubic)
      .OnComplete(WhileAlive(&BalloonRise::Bob));
}

void BalloonRise::Bob() {
  hf::Node* node = GetNode();
  if (bobHeight != 0)
    hf::Tweens::MoveLocalY(node, rest.y + bobHeight, bobSeconds).SetEase(hf::Ease::InOutSine).SetLoops(-1, hf::LoopType::Yoyo);
  if (swayDegrees != 0) {
    // Yoyo swings between the start and the target, so the tilt begins at one extreme: with 5 it
    // runs from -5 to +5 degrees about the rest angle.
    node->SetLocalEulerAngles(restEuler - hf::Vector3{0, 0, swayDegrees});
    hf::Tweens::RotateLocal(node, restEuler + hf::Vector3{0, 0, swayDegrees}, bobSeconds * 1.5f)
        .SetEase(hf::Ease::InOutSine)
        .SetLoops(-1, hf::LoopType::Yoyo);
  }
}

void BalloonRise::OnDisable() {
  // Hidden again: back in its place, so showing it once more rises from the same start.
  hf::Tweens::Kill(GetNode());
  if (hasRest) {
    GetNode()->SetLocalPosition(rest);
    GetNode()->SetLocalEulerAngles(restEuler);
  }
}

void BalloonRise::Validate(hf::ValidationReport& report) const {
  // Negating the comparison reports NaN as well as zero and negatives.
  if (!(riseSeconds > 0)) report.Fault(GetNode(), "BalloonRise riseSeconds must be more than 0");
  if (delay < 0) report.Fault(GetNode(), "BalloonRise delay must not be negative");
  if (bobHeight != 0 && !(bobSeconds > 0))
    report.Fault(GetNode(), "BalloonRise bobSeconds must be more than 0 when it bobs");
}

HF_REGISTER_COMPONENT(BalloonRise)
