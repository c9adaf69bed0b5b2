#pragma once
// The engine service that owns every running tween and advances them once per
// frame, after routines and delayed calls (frame step 5).

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"

namespace hf {

namespace detail {
class TweenCore;
}

class TweenManager final : public EngineService {
 public:
  /// What a new tween starts with unless told otherwise.
  struct Defaults {
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
  };

  /// The current engine's manager, added on first use.
  static TweenManager& Get();

  Defaults defaults;

  /// Kills every tween (sequences included); `complete` runs completions first.
  /// Returns how many were killed.
  int KillAll(bool complete = false);
  int Kill(std::string_view id, bool complete = false);
  int Kill(const Object* target, bool complete = false);
  /// Active tweens (not killed, target alive), sequences counted once with their contents.
  int ActiveCount() const;
  /// Active and neither paused nor finished.
  int PlayingCount() const;
  int Count(std::string_view id) const;
  int Count(const Object* target) const;

  /// Takes a new tween; it starts with the defaults and counts from the end of this frame.
  void Add(const std::shared_ptr<detail::TweenCore>& tween);

  void AfterUpdate(float dt, float unscaledDt) override;

 private:
  template <class Match>
  int KillWhere(Match&& match, bool complete);
  template <class Match>
  int CountWhere(Match&& match) const;

  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

}  // namespace hf
