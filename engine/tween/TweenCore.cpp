/*
 * Moves a tween's playhead and decides what that means for its loops, callbacks and lifetime. Tick
 * turns frame time into a new position once the delay has run out, and the playback calls choose
 * positions directly; both go through Seek, which starts the tween if needed, applies the value
 * through MoveTo and then settles completion or rewind. Callbacks can kill or restart the tween in
 * the middle of this, so `killed` is tested again after them. Tweens with a parent ignore Tick and
 * the playback calls.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/SequenceCore.h"

namespace hf::detail {

// The epsilon keeps a playhead that rounding left just short of a boundary from losing a loop.
// With 0.5 s loops a playhead of 1.2 gives 2. A zero length cannot be divided by, so `complete`
// decides.
int TweenCore::CompletedLoops() const {
  if (duration <= 0) return complete ? std::max(loops, 1) : 0;
  int k = static_cast<int>(std::floor(Playhead() / duration + kEndEps));
  return loops < 0 ? k : std::min(k, std::max(loops, 1));
}

// Killing a sequence sets only its own flag; its tweens learn of it by walking up here.
bool TweenCore::IsKilled() const {
  for (const TweenCore* t = this; t; t = t->parent)
    if (t->killed) return true;
  return false;
}

bool TweenCore::Alive() const {
  if (guarded_ && guard_.expired()) return false;
  for (auto& g : moreGuards_)
    if (g.expired()) return false;
  return !hasTarget_ || !targetLife_.expired();
}

// Marks the tween killed without running any callback, since the objects those callbacks use may
// be gone.
bool TweenCore::CheckAlive() {
  if (killed) return false;
  if (Alive()) return true;
  killed = true;
  return false;
}

void TweenCore::Guard(const Object* o) {
  if (!o) return;
  if (!guarded_) {
    guard_ = o->LifeToken();
    guarded_ = true;
  } else {
    moreGuards_.push_back(o->LifeToken());
  }
}

void TweenCore::SetTarget(const Object* o) {
  targetId = o ? o->InstanceId() : 0;
  targetLife_ = o ? o->LifeToken() : std::weak_ptr<Object::Life>{};
  // Neither token ordered before the other means both share one owner, a test that also works once
  // they have expired.
  const bool sameAsGuard =
      guarded_ && !targetLife_.owner_before(guard_) && !guard_.owner_before(targetLife_);
  hasTarget_ = o != nullptr && !sameAsGuard;
}

void TweenCore::Fire(const std::function<void()>& fn) {
  if (!fn) return;
  // A copy: the callback may replace itself (or drop the last handle) while it runs.
  auto call = fn;
  call();
}

int TweenCore::LoopAt(double p, bool forward) const {
  if (duration <= 0) return 0;
  int k;
  // The cached range holds for one duration only. The loop is stored before the boundary and
  // loop-count adjustments below, so a later change of direction or `loops` cannot make it stale.
  if (duration == loopDuration_ && p > loopLo_ && p < loopHi_) {
    k = loopK_;  // more than kEndEps from both ends of the loop: no boundary case
  } else {
    double n = p / duration;
    k = static_cast<int>(std::floor(n + kEndEps));
    loopK_ = k;
    loopDuration_ = duration;
    loopLo_ = (k + 2 * kEndEps) * duration;
    loopHi_ = (k + 1 - 2 * kEndEps) * duration;
    // Exactly on a boundary: arriving forward is the end of the loop just played,
    // arriving backward the start of the loop just rewound.
    if (forward && k > 0 && std::fabs(n - k) < kEndEps) --k;
  }
  if (loops >= 0) k = std::clamp(k, 0, std::max(loops, 1) - 1);
  return std::max(k, 0);
}

void TweenCore::MoveTo(double to, bool forward, bool silent) {
  double from = position;
  // Stored before anything is applied, so callbacks run from the timeline see the new playhead.
  position = to;
  int toLoop = LoopAt(to, forward);
  double local = std::clamp(to - toLoop * duration, 0.0, duration);
  if (IsTimeline()) {
    int fromLoop = LoopAt(from, forward);
    if (fromLoop != toLoop) {
      // Finish the loop being left, then enter the new one at its near end; a
      // restart jumps back there without callbacks, a yoyo turns round in place.
      ApplyLoop(fromLoop, forward ? duration : 0.0, silent);
      if (killed) return;
      ApplyLoop(toLoop, forward ? 0.0 : duration, true);
    }
  }
  ApplyLoop(toLoop, local, silent);
}

void TweenCore::Seek(double to, bool forward, bool silent) {
  if (killed) return;
  const double total = TotalDuration();
  to = std::clamp(to, 0.0, total);
  const double from = position;
  const bool wasComplete = complete;
  if (!started) {
    // An untouched tween has no start values yet, so going backward must not start it.
    if (!forward) return;  // nothing was ever applied, so nothing to undo
    if (!CheckAlive()) return;
    if (!Startup()) {
      killed = true;
      return;
    }
    started = true;
  }
  if (forward && startPending) {
    // Cleared before the callback, so an onStart that moves the tween forward does not fire itself
    // again.
    startPending = false;
    if (!silent) {
      Fire(onStart);
      if (killed) return;
    }
  }
  if (duration <= 0) {
    position = 0;
    int last = loops < 0 ? 0 : std::max(loops, 1) - 1;
    if (IsTimeline()) {
      ApplyTimeline(0, forward, silent);
    } else {
      bool endsBack = loopType == LoopType::Yoyo && (last % 2) == 1;
      Apply(forward != endsBack ? 1.0f : 0.0f, forward && loopType == LoopType::Incremental ? last : 0);
    }
  } else {
    MoveTo(to, forward, silent);
  }
  if (killed) return;
  if (!silent) {
    Fire(onUpdate);
    if (killed) return;
  }
  if (forward) {
    if (to >= total && !complete) {
      complete = true;
      if (IsTopLevel()) playing = false;
      if (!silent) Fire(onComplete);
      // The completion may have restarted or reversed it; only a tween still done goes.
      if (!killed && complete && IsTopLevel() && autoKill) killed = true;
    }
  } else {
    if (to < total) complete = false;
    // A zero-length tween stays at position 0, so only `wasComplete` shows that it had played.
    if (to <= 0 && (from > 0 || wasComplete)) {
      startPending = true;
      complete = false;
      if (IsTopLevel()) playing = false;
      if (!silent) Fire(onRewind);
    }
  }
}

void TweenCore::Tick(float dt) {
  if (killed || !playing || parent) return;
  if (!CheckAlive()) return;
  if (!backwards) {
    if (complete) {
      playing = false;
      return;
    }
    if (delayElapsed < delay) {
      delayElapsed += dt;
      if (delayElapsed < delay - kEndEps) return;
      // Time beyond the delay goes to the playhead: delay 0.5, 0.48 waited and a 0.05 s frame
      // leave 0.03 s to play.
      dt = static_cast<float>(std::max(0.0, delayElapsed - delay));
      delayElapsed = delay;
    }
    double to = position + dt;
    double total = TotalDuration();
    // Seek compares exactly with the total, so a near miss is snapped onto it to complete in this
    // frame.
    if (total - to < kEndEps) to = total;
    Seek(to, true, false);
  } else {
    if (position <= 0 && !complete) {
      playing = false;
      return;
    }
    double to = position - dt;
    if (to < kEndEps) to = 0;
    Seek(to, false, false);
  }
}

void TweenCore::Play() {
  if (killed || parent) return;
  playing = true;
}

void TweenCore::PlayForward() {
  if (killed || parent) return;
  backwards = false;
  playing = true;
}

void TweenCore::PlayBackwards() {
  if (killed || parent) return;
  backwards = true;
  playing = true;
}

void TweenCore::Restart(bool includeDelay) {
  if (killed || parent) return;
  // Silent, so start values return without onUpdate or onRewind. That seek also stops the tween,
  // hence `playing` is set again below.
  if (started) Seek(0, false, true);
  if (killed) return;
  position = 0;
  complete = false;
  startPending = true;
  backwards = false;
  playing = true;
  if (includeDelay) delayElapsed = 0;
}

void TweenCore::Rewind() {
  if (killed || parent) return;
  if (started) Seek(0, false, false);
  if (killed) return;
  position = 0;
  complete = false;
  startPending = true;
  // Set after the callbacks, so the tween ends paused even if onRewind called Play.
  playing = false;
  delayElapsed = 0;
}

void TweenCore::Complete() {
  if (killed || parent || IsEndless()) return;
  // If already complete, this fires onUpdate but not onComplete a second time.
  delayElapsed = delay;
  backwards = false;
  Seek(TotalDuration(), true, false);
}

void TweenCore::Goto(double seconds, bool andPlay) {
  if (killed || parent) return;
  delayElapsed = delay;
  double to = std::clamp(seconds, 0.0, TotalDuration());
  bool forward = to >= position;
  Seek(to, forward, false);
  if (killed) return;
  // A tween resting at its end can only go on backwards, so `andPlay` is ignored there when it
  // faces forward.
  playing = andPlay && !(complete && !backwards);
}

}  // namespace hf::detail
