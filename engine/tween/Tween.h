#pragma once
// Tweens: timed changes of a value, made with Tweens and steered through the
// handle they return.
//
//   Tweens::MoveLocalZ(hand, -2, 0.5f).SetRelative().SetDelay(0.5f)
//       .OnComplete([this] { isPlay = true; });
//   gameOverAnim = Tweens::Sequence()
//       .Insert(1, Tweens::Fade(mask, 0.5f, 0.5f).SetEase(Ease::Linear))
//       .Insert(1, Tweens::Scale(btn, 1, 0.5f).SetEase(Ease::OutBack))
//       .OnStart([this] { gameOver->SetActive(true); })
//       .SetAutoKill(false).Pause();
//
// Sections: handles · control · tween · sequence · factory.
//
// Time: a tween counts from the end of the frame it is made in, so a 1 s
// tween made during a frame's Update finishes 60 frames later at 60 frames per
// second. Tweens advance after routines in each frame, on scaled time unless
// SetUnscaledTime; a tween keeps running while its node is inactive.
//
// Lifetime: handles share the tween, so one never dangles. A tween is killed
// by Kill, by Tweens::Kill*, on completion (unless SetAutoKill(false)), or
// silently once a node or target it writes to is destroyed; a killed tween
// stays where it is, runs no further callback, and its handle reads inactive.
// Start values are read when a tween starts (after its delay) and kept for
// rewinds and restarts.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenPath.h"

namespace hf {

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

// ------------------------------------------------------------------ handles

/// What can be read from any tween or sequence. A default handle refers to
/// nothing; every call on it does nothing and every query reads false or 0.
class TweenHandle {
 public:
  TweenHandle() = default;

  /// Refers to a tween at all (it may have been killed since).
  bool IsValid() const { return core_ != nullptr; }
  /// Not killed: still playing, paused, or kept after completion.
  bool IsActive() const;
  /// Active, not paused and not finished.
  bool IsPlaying() const;
  /// Reached its end playing forward (kept tweens stay complete until moved back).
  bool IsComplete() const;
  bool IsBackwards() const;
  /// Belongs to a sequence, which plays it.
  bool IsInSequence() const;
  /// Seconds played, loops included, delay excluded.
  float Elapsed() const;
  /// Seconds of one loop.
  float Duration() const;
  /// Seconds of every loop together; +infinity when endless.
  float FullDuration() const;
  float Delay() const;
  /// Loops asked for; -1 for endless.
  int Loops() const;
  int CompletedLoops() const;
  /// Empty when none was set.
  const std::string& Id() const;

  bool operator==(const TweenHandle& o) const { return core_ == o.core_; }
  explicit operator bool() const { return IsActive(); }

 protected:
  friend class TweenSequence;
  explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  std::shared_ptr<detail::TweenCore> core_;
};

// ------------------------------------------------------------------ control

/// Settings, callbacks and playback shared by tweens and sequences; each returns
/// the handle so a tween reads as one expression.
template <class Self>
class TweenControl : public TweenHandle {
 public:
  /// The text by which Tweens::Kill(id) finds it.
  Self& SetId(std::string id);
  /// The object Tweens::Kill(target) finds it by; its destruction kills the tween.
  Self& SetTarget(const Object* target);
  /// Seconds of waiting before the first loop (not replayed by loops or backwards play).
  Self& SetDelay(float seconds);
  Self& SetEase(Ease ease);
  /// Back eases: how far they overshoot (1.70158 by default).
  Self& SetEase(Ease ease, float overshoot);
  /// `loops` plays (-1 endless) in the given way.
  Self& SetLoops(int loops, LoopType type);
  Self& SetLoops(int loops);
  /// Off: kept after completion, so it can be played backwards or restarted.
  Self& SetAutoKill(bool autoKill);
  /// On: runs on unscaled time, also while the time scale is 0.
  Self& SetUnscaledTime(bool unscaled = true);

  /// Each time it begins from its start playing forward (after its delay).
  Self& OnStart(std::function<void()> fn);
  /// When it reaches its end playing forward.
  Self& OnComplete(std::function<void()> fn);
  /// When it arrives back at its start playing backwards (or by Rewind).
  Self& OnRewind(std::function<void()> fn);
  /// After every change of its value.
  Self& OnUpdate(std::function<void()> fn);

