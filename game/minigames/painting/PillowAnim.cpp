/*
 * Works out a final local position, either the set one or the current one with one axis zeroed,
 * and applies it with scale 1.
 */
#include "game/minigames/painting/PillowAnim.h"

hf::Vector3 PillowAnim::FinalPosition(hf::Vector3 from) const {
  if (isTargetPos) return targetPos;
  switch (positionType) {
    case PositionType::X: from.x = 0; break;
    case PositionType::Y: from.y = 0; break;
    case PositionType::Z: from.z = 0; break;
  }
  return from;
}

void PillowAnim::ResetPosition() {
  hf::Node* n = GetNode();
  n->SetLocalScale({1, 1, 1});
  n->SetLocalPosition(FinalPosition(n->LocalPosition()));
}

HF_REGISTER_COMPONENT(PillowAnim)
