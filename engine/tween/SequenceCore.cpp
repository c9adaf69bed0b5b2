/*
 * Holds a sequence's tweens and callbacks on one time axis and moves them to a requested time.
 * Adding checks an entry, files it by start time and stretches duration to cover it, and is open
 * only until the sequence starts. ApplyTimeline then compares the new time with cursor_ and seeks
 * the children forwards or backwards. Children point back with a raw parent pointer, which the
 * destructor clears.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

namespace hf::detail {

namespace {
constexpr double kEps = 1e-9;
}

SequenceCore::~SequenceCore() {
  // Handles may outlive the sequence: its tweens go with it.
  for (auto& it : items_)
    if (it.tween) {
      it.tween->killed = true;
      it.tween->parent = nullptr;
    }
}

bool SequenceCore::CanChange(std::string& why) const {
  if (killed) {
    why = "the sequence has been killed";
    return false;
  }
  if (started) {
    why = "the sequence has already started";
    return false;
  }
  return true;
}

void SequenceCore::Place(Item item) {
  auto pos = std::upper_bound(items_.begin(), items_.end(), item.at,
                              [](double at, const Item& i) { return at < i.at; });
  items_.insert(pos, std::move(item));
}

bool SequenceCore::Add(double at, const std::shared_ptr<TweenCore>& child, std::string& why) {
  if (!CanChange(why)) return false;
  if (!child) {
    why = "the tween is empty";
    return false;
  }
  // Walks outwards from this sequence, so adding an ancestor is refused too; such a ring of shared
  // pointers would keep itself alive and the parent walk would not end.
  for (const TweenCore* t = this; t; t = t->parent)
    if (t == child.get()) {
      why = "a sequence cannot hold itself";
      return false;
    }
  if (child->parent) {
    why = "the tween already belongs to a sequence";
    return false;
  }
  if (child->killed) {
    why = "the tween has been killed";
    return false;
  }
  if (child->started) {
    why = "the tween has already started";
    return false;
  }
  if (child->IsEndless()) {
    // Added all the same, so the rest of the timeline still holds together.
    why = "an endless tween plays its loop once inside a sequence";
    child->loops = 1;
  }
  at = std::max(0.0, at);
  child->parent = this;
  child->playing = true;
  child->backwards = false;
  lastStart_ = at;
  // The delay counts: at 2 with delay 0.5 and length 1 the tween ends at 3.5, so a 3 s sequence
  // grows to 3.5. An endless child must have its loops cut before this sum.
  duration = std::max(duration, at + child->delay + child->TotalDuration());
  Item item;
  item.at = at;
  item.tween = child;
  Place(std::move(item));
  return true;
}

bool SequenceCore::AddCallback(double at, std::function<void()> fn, std::string& why) {
  if (!CanChange(why)) return false;
  at = std::max(0.0, at);
  duration = std::max(duration, at);
  Item item;
  item.at = at;
  item.callback = std::move(fn);
  Place(std::move(item));
  return true;
}

bool SequenceCore::AddInterval(double seconds, std::string& why) {
  if (!CanChange(why)) return false;
  duration += std::max(0.0, seconds);
  return true;
}

void SequenceCore::ApplyTimeline(double local, bool forwardHint, bool silent) {
  const bool forward = local > cursor_ ? true : (local < cursor_ ? false : forwardHint);
  cursor_ = local;
  if (forward) {
    // Earlier items first, so a later tween of the same value starts from where an earlier one left it.
    for (size_t i = 0; i < items_.size(); ++i) {
      Item& it = items_[i];
      if (!it.tween) {
        if (!it.fired && local >= it.at - kEps) {
          it.fired = true;
          if (!silent) {
            Fire(it.callback);
            if (killed) return;
          }
        }
        continue;
      }
      TweenCore& c = *it.tween;
      if (c.killed) continue;
      double raw = local - it.at - c.delay;
      // Skips rather than stops: items are ordered by `at` without the delay, so one at 1 with
      // delay 2 begins after one at 2 with none.
      if (raw < -kEps) continue;  // not reached yet
      double total = c.TotalDuration();
      if (c.complete && raw >= total) continue;
      if (!c.CheckAlive()) continue;
      c.Seek(std::clamp(raw, 0.0, total), true, silent);
      if (killed) return;
    }
  } else {
    // Latest first, so where tweens share a value the earliest one writes last and its start value
    // stands.
    for (size_t i = items_.size(); i-- > 0;) {
      Item& it = items_[i];
      if (!it.tween) {
        // Going back re-arms a callback without calling it. The test against 0 catches one placed
        // at time 0, which the first test misses when local is 0.
        if (it.fired && (local < it.at - kEps || local <= 0)) it.fired = false;
        continue;
      }
      TweenCore& c = *it.tween;
      if (c.killed || !c.started) continue;
      double raw = local - it.at - c.delay;
      double total = c.TotalDuration();
      if (raw >= total && c.position >= total) continue;  // still wholly behind the playhead
      if (raw <= 0 && c.position <= 0 && !c.complete) continue;
      if (!c.CheckAlive()) continue;
      c.Seek(std::clamp(raw, 0.0, total), false, silent);
      if (killed) return;
    }
  }
}

// False for a timeline of callbacks alone: there has to be at least one tween, and each must be
// dead or have nothing left itself.
bool SequenceCore::AnimatesNothingLeft() const {
  bool any = false;
  for (const Item& item : items_) {
    if (!item.tween) continue;
    if (item.tween->Alive() && !item.tween->AnimatesNothingLeft()) return false;
    any = true;
  }
  return any;
}

}  // namespace hf::detail