  /// Resumes in the direction it was going.
  Self& Play();
  Self& Pause();
  Self& TogglePause();
  Self& PlayForward();
  /// Plays back toward the start; a rewind ends it there.
  Self& PlayBackwards();
  /// Back to the start values and plays forward (with the delay again unless told).
  Self& Restart(bool includeDelay = true);
  /// Back to the start values and paused.
  Self& Rewind();
  /// Jumps to the end, running the completion (endless tweens cannot complete).
  Self& Complete();
  /// Puts the playhead at `seconds` (loops included, delay skipped).
  Self& Goto(float seconds, bool andPlay = false);
  /// Stops it where it is; `complete` first jumps to the end and runs the completion.
  void Kill(bool complete = false);

 protected:
  TweenControl() = default;
  explicit TweenControl(std::shared_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}
  Self& Me() { return static_cast<Self&>(*this); }
  template <class F>
  Self& With(F&& change);
};

// ------------------------------------------------------------------ tween

/// One tweened value.
class Tween : public TweenControl<Tween> {
 public:
  Tween() = default;
  /// Made by Tweens.
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenControl(std::move(core)) {}
  /// The target is added to the value where it stands when the tween starts (after its delay).
  Tween& SetRelative(bool relative = true);
};

// ------------------------------------------------------------------ sequence

/// Tweens and callbacks placed at times on one timeline. Its ease is Linear
/// unless set, so things happen at the times they were placed. Only tweens that
/// have not started may be added, and only before the sequence starts; from
/// then on the sequence alone plays them. Callbacks run when the playhead
/// passes their time going forward.
class TweenSequence : public TweenControl<TweenSequence> {
 public:
  TweenSequence() = default;
  /// Made by Tweens::Sequence.
  explicit TweenSequence(std::shared_ptr<detail::TweenCore> core) : TweenControl(std::move(core)) {}
  /// At the current end of the timeline.
  TweenSequence& Append(const TweenHandle& tween);
  /// At the same time as the last tween added.
  TweenSequence& Join(const TweenHandle& tween);
  /// At `seconds` from the start.
  TweenSequence& Insert(float seconds, const TweenHandle& tween);
  /// An empty stretch at the end.
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> fn);
  TweenSequence& InsertCallback(float seconds, std::function<void()> fn);

 private:
  detail::SequenceCore* Seq() const;
};

// ------------------------------------------------------------------ factory

/// Makes tweens (they play at once unless paused) and finds them again.
struct Tweens {
  // --- node transforms; the node is the tween's target
  static Tween Move(Node* node, Vector3 to, float seconds);  ///< world position
  static Tween MoveX(Node* node, float to, float seconds);
  static Tween MoveY(Node* node, float to, float seconds);
  static Tween MoveZ(Node* node, float to, float seconds);
  static Tween MoveLocal(Node* node, Vector3 to, float seconds);
  static Tween MoveLocalX(Node* node, float to, float seconds);
  static Tween MoveLocalY(Node* node, float to, float seconds);
  static Tween MoveLocalZ(Node* node, float to, float seconds);
  /// World rotation to Euler angles in degrees (or by them, in the Add modes).
  static Tween Rotate(Node* node, Vector3 euler, float seconds, RotateMode mode = RotateMode::Shortest);
  static Tween RotateLocal(Node* node, Vector3 euler, float seconds, RotateMode mode = RotateMode::Shortest);
  /// Local scale.
  static Tween Scale(Node* node, Vector3 to, float seconds);
  static Tween Scale(Node* node, float uniform, float seconds);
  /// Shakes the local rotation: `strength` in degrees per axis, `vibrato` swings per
  /// second, each swing turning at most `randomness` degrees away from straight
  /// back; with `fadeOut` the swings die down. Ends exactly where it started. The
  /// tween's ease shapes each swing.
  static Tween ShakeRotation(Node* node, float seconds, Vector3 strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeRotation(Node* node, float seconds, float strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  /// From where the node stands through `waypoints` (the last is the end), at an even speed.
  static Tween MovePath(Node* node, std::vector<Vector3> waypoints, float seconds, PathOptions options = {});
  /// A wait: the node's local scale to (1, 1, 1) over `seconds`, used for its completion.
  static Tween Timer(Node* node, float seconds);

  // --- any value; SetTarget ties the tween to the object the functions touch
  static Tween To(std::function<float()> get, std::function<void(float)> set, float to, float seconds);
  static Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float seconds);
  static Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float seconds);
  static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color to, float seconds);
  /// Opacity of a canvas group, image or label; it is the tween's target when it is an Object.
  static Tween Fade(AlphaTarget* target, float to, float seconds);

  /// An empty sequence to fill.
  static TweenSequence Sequence();

  // --- finding running tweens (sequences included; tweens inside sequences are not)
  /// Returns how many were killed; `complete` runs their completion first.
  static int KillAll(bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  static int Kill(const Object* target, bool complete = false);
  /// True if an active tween has this target.
  static bool IsTweening(const Object* target);
};

}  // namespace hf
