#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/tween/TweenCore.h"

namespace hf {

TweenManager& TweenManager::Get() {
  Engine& e = Engine::Current();
  if (auto* m = e.GetService<TweenManager>()) return *m;
  return *e.AddService(std::make_unique<TweenManager>());
}

void TweenManager::Add(const std::shared_ptr<detail::TweenCore>& tween) {
  tween->ease = defaults.ease;
  tween->loopType = defaults.loopType;
  tween->autoKill = defaults.autoKill;
  tween->createdFrame = Engine::Current().GetTime().frameCount;
  tweens_.push_back(tween);
}

void TweenManager::AfterUpdate(float dt, float unscaledDt) {
  const int64_t frame = Engine::Current().GetTime().frameCount;
  // Callbacks may add tweens (appended past `n`, first ticked next frame) or kill
  // any; nothing leaves the list until the sweep below, so the pointers hold.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::TweenCore* t = tweens_[i].get();
    if (t->killed || t->parent) continue;
    float step = t->unscaled ? unscaledDt : dt;
    if (t->createdFrame == frame) step = 0;  // made during this frame: only starts
    if (!t->TickInsideLoop(step)) t->Tick(step);
  }
  // A kept tween that waits paused is never ticked: once what it animates is gone it goes
  // too, or every scene that leaves one behind would add to the list for the run. One
  // pass does that and the sweep; tweens added by callbacks (past `n`) are only kept.
  size_t kept = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    detail::TweenCore* t = tweens_[i].get();
    if (i < n && !t->killed && !t->parent && !t->playing && t->CheckAlive() && t->AnimatesNothingLeft())
      t->Kill();
    if (t->killed || t->parent) continue;
    if (kept != i) tweens_[kept] = std::move(tweens_[i]);
    ++kept;
  }
  tweens_.resize(kept);
}

template <class Match>
int TweenManager::KillWhere(Match&& match, bool complete) {
  int killed = 0;
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<detail::TweenCore> t = tweens_[i];  // kept: a completion may drop every handle
    if (t->killed || t->parent || !match(*t)) continue;
    if (complete) t->Complete();
    t->killed = true;
    ++killed;
  }
  return killed;
}

template <class Match>
int TweenManager::CountWhere(Match&& match) const {
  int count = 0;
  for (auto& t : tweens_)
    if (!t->killed && !t->parent && t->Alive() && match(*t)) ++count;
  return count;
}

int TweenManager::KillAll(bool complete) {
  return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

int TweenManager::Kill(std::string_view id, bool complete) {
  if (id.empty()) return 0;
  return KillWhere([id](const detail::TweenCore& t) { return t.id == id; }, complete);
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  uint64_t key = target->InstanceId();
  return KillWhere([key](const detail::TweenCore& t) { return t.targetId == key; }, complete);
}

int TweenManager::ActiveCount() const {
  return CountWhere([](const detail::TweenCore&) { return true; });
}

int TweenManager::PlayingCount() const {
  return CountWhere([](const detail::TweenCore& t) { return t.playing && !t.complete; });
}

int TweenManager::Count(std::string_view id) const {
  if (id.empty()) return 0;
  return CountWhere([id](const detail::TweenCore& t) { return t.id == id; });
}

int TweenManager::Count(const Object* target) const {
  if (!target) return 0;
  uint64_t key = target->InstanceId();
  return CountWhere([key](const detail::TweenCore& t) { return t.targetId == key; });
}

}  // namespace hf
