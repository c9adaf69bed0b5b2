#pragma once
// The wobble of a "new furniture" marker: a tilt to 15 degrees and back, for as
// long as the marker lives. Shared by the reward panel, the tabs and the items.

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"

namespace TipWobble {

/// Starts the endless wobble on `tip`. A wobble already running there is replaced,
/// so starting twice never stacks two tilts.
inline hf::Tween Start(hf::Node* tip) {
  hf::Tweens::Kill(tip);
  tip->SetLocalEulerAngles({0, 0, 0});
  return hf::Tweens::RotateLocal(tip, {0, 0, 15}, 0.5f).SetLoops(-1, hf::LoopType::Yoyo);
}

}  // namespace TipWobble
