#pragma once
// Steps every enabled animator and clip player once per frame, in the late step
// (after every component's LateUpdate), in the order they were enabled.

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

namespace hf {

class AnimationSystem final : public EngineService {
 public:
  /// The current engine's animation system, added on first use.
  static AnimationSystem& Get();
  /// The current engine's animation system, or null when none was added.
  static AnimationSystem* Find();

  void Register(Component* owner, Animated* animated);
  void Unregister(Animated* animated);

  void LateStep(float dt, float unscaledDt) override;

 private:
  struct Entry {
    Ptr<Component> owner;
    Animated* animated;
  };
  std::vector<Entry> entries_;
};

}  // namespace hf
