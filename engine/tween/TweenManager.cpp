#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenKinds.h"

namespace hf {

using detail::HotWrite;
using detail::kEndEps;
using detail::TweenCore;

// Of the tween in tweens_ at the same index; what its frames read while `kind`
// is not None, in as few bytes as keep every result the tween's own would give.
struct TweenManager::Entry {
  double position = 0;    ///< the tween's playhead, kept here while the entry runs it
  double lo = 1, hi = 0;  ///< the playheads well inside its loop (the tween's own window)
  double duration = 0;
  void* target = nullptr;
  Vector3 start{}, change{};
  float increments = 0;  ///< whole changes added first (incremental loops)
  float overshoot = kBackOvershoot;
  int32_t loop = 0;  ///< the loop it is in; it begins at loop * duration
  uint8_t ease = 0;
  HotWrite::Kind kind = HotWrite::Kind::None;
  int8_t axis = -1;
  uint8_t flags = 0;
  enum : uint8_t { kReversed = 1, kUnscaled = 2, kEasesItself = 4, kGuarded = 8, kRan = 16 };
};

namespace {
// One axis of a node's vector, the others as they stand.
template <Vector3 (Node::*Get)() const, void (Node::*Set)(Vector3)>
void WriteAxis(void* node, int axis, float value) {
  Node* n = static_cast<Node*>(node);
  Vector3 v = (n->*Get)();
  v[axis] = value;
  (n->*Set)(v);
}
}  // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
  // Handles may outlive the engine: their tweens get their playheads back.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].kind != HotWrite::Kind::None) Settle(i);
}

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
  entries_.emplace_back();
}

void TweenManager::Settle(size_t i) {
  TweenCore& c = *tweens_[i];
  c.position = entries_[i].position;
  c.hotIn = nullptr;
  entries_[i].kind = HotWrite::Kind::None;
}

void TweenManager::Bind(size_t i, int64_t frame) {
  TweenCore& c = *tweens_[i];
  // What TweenCore::TickInsideLoop asks of a frame, less the playhead's place,
  // which the entry checks each frame against the same window.
  if (c.killed || !c.playing || c.parent || c.backwards || c.complete || !c.started || c.startPending ||
      c.delayElapsed < c.delay || c.duration <= 0 || c.IsTimeline() || c.onUpdate || c.createdFrame == frame)
    return;
  if (!c.moreGuards_.empty() || c.hasTarget_ || c.loopDuration_ != c.duration) return;
  // A window that ends this close to the whole end would also need the end checked.
  if (!(c.TotalDuration() - c.loopHi_ >= kEndEps)) return;
  int k = c.loopK_;
  if (c.loops >= 0) k = std::clamp(k, 0, std::max(c.loops, 1) - 1);
  k = std::max(k, 0);
  const double base = k * c.duration;
  // Where the tween clamps the playhead to its loop: a window wholly inside it
  // needs no clamp (the difference only grows with the playhead).
  if (!(c.loopLo_ - base >= 0 && c.loopHi_ - base <= c.duration)) return;
  HotWrite w;
  if (!c.Hot(w)) return;
  Entry& e = entries_[i];
  e.position = c.position;
  e.lo = c.loopLo_;
  e.hi = c.loopHi_;
  e.duration = c.duration;
  e.target = w.target;
  e.start = w.start;
  e.change = w.change;
  e.increments = static_cast<float>(c.loopType == LoopType::Incremental ? k : 0);
  e.overshoot = c.overshoot;
  e.loop = k;
  e.ease = static_cast<uint8_t>(c.ease);
  e.kind = w.kind;
  e.axis = w.axis;
  e.flags = (c.loopType == LoopType::Yoyo && (k % 2) == 1 ? Entry::kReversed : 0) |
            (c.unscaled ? Entry::kUnscaled : 0) | (c.EasesItself() ? Entry::kEasesItself : 0) |
            (c.guarded_ ? Entry::kGuarded : 0);
  c.hotIn = this;
  c.hotSlot = static_cast<uint32_t>(i);
}

