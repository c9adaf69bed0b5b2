#pragma once
// One spider of a cobweb. Scared, it runs off along its escape path, drops, or
// first waits at a point and runs off later (the web decides which, from the
// flags below).
//
// Scene: the spider node carries this component, an Animator with the bool
// "Run", and a Rigidbody (kinematic at start) that a dropping spider lets go.

#include <vector>

#include "engine/core/Math.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tween.h"

class SpiderController : public hf::Component {
  HF_COMPONENT(SpiderController, hf::Component)
  HF_FIELDS(SpiderController, movePos, stopPos, isFall, isStop)

 public:
  // --- scene fields
  /// The escape path, local positions (the spider's parent's space).
  std::vector<hf::Vector3> movePos;
  /// Where a waiting spider waits, a world position. The prefab is placed in rooms at
  /// different poses, so each level sets it for its own placement.
  hf::Vector3 stopPos;
  /// Drops under gravity when scared.
  bool isFall = false;
  /// Goes to stopPos when scared and runs off at the third stroke.
  bool isStop = false;

  /// Seconds a run along the path takes.
  static constexpr float kRunSeconds = 1.5f;

  /// Runs along movePos ("Run" on), facing along the path; the spider is hidden at
  /// the end. Returns the run's tween (inactive when there is no path).
  hf::Tween Move();
  /// Lets the rigid body fall.
  void Fall();

  /// An animator with "Run", a path for a spider that runs, a kinematic rigid body
  /// for one that drops.
  void Validate(hf::ValidationReport& report) const override;
};
