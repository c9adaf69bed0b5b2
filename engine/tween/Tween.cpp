/*
 * Makes tweens and sequences, registers them with TweenManager, and passes handle calls on to the
 * shared TweenCore behind each handle. A typical factory call checks its node and duration, builds
 * the matching core, and goes through Start, which registers it, sets its length and ties it to
 * its object. Settings and playback calls run through With, which settles the core before changing
 * it. Sequence calls turn into a time on the timeline and hand the tween or callback to
 * SequenceCore, logging the reason when it refuses. A missing node or a bad duration is logged and
 * gives an empty handle or a zero length, so chained calls still work.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenKinds.h"
#include "engine/tween/TweenManager.h"

namespace hf {

// ------------------------------------------------------------------ handles

namespace {
// Id returns a reference, so an empty handle needs a string that outlives the call.
const std::string kNoId;

std::string Describe(const detail::TweenCore& t) {
  return t.id.empty() ? std::string("tween sequence") : "tween sequence \"" + t.id + "\"";
}
}  // namespace

// Alive is asked as well as the killed flag, so a handle reads inactive as soon as a guarded
// object is destroyed, before the next Tick marks the tween killed.
bool TweenHandle::IsActive() const { return core_ && !core_->IsKilled() && core_->Alive(); }
// Pausing is decided by the outermost sequence, so `playing` is read from the top of the parent
// chain. The tween's own `complete` is tested too: a child that has finished reads false while its
// sequence plays on.
bool TweenHandle::IsPlaying() const {
  if (!IsActive()) return false;
  const detail::TweenCore* top = core_.get();
  while (top->parent) top = top->parent;
  return top->playing && !top->complete && !core_->complete;
}
// Does not look at the killed flag, so a tween removed on completion still reads complete through
// a kept handle.
bool TweenHandle::IsComplete() const { return core_ && core_->complete; }
bool TweenHandle::IsBackwards() const { return core_ && core_->backwards; }
bool TweenHandle::IsInSequence() const { return core_ && core_->parent; }
float TweenHandle::Elapsed() const { return core_ ? static_cast<float>(core_->Playhead()) : 0.0f; }
float TweenHandle::Duration() const { return core_ ? static_cast<float>(core_->duration) : 0.0f; }
float TweenHandle::FullDuration() const {
  return core_ ? static_cast<float>(core_->TotalDuration()) : 0.0f;
}
float TweenHandle::Delay() const { return core_ ? static_cast<float>(core_->delay) : 0.0f; }
int TweenHandle::Loops() const { return core_ ? core_->loops : 0; }
int TweenHandle::CompletedLoops() const { return core_ ? core_->CompletedLoops() : 0; }
const std::string& TweenHandle::Id() const { return core_ ? core_->id : kNoId; }

// ------------------------------------------------------------------ control

template <class Self>
template <class F>
Self& TweenControl<Self>::With(F&& change) {
  // Holds its own reference: a callback run from inside may drop the caller's handle.
  if (auto keep = core_) {
    keep->Settle();  // the manager's copy of its settings may no longer hold
    change(*keep);
  }
  // An empty handle skips the change but still returns itself, which keeps long call chains valid.
  return Me();
}

template <class Self>
Self& TweenControl<Self>::SetId(std::string id) {
  return With([&](detail::TweenCore& c) { c.id = std::move(id); });
}
template <class Self>
Self& TweenControl<Self>::SetTarget(const Object* target) {
  return With([&](detail::TweenCore& c) { c.SetTarget(target); });
}
template <class Self>
Self& TweenControl<Self>::SetDelay(float seconds) {
  // An infinite delay would never run out, so anything not finite counts as no delay.
  return With([&](detail::TweenCore& c) { c.delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f; });
}
template <class Self>
Self& TweenControl<Self>::SetEase(Ease ease) {
  return With([&](detail::TweenCore& c) { c.ease = ease; });
}
template <class Self>
Self& TweenControl<Self>::SetEase(Ease ease, float overshoot) {
  return With([&](detail::TweenCore& c) { c.ease = ease; c.overshoot = overshoot; });
}
template <class Self>
Self& TweenControl<Self>::SetLoops(int loops, LoopType type) {
  // Any negative count becomes -1 (endless) and 0 becomes 1, so the core sees either -1 or at
  // least one play.
  return With([&](detail::TweenCore& c) { c.loops = loops < 0 ? -1 : std::max(loops, 1); c.loopType = type; });
}
template <class Self>
Self& TweenControl<Self>::SetLoops(int loops) {
  // Leaves the loop type as it was set before.
  return With([&](detail::TweenCore& c) { c.loops = loops < 0 ? -1 : std::max(loops, 1); });
}
template <class Self>
Self& TweenControl<Self>::SetAutoKill(bool autoKill) {
  return With([&](detail::TweenCore& c) { c.autoKill = autoKill; });
}
template <class Self>
Self& TweenControl<Self>::SetUnscaledTime(bool unscaled) {
  return With([&](detail::TweenCore& c) { c.unscaled = unscaled; });
}
template <class Self>
Self& TweenControl<Self>::OnStart(std::function<void()> fn) {
  return With([&](detail::TweenCore& c) { c.onStart = std::move(fn); });
}
template <class Self>
Self& TweenControl<Self>::OnComplete(std::function<void()> fn) {
  return With([&](detail::TweenCore& c) { c.onComplete = std::move(fn); });
}
template <class Self>
Self& TweenControl<Self>::OnRewind(std::function<void()> fn) {
  return With([&](detail::TweenCore& c) { c.onRewind = std::move(fn); });
}
template <class Self>
Self& TweenControl<Self>::OnUpdate(std::function<void()> fn) {
  return With([&](detail::TweenCore& c) { c.onUpdate = std::move(fn); });
}
template <class Self>
Self& TweenControl<Self>::Play() {
  return With([&](detail::TweenCore& c) { c.Play(); });
}
template <class Self>
Self& TweenControl<Self>::Pause() {
  // Ignored inside a sequence, where the outermost sequence's playback governs.
  return With([&](detail::TweenCore& c) { if (!c.parent) c.Pause(); });
}
template <class Self>
Self& TweenControl<Self>::TogglePause() {
  return With([&](detail::TweenCore& c) { if (c.playing) c.Pause(); else c.Play(); });
}
template <class Self>
Self& TweenControl<Self>::PlayForward() {
  return With([&](detail::TweenCore& c) { c.PlayForward(); });
}
template <class Self>
Self& TweenControl<Self>::PlayBackwards() {
  return With([&](detail::TweenCore& c) { c.PlayBackwards(); });
}
template <class Self>
Self& TweenControl<Self>::Restart(bool includeDelay) {
  return With([&](detail::TweenCore& c) { c.Restart(includeDelay); });
}
template <class Self>
Self& TweenControl<Self>::Rewind() {
  return With([&](detail::TweenCore& c) { c.Rewind(); });
}
template <class Self>
Self& TweenControl<Self>::Complete() {
  return With([&](detail::TweenCore& c) { c.Complete(); });
}
template <class Self>
Self& TweenControl<Self>::Goto(float seconds, bool andPlay) {
  return With([&](detail::TweenCore& c) { c.Goto(seconds, andPlay); });
}
template <class Self>
void TweenControl<Self>::Kill(bool complete) {
  auto keep = core_;
  if (!keep || keep->parent) return;  // a sequence's tweens go with the sequence
  keep->Settle();
  // Complete starts a tween that never ran, so onStart can fire here as well as onComplete. On an
  // endless tween it does nothing.
  if (complete && !keep->killed) keep->Complete();
  // Set even if Complete left the tween alive, as it does with autoKill off or when onComplete
  // restarted it.
  keep->killed = true;
}

// The member bodies above exist only in this source file, so other files link against these two
// instantiations. A new handle type built on TweenControl needs its own line here.
template class TweenControl<Tween>;
template class TweenControl<TweenSequence>;

Tween& Tween::SetRelative(bool relative) {
  if (core_) core_->relative = relative;
  return *this;
}

// ------------------------------------------------------------------ sequence

detail::SequenceCore* TweenSequence::Seq() const { return static_cast<detail::SequenceCore*>(core_.get()); }

namespace {
void Report(const detail::TweenCore& seq, const char* what, const std::string& why) {
  Log::Error(Describe(seq) + ": " + what + why);
}
}  // namespace

TweenSequence& TweenSequence::Insert(float seconds, const TweenHandle& tween) {
  if (!core_) return *this;
  std::string why;
  bool added = Seq()->Add(seconds, tween.core_, why);
  // `why` can be filled although the tween went in, when it was added with a change; the message
  // then drops the "cannot add" wording.
  if (!why.empty()) Report(*core_, added ? "" : "cannot add a tween: ", why);
  return *this;
}

// `duration` is the length of one loop, so the place is the end of the timeline itself, whatever
// SetLoops asked for.
TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
  if (!core_) return *this;
  return Insert(static_cast<float>(core_->duration), tween);
}

// On a sequence with no tween yet, the last start is 0, so the tween goes to the beginning.
TweenSequence& TweenSequence::Join(const TweenHandle& tween) {
  if (!core_) return *this;
  return Insert(static_cast<float>(Seq()->LastStart()), tween);
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  if (!core_) return *this;
  std::string why;
  if (!Seq()->AddInterval(seconds, why)) Report(*core_, "cannot add an interval: ", why);
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
  if (!core_) return *this;
  return InsertCallback(static_cast<float>(core_->duration), std::move(fn));
}

TweenSequence& TweenSequence::InsertCallback(float seconds, std::function<void()> fn) {
  if (!core_) return *this;
  std::string why;
  if (!Seq()->AddCallback(seconds, std::move(fn), why)) Report(*core_, "cannot add a callback: ", why);
  return *this;
}

// ------------------------------------------------------------------ factory

namespace {

// Gives a duration the core can use: zero or more and finite. Negative, infinite and NaN values
// are logged and become 0, which Seek handles as a tween that ends in one step; a plain 0 passes
// without a message. `node` only adds its path to the text.
float CheckSeconds(float seconds, const char* what, const Node* node = nullptr) {
  if (std::isfinite(seconds) && seconds >= 0) return seconds;
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
  std::string on = node ? " on \"" + node->Path() + "\"" : std::string();
  Log::Error(std::string("tween ") + what + on + ": duration " + text + " s is not a time; it finishes at once");
  return 0;
}

bool CheckNode(const Node* node, const char* what) {
  if (node) return true;
  Log::Error(std::string("tween ") + what + ": no node given; nothing moves");
  return false;
}

// Registers a new tween on a node: the node is guarded and is its target.
template <class Core>
std::shared_ptr<Core> Start(std::shared_ptr<Core> core, float seconds, const Object* target) {
  TweenManager::Get().Add(core);
  core->duration = seconds;
  if (target) {
    // Guard comes before SetTarget so that SetTarget can see both are the same object and Alive
    // tests one token instead of two. The guard stays if the caller later sets another target, so
    // the destruction of either object then kills the tween.
    core->Guard(target);
    core->SetTarget(target);
  }
  return core;
}

template <class T>
Tween MakeValue(std::function<T()> get, std::function<void(T)> set, T to, float seconds, const Object* target,
                const char* what) {
  auto core = std::make_shared<detail::ValueTween<T>>(std::move(get), std::move(set), to);
  return Tween(Start(core, CheckSeconds(seconds, what, dynamic_cast<const Node*>(target)), target));
}

// An axis of -1 means the whole vector `to`; 0, 1 or 2 picks x, y or z.
Tween MakeNodeVector(Node* node, detail::NodeVectorTween::What what, int axis, Vector3 to, float seconds,
                     const char* what_name) {
  if (!CheckNode(node, what_name)) return {};
  auto core = std::make_shared<detail::NodeVectorTween>(node, what, axis, to);
  return Tween(Start(core, CheckSeconds(seconds, what_name, node), node));
}

using NodeWhat = detail::NodeVectorTween::What;

template <int Axis, bool Local>
Tween MoveAxis(Node* node, float to, float seconds) {
  // The value travels in x whichever axis is chosen: MoveY(node, 5, 1) passes axis 1 and {5, 0,
  // 0}.
  return MakeNodeVector(node, Local ? NodeWhat::LocalPosition : NodeWhat::Position, Axis, {to, 0, 0}, seconds,
                        "move");
}
}  // namespace

Tween Tweens::Move(Node* node, Vector3 to, float seconds) {
  return MakeNodeVector(node, NodeWhat::Position, -1, to, seconds, "move");
}

Tween Tweens::MoveLocal(Node* node, Vector3 to, float seconds) {
  return MakeNodeVector(node, NodeWhat::LocalPosition, -1, to, seconds, "move");
}

Tween Tweens::MoveX(Node* node, float to, float seconds) { return MoveAxis<0, false>(node, to, seconds); }
Tween Tweens::MoveY(Node* node, float to, float seconds) { return MoveAxis<1, false>(node, to, seconds); }
Tween Tweens::MoveZ(Node* node, float to, float seconds) { return MoveAxis<2, false>(node, to, seconds); }
Tween Tweens::MoveLocalX(Node* node, float to, float seconds) { return MoveAxis<0, true>(node, to, seconds); }
Tween Tweens::MoveLocalY(Node* node, float to, float seconds) { return MoveAxis<1, true>(node, to, seconds); }
Tween Tweens::MoveLocalZ(Node* node, float to, float seconds) { return MoveAxis<2, true>(node, to, seconds); }

Tween Tweens::Rotate(Node* node, Vector3 euler, float seconds, RotateMode mode) {
  if (!CheckNode(node, "rotation")) return {};
  auto core = std::make_shared<detail::RotationTween>(node, false, euler, mode);
  return Tween(Start(core, CheckSeconds(seconds, "rotation", node), node));
}

Tween Tweens::RotateLocal(Node* node, Vector3 euler, float seconds, RotateMode mode) {
  if (!CheckNode(node, "rotation")) return {};
  auto core = std::make_shared<detail::RotationTween>(node, true, euler, mode);
  return Tween(Start(core, CheckSeconds(seconds, "rotation", node), node));
}

Tween Tweens::Scale(Node* node, Vector3 to, float seconds) {
  return MakeNodeVector(node, NodeWhat::LocalScale, -1, to, seconds, "scale");
}

Tween Tweens::Scale(Node* node, float uniform, float seconds) {
  return Scale(node, Vector3{uniform, uniform, uniform}, seconds);
}

// This is a real scale tween, so a node whose scale is not (1, 1, 1) changes size during the wait.
// The node is checked here first so that a null one is logged as a timer rather than a scale.
Tween Tweens::Timer(Node* node, float seconds) {
  if (!CheckNode(node, "timer")) return {};
  return Scale(node, Vector3::One(), seconds);
}

namespace {

// A unit vector in the axes that shake (the others stay 0).
Vector3 InMask(Vector3 v, Vector3 mask) { return Vector3::Scale(v, mask).Normalized(); }

// Draws points in a cube until one keeps a usable length after masking. The result has length 1 or
// 0, so 0.5 separates the two cases. After 16 misses it settles for the diagonal of the masked
// axes, which bounds the loop.
Vector3 RandomDirection(RandomSource& r, Vector3 mask) {
  for (int tries = 0; tries < 16; ++tries) {
    Vector3 v{r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f)};
    v = InMask(v, mask);
    if (v.SqrMagnitude() > 0.5f) return v;
  }
  return InMask(Vector3::One(), mask);
}

// The swings of a shake: the first and last at rest, each one heading back the
// way the last came, turned by up to `randomness` degrees.
std::vector<Vector3> ShakeOffsets(float seconds, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  RandomSource& r = Engine::Current().GetRandom();
  // 0.5 s at 10 swings per second gives 5 swings and 6 offsets, the first and last left at zero.
  // The minimum of 2 keeps one real offset between them even for a zero length.
  int swings = std::max(2, static_cast<int>(std::lround(seconds * static_cast<float>(std::max(vibrato, 0)))));
  // An axis with zero strength is masked out, so random turns cannot spend part of a swing's
  // length on an axis that does not move.
  Vector3 mask{strength.x != 0 ? 1.0f : 0.0f, strength.y != 0 ? 1.0f : 0.0f, strength.z != 0 ? 1.0f : 0.0f};
  randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
  std::vector<Vector3> out(static_cast<size_t>(swings) + 1);
  if (mask.SqrMagnitude() == 0) return out;
  Vector3 dir = RandomDirection(r, mask);
  for (int i = 1; i < swings; ++i) {
    // With 5 swings the fading amplitudes are 0.8, 0.6, 0.4 and 0.2.
    float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings) : 1.0f;
    out[i] = Vector3::Scale(dir, strength) * amplitude;
    Vector3 back = -dir;
    // Crossing with a random direction gives an axis at right angles to `back`, so the angle is
    // the full deviation from straight back. If the two are nearly parallel the cross product
    // vanishes and no turn is made.
    Vector3 axis = Vector3::Cross(back, RandomDirection(r, Vector3::One()));
    float angle = r.Range(-randomness, randomness);
    Vector3 turned = axis.SqrMagnitude() > 1e-6f ? Quaternion::AngleAxis(angle, axis) * back : back;
    Vector3 next = InMask(turned, mask);
    // A turn may leave almost nothing within the mask, for example near 90 degrees when only one
    // axis shakes. Straight back is then used, so `dir` keeps its unit length.
    dir = next.SqrMagnitude() > 0.5f ? next : back;
  }
  return out;
}

}  // namespace

Tween Tweens::ShakeRotation(Node* node, float seconds, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut) {
  if (!CheckNode(node, "shake")) return {};
  // Checked before the offsets are made, because ShakeOffsets rounds a swing count from it and an
  // infinite or NaN length has no meaningful integer.
  seconds = CheckSeconds(seconds, "shake", node);
  auto core = std::make_shared<detail::ShakeTween>(node, ShakeOffsets(seconds, strength, vibrato, randomness, fadeOut));
  return Tween(Start(core, seconds, node));
}

Tween Tweens::ShakeRotation(Node* node, float seconds, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  return ShakeRotation(node, seconds, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

Tween Tweens::MovePath(Node* node, std::vector<Vector3> waypoints, float seconds, PathOptions options) {
  if (!CheckNode(node, "path")) return {};
  // Only logged: the tween is still made, so the caller gets a handle to chain settings and
  // callbacks on.
  if (waypoints.empty()) {
    Log::Error("tween path on \"" + node->Path() + "\": no waypoints; the node stays where it is");
  }
  auto core = std::make_shared<detail::PathTween>(node, std::move(waypoints), options);
  return Tween(Start(core, CheckSeconds(seconds, "path", node), node));
}

// No object is known here, so nothing guards the tween. Whatever `get` and `set` capture must
// outlive it unless SetTarget names an object whose destruction kills it.
Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float seconds) {
  return MakeValue<float>(std::move(get), std::move(set), to, seconds, nullptr, "value");
}
Tween Tweens::To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float seconds) {
  return MakeValue<Vector2>(std::move(get), std::move(set), to, seconds, nullptr, "value");
}
Tween Tweens::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float seconds) {
  return MakeValue<Vector3>(std::move(get), std::move(set), to, seconds, nullptr, "value");
}
Tween Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color to, float seconds) {
  return MakeValue<Color>(std::move(get), std::move(set), to, seconds, nullptr, "value");
}

Tween Tweens::Fade(AlphaTarget* target, float to, float seconds) {
  if (!target) {
    Log::Error("tween fade: nothing to fade");
    return {};
  }
  // AlphaTarget need not be an Object. If it is not, `owner` is null and the tween has neither
  // guard nor target, so the caller must keep the target alive until the tween is gone.
  const Object* owner = dynamic_cast<const Object*>(target);
  auto core = std::make_shared<detail::AlphaTween>(target, to);
  return Tween(Start(core, CheckSeconds(seconds, "fade", dynamic_cast<const Node*>(owner)), owner));
}

TweenSequence Tweens::Sequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  // Start is not used because a new sequence has no fixed length and no object of its own;
  // SetTarget can tie it to one later.
  TweenManager::Get().Add(core);
  // A timeline keeps the times things were placed at; an ease would bend them.
  core->ease = Ease::Linear;
  return TweenSequence(core);
}

int Tweens::KillAll(bool complete) { return TweenManager::Get().KillAll(complete); }
int Tweens::Kill(std::string_view id, bool complete) { return TweenManager::Get().Kill(id, complete); }
int Tweens::Kill(const Object* target, bool complete) { return TweenManager::Get().Kill(target, complete); }
bool Tweens::IsTweening(const Object* target) { return TweenManager::Get().Count(target) > 0; }

}  // namespace hf
