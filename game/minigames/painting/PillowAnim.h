#pragma once
// Puts one object of the stain task's finishing clip straight into its final
// pose, for a task already done or skipped whose clip is not played. The pose
// must be the one the clip ends on (the stain task's scene check compares them).

#include "engine/data/ComponentRegistry.h"

/// The local axis zeroed when the final pose is not a set position.
enum class PositionType : int32_t { X = 0, Y = 1, Z = 2 };
HF_ENUM(PositionType, {"X", PositionType::X}, {"Y", PositionType::Y}, {"Z", PositionType::Z})

class PillowAnim : public hf::Component {
  HF_COMPONENT(PillowAnim, hf::Component)
  HF_FIELDS(PillowAnim, positionType, isTargetPos, targetPos)

 public:
  PositionType positionType = PositionType::X;
  /// True: the final pose is the local position targetPos (positionType is ignored).
  bool isTargetPos = false;
  hf::Vector3 targetPos;

  /// Scale 1, and the local position of the final pose.
  void ResetPosition();
  /// The local position ResetPosition gives a node now at `from`.
  hf::Vector3 FinalPosition(hf::Vector3 from) const;
};
