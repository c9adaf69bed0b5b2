#pragma once
// One cockroach: hidden under the newspaper until the pest task sends it
// running along its escape path, facing where it walks; it is gone at the end.
//
// Scene: movePos holds at least one local position (the parent's space).

#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tween.h"

class CockroachController : public hf::Component {
  HF_COMPONENT(CockroachController, hf::Component)
  HF_FIELDS(CockroachController, movePos)

 public:
  /// The escape path as local positions.
  std::vector<hf::Vector3> movePos;

  /// Seconds the escape takes.
  static constexpr float kMoveTime = 1.5f;

  /// Runs the escape; the node is deactivated when the path ends.
  void Move();
  /// True from Move until the path has ended.
  bool IsMoving() const { return moveTween.IsActive(); }

  /// A path of at least one point.
  void Validate(hf::ValidationReport& report) const override;

 private:
  hf::Tween moveTween;
};
