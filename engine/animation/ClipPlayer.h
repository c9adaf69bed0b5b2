#pragma once
// ClipPlayer: plays named clips on its node (a model's "Take 001"), one at a time.
//
// Play(name) starts that clip from its beginning, stopping any other. A looping clip
// plays until Stop; a non-looping one stops by itself at its end and its last pose
// stays. Stop leaves the pose where it is. Clips advance in the animation system's
// late step, on scaled time unless `unscaledTime`.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace hf {

class ClipPlayer : public Component, public Animated {
  HF_COMPONENT(ClipPlayer, Component)
  HF_FIELDS(ClipPlayer, clip, clips, playAutomatically, unscaledTime)
 public:
  /// The clip Play() with no name plays (and playAutomatically starts).
  std::shared_ptr<AnimationClip> clip;
  /// Every other clip Play(name) can find, by clip name.
  std::vector<std::shared_ptr<AnimationClip>> clips;
  /// Play `clip` whenever the player is enabled.
  bool playAutomatically = true;
  bool unscaledTime = false;

  /// Plays the default clip; false (and nothing happens) without one.
  bool Play();
  /// Plays the clip with this name; false, with one error line, when there is none.
  bool Play(std::string_view name);
  void Stop();
  bool IsPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(std::string_view name) const { return playing_ && playing_->clipName == name; }
  /// The clip with this name among `clip` and `clips`, or null.
  const AnimationClip* FindClip(std::string_view name) const;
  /// Seconds into the clip playing (0 when none is).
  float Time() const { return playing_ ? time_ : 0; }

  void Animate(float dt, float unscaledDt) override;
  void Validate(ValidationReport& report) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Begin(std::shared_ptr<AnimationClip> c);
  std::string Owner() const;

  std::shared_ptr<AnimationClip> playing_;
  float time_ = 0;
  ClipBinder binder_;
  PoseValues scratch_;
};

}  // namespace hf