[[gnu::always_inline]] inline TweenManager::HotStep TweenManager::RunHot(size_t i, float dt, float unscaledDt,
                                                                         bool checkGuards) {
  Entry& e = entries_[i];
  if (checkGuards && (e.flags & Entry::kGuarded) && tweens_[i]->guard_.expired()) return HotStep::NotHere;
  const double to = e.position + ((e.flags & Entry::kUnscaled) ? unscaledDt : dt);
  if (!(to > e.lo && to < e.hi)) return HotStep::NotHere;
  e.position = to;
  e.flags |= Entry::kRan;
  // As TweenCore::ApplyLoop computes it, operation for operation.
  const double local = to - e.loop * e.duration;
  const float raw = static_cast<float>(((e.flags & Entry::kReversed) ? e.duration - local : local) / e.duration);
  const float t = (e.flags & Entry::kEasesItself) ? raw : Evaluate(static_cast<Ease>(e.ease), raw, e.overshoot);
  const float s = t + e.increments;
  using K = HotWrite::Kind;
  switch (e.kind) {
    case K::LocalPosition: static_cast<Node*>(e.target)->SetLocalPosition(e.start + e.change * s); break;
    case K::Position: static_cast<Node*>(e.target)->SetPosition(e.start + e.change * s); break;
    case K::LocalScale: static_cast<Node*>(e.target)->SetLocalScale(e.start + e.change * s); break;
    case K::LocalPositionAxis:
      WriteAxis<&Node::LocalPosition, &Node::SetLocalPosition>(e.target, e.axis, e.start.x + e.change.x * s);
      break;
    case K::PositionAxis:
      WriteAxis<&Node::Position, &Node::SetPosition>(e.target, e.axis, e.start.x + e.change.x * s);
      break;
    case K::Rotation:
      static_cast<detail::RotationTween&>(*tweens_[i]).Apply(t, static_cast<int>(e.increments));
      break;
    case K::Shake: static_cast<detail::ShakeTween&>(*tweens_[i]).Apply(t, static_cast<int>(e.increments)); break;
    // Code outside the engine runs from here, and may add tweens: `e` is not touched again.
    case K::Alpha: static_cast<AlphaTarget*>(e.target)->SetAlpha(e.start.x + e.change.x * s); return HotStep::RanOutside;
    case K::Value: {
      TweenCore& c = *tweens_[i];
      c.Apply(t, static_cast<int>(e.increments));
      return HotStep::RanOutside;
    }
    case K::None: break;
  }
  return HotStep::Ran;
}

void TweenManager::AfterUpdate(float dt, float unscaledDt) {
  const int64_t frame = Engine::Current().GetTime().frameCount;
  // Callbacks may add tweens (appended past `n`, first ticked next frame) or kill
  // any; nothing leaves the list until the sweep below, so the tweens hold.
  const size_t n = tweens_.size();
  // Entries before this may have been changed by code run from a later one.
  size_t touchedBefore = 0;
  bool anyTicked = false;
  // A guard can only have gone when an object has: then every entry checks its own.
  const uint64_t destroyedAtStart = Object::DestroyedCount();
  bool checkGuards = destroyedAtStart != destroyedSeen_;
  for (size_t i = 0; i < n; ++i) {
    if (entries_[i].kind != HotWrite::Kind::None) {
      const HotStep step = RunHot(i, dt, unscaledDt, checkGuards);
      if (step == HotStep::Ran) continue;
      if (step == HotStep::RanOutside) {
        touchedBefore = i + 1;
        checkGuards = checkGuards || Object::DestroyedCount() != destroyedSeen_;
        continue;
      }
      Settle(i);
    }
    entries_[i].flags &= static_cast<uint8_t>(~Entry::kRan);
    anyTicked = true;
    TweenCore* t = tweens_[i].get();
    if (t->killed || t->parent) continue;
    float step = t->unscaled ? unscaledDt : dt;
    if (t->createdFrame == frame) step = 0;  // made during this frame: only starts
    if (!t->TickInsideLoop(step)) t->Tick(step);
    touchedBefore = i + 1;
    checkGuards = checkGuards || Object::DestroyedCount() != destroyedSeen_;
    Bind(i, frame);
  }
  // Anything destroyed from here on is seen next frame.
  destroyedSeen_ = destroyedAtStart;
  if (!anyTicked && touchedBefore == 0 && tweens_.size() == n) return;
  // A kept tween that waits paused is never ticked: once what it animates is gone it goes
  // too, or every scene that leaves one behind would add to the list for the run. One
  // pass does that and the sweep; tweens added by callbacks (past `n`) are only kept.
  // An entry advanced after the last code that could touch it is still playing.
  size_t kept = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (!(entries_[i].flags & Entry::kRan) || i < touchedBefore) {
      TweenCore* t = tweens_[i].get();
      if (i < n && !t->killed && !t->parent && !t->playing && t->CheckAlive() && t->AnimatesNothingLeft())
        t->Kill();
      if (t->killed || t->parent) {
        if (entries_[i].kind != HotWrite::Kind::None) Settle(i);
        continue;
      }
    }
    if (kept != i) {
      tweens_[kept] = std::move(tweens_[i]);
      entries_[kept] = entries_[i];
      if (entries_[kept].kind != HotWrite::Kind::None) tweens_[kept]->hotSlot = static_cast<uint32_t>(kept);
    }
    ++kept;
  }
  tweens_.resize(kept);
  entries_.resize(kept);
}

template <class Match>
int TweenManager::KillWhere(Match&& match, bool complete) {
  int killed = 0;
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<detail::TweenCore> t = tweens_[i];  // kept: a completion may drop every handle
    if (t->killed || t->parent || !match(*t)) continue;
    t->Settle();
    if (complete) t->Complete();
    t->killed = true;
    ++killed;
  }
  return killed;
}

template <class Match>
int TweenManager::CountWhere(Match&& match) const {
  int count = 0;
  for (auto& p : tweens_) {
    const detail::TweenCore& t = *p;
    if (!t.killed && !t.parent && t.Alive() && match(t)) ++count;
  }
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

namespace hf::detail {

double TweenCore::Playhead() const { return hotIn ? hotIn->entries_[hotSlot].position : position; }

void TweenCore::SettleFromManager() { hotIn->Settle(hotSlot); }

}  // namespace hf::detail
