#pragma once
// The timing core every tween and sequence shares: delay, loops, ease,
// direction, the playhead and its events. Game code never sees this header;
// it holds Tween / TweenSequence handles (Tween.h).
//
// The playhead (`position`) runs over the tween's whole timeline, loops
// included and delay excluded, in seconds. Moving it (Seek) applies the value
// at the new place and reports start, completion and rewind on the way.

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace hf {
class TweenManager;
}

namespace hf::detail {

class SequenceCore;

// Frame times are floats: a playhead this close to an end counts as there, so a
// 1 s tween at 60 frames per second ends on its 60th frame, not its 61st.
inline constexpr double kEndEps = 1e-5;

/// What the manager's frame loop writes, for a tween it runs from its array.
struct HotWrite {
  enum class Kind : uint8_t {
    None,               ///< not run from the array (timelines, paths)
    LocalPosition,      ///< a node's vector, all three axes: start + change * progress
    Position,
    LocalScale,
    LocalPositionAxis,  ///< one axis of it (`axis`), from start.x and change.x
    PositionAxis,
    Rotation,           ///< the kind's own Apply, called without a virtual call
    Shake,
    Alpha,              ///< an AlphaTarget's opacity, from start.x and change.x
    Value,              ///< through the caller's setter
  };
  Kind kind = Kind::None;
  int8_t axis = -1;
  void* target = nullptr;  ///< the Node or AlphaTarget written to
  Vector3 start{}, change{};
};

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // --- settings (what every frame reads first; names and callbacks at the end)
  double duration = 0;    ///< one loop, seconds
  double delay = 0;       ///< before the first loop, seconds
  int loops = 1;          ///< -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kBackOvershoot;
  bool autoKill = true;
  bool unscaled = false;
  bool relative = false;
  std::function<void()> onUpdate;  ///< read every frame, so kept with the settings

  // --- state
  /// The playhead, seconds. While the manager runs the tween from its array
  /// (`hotIn`), the array's copy is the one that moves: read it with Playhead().
  double position = 0;
  double delayElapsed = 0;  ///< seconds of the delay waited so far
  bool playing = true;
  bool backwards = false;
  bool started = false;       ///< start values have been taken
  bool startPending = true;   ///< the next forward move from the start reports a start
  bool complete = false;
  bool killed = false;
  SequenceCore* parent = nullptr;  ///< set once the tween belongs to a sequence
  /// The manager whose array runs it, and its entry there; null: it runs through Tick.
  TweenManager* hotIn = nullptr;
  uint32_t hotSlot = 0;
  int64_t createdFrame = 0;  ///< the frame it was made in (it only starts in that frame)

  /// Seconds of every loop together (delay excluded); +infinity when endless.
  double TotalDuration() const {
    return loops < 0 ? std::numeric_limits<double>::infinity() : duration * std::max(loops, 1);
  }
  bool IsEndless() const { return loops < 0; }
  /// Number of loops fully played at the playhead.
  int CompletedLoops() const;
  /// The playhead, wherever it is kept now.
  double Playhead() const;
  /// Takes the playhead back from the manager's array, which stops running it from
  /// there; done before anything else reads or changes the tween.
  void Settle() {
    if (hotIn) SettleFromManager();
  }
  /// Every object the tween writes to (and its kill target) is still alive.
  bool Alive() const;
  /// The tween writes to `o`: once it is destroyed the tween dies silently.
  void Guard(const Object* o);
  /// What Kill(target) finds it by; also guarded.
  void SetTarget(const Object* o);

  /// One frame of a top-level tween: delay, then the playhead in its direction.
  void Tick(float dt);
  /// The frame of nearly every playing tween, done in place; false: Tick does it.
  inline bool TickInsideLoop(float dt);
  /// Puts the playhead at `to` moving in `forward` direction; `silent` skips callbacks.
  void Seek(double to, bool forward, bool silent);
  /// Stops for good; no callback runs.
  void Kill() { killed = true; }
  /// Killed itself or through the sequence it belongs to.
  bool IsKilled() const;
  /// Kills silently if something it writes to has gone. True if still alive.
  bool CheckAlive();
  /// A timeline whose tweens all write to objects that are gone (and that has no
  /// target of its own): nothing is left for it to animate.
  virtual bool AnimatesNothingLeft() const { return false; }
  /// How the manager's loop writes it once started; false: only through Tick.
  virtual bool Hot(HotWrite& out) const { return false; }

