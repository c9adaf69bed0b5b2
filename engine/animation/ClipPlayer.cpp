/*
 * Plays one clip at a time on a node. Play puts a clip in playing_ and rewinds the time; while the
 * component is enabled the animation system calls Animate, which advances the time, samples the
 * clip into a scratch pose and applies it. An empty playing_ means idle, and Stop, disabling and
 * the end of a non-looping clip all lead there.
 */
#include "engine/animation/ClipPlayer.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Validation.h"

namespace hf {

std::string ClipPlayer::Owner() const {
  return "clip player on \"" + (GetNode() ? GetNode()->Path() : std::string("?")) + "\"";
}

const AnimationClip* ClipPlayer::FindClip(std::string_view name) const {
  if (clip && clip->clipName == name) return clip.get();
  for (auto& c : clips)
    if (c && c->clipName == name) return c.get();
  return nullptr;
}

bool ClipPlayer::Play() {
  if (!clip) return false;
  Begin(clip);
  return true;
}

bool ClipPlayer::Play(std::string_view name) {
  std::shared_ptr<AnimationClip> found;
  if (clip && clip->clipName == name) found = clip;
  // The `!found` test gives the default clip, then the earliest list entry, precedence among equal
  // names, matching FindClip.
  for (auto& c : clips)
    if (!found && c && c->clipName == name) found = c;
  if (!found) {
    Log::ErrorOnce(Owner() + ": no clip \"" + std::string(name) + "\"");
    return false;
  }
  Begin(std::move(found));
  return true;
}

void ClipPlayer::Begin(std::shared_ptr<AnimationClip> c) {
  playing_ = std::move(c);
  time_ = 0;
}

void ClipPlayer::Stop() { playing_.reset(); }

void ClipPlayer::Animate(float dt, float unscaledDt) {
  if (!playing_) return;
  // Keep the clip alive through the step even if a track's side effect stops the player.
  std::shared_ptr<AnimationClip> c = playing_;
  time_ += unscaledTime ? unscaledDt : dt;
  // Decided before sampling, so the last step still applies a pose: at length 0.5, going from 0.48
  // by 0.03 gives 0.51, which ends the clip after this pose.
  bool ended = !c->loop && time_ >= c->length;
  binder_.SetRoot(GetNode(), Owner());
  scratch_.clear();
  binder_.Sample(*c, ClipLocalTime(time_, c->length, c->loop), scratch_);
  for (auto& [key, v] : scratch_) ClipBinder::Apply(key.first, static_cast<TrackProperty>(key.second), v);
  // Applying a track may have started another clip; the comparison keeps that one playing.
  if (ended && playing_ == c) playing_.reset();
}

void ClipPlayer::OnEnable() {
  AnimationSystem::Get().Register(this, this);
  if (playAutomatically) Play();
}

void ClipPlayer::OnDisable() {
  if (auto* s = AnimationSystem::Find()) s->Unregister(this);
  playing_.reset();
}

void ClipPlayer::Validate(ValidationReport& report) const {
  if (!clip && clips.empty()) report.Fault(GetNode(), "ClipPlayer has no clips");
  auto check = [&](const AnimationClip& c) {
    for (auto& t : c.tracks)
      if (!t.path.empty() && !GetNode()->Find(t.path))
        report.Fault(GetNode(), "ClipPlayer clip \"" + c.clipName + "\" animates \"" + t.path +
                                    "\", which is not below this node");
  };
  if (clip) check(*clip);
  // A default clip that is also in the list is checked once.
  for (auto& c : clips)
    if (c && c != clip) check(*c);
}

HF_REGISTER_COMPONENT(ClipPlayer)

}  // namespace hf