  // Playback control on top-level tweens (a tween inside a sequence follows the sequence).
  void Play();
  void Pause() { playing = false; }
  void PlayForward();
  void PlayBackwards();
  void Restart(bool includeDelay);
  void Rewind();
  void Complete();
  void Goto(double seconds, bool andPlay);

 protected:
  /// Reads start values; false when the target cannot be read (then it is killed).
  virtual bool Startup() = 0;
  /// Applies progress `t` (eased, 0..1 and beyond for overshooting eases) of loop
  /// content; `increments` whole changes are added first (incremental loops).
  virtual void Apply(float t, int increments) = 0;
  /// Shakes ease each swing themselves, so they get the plain progress.
  bool EasesItself() const { return easesItself_; }
  /// Timelines (sequences) need every loop boundary they pass; plain tweens only the end.
  bool IsTimeline() const { return timeline_; }
  // Set by the kinds that are so, in their constructors (read every frame).
  bool easesItself_ = false;
  bool timeline_ = false;
  /// Timelines: the playhead inside one loop moved to `local` seconds (after ease and
  /// yoyo); `forward` says which way it went when it did not move at all.
  virtual void ApplyTimeline(double local, bool forward, bool silent) {}

  void Fire(const std::function<void()>& fn);

 private:
  friend class hf::TweenManager;
  void SettleFromManager();
  void MoveTo(double to, bool forward, bool silent);
  int LoopAt(double p, bool forward) const;
  inline void ApplyLoop(int loop, double local, bool silent);
  bool IsTopLevel() const { return parent == nullptr; }

  // LoopAt's last loop and the playheads well inside it, so that a frame that stays
  // in one loop (nearly every frame) needs no division; kept for one duration.
  mutable int loopK_ = 0;
  mutable double loopLo_ = 1, loopHi_ = 0, loopDuration_ = 0;

  // What it writes to: nearly always one object, kept inline; the target is
  // checked apart only when it is another object.
  std::weak_ptr<Object::Life> guard_;
  std::vector<std::weak_ptr<Object::Life>> moreGuards_;
  std::weak_ptr<Object::Life> targetLife_;
  bool guarded_ = false;
  bool hasTarget_ = false;  ///< a target other than the first guard

 public:
  std::string id;         ///< what Kill(id) finds it by
  uint64_t targetId = 0;  ///< the kill-by-target key (instance id); 0: none
  std::function<void()> onStart, onComplete, onRewind;
};

// Inline: the per-frame path of every tween.

void TweenCore::ApplyLoop(int loop, double local, bool silent) {
  bool reversed = loopType == LoopType::Yoyo && (loop % 2) == 1;
  double eval = reversed ? duration - local : local;
  float raw = static_cast<float>(eval / duration);
  float t = EasesItself() ? raw : Evaluate(ease, raw, overshoot);
  if (IsTimeline()) {
    ApplyTimeline(t * duration, true, silent);
  } else {
    Apply(t, loopType == LoopType::Incremental ? loop : 0);
  }
}

bool TweenCore::TickInsideLoop(float dt) {
  // Everything Seek would check, in the order it would, for the frame that stays
  // inside one loop of a started tween with nothing to report; else the full path.
  if (killed || !playing || parent || backwards || complete || !started || startPending || delayElapsed < delay ||
      duration <= 0 ||
      IsTimeline() || onUpdate)
    return false;
  if (!moreGuards_.empty() || hasTarget_ || (guarded_ && guard_.expired())) return false;
  const double to = position + dt;
  if (!(duration == loopDuration_ && to > loopLo_ && to < loopHi_)) return false;
  if (TotalDuration() - to < kEndEps) return false;
  position = to;
  int k = loopK_;
  if (loops >= 0) k = std::clamp(k, 0, std::max(loops, 1) - 1);
  k = std::max(k, 0);
  ApplyLoop(k, std::clamp(to - k * duration, 0.0, duration), false);
  return true;
}

}  // namespace hf::detail
