#pragma once
// Animator: runs a state machine (AnimatorController) on its node, driving the
// clips of its states and blending between them.
//
// Each step (the animation system's late step, after every LateUpdate):
//   1. the current state's time advances by the frame time (unscaled with
//      SetUnscaledTime(true), so it keeps going while the time scale is 0) times
//      the animator's and the state's speed;
//   2. unless a blend is under way, any-state transitions are tried, then the
//      current state's own, in file order; the first that holds fires, uses up the
//      triggers it tested, runs the state's exit hooks, makes its target current
//      (enter hooks) and, with a duration, blends into it;
//   3. update hooks of the current state; the pose is applied.
// At most one transition fires per step. The state being entered counts as the
// current one from the moment its transition starts; the one left keeps playing
// while it fades out.
//
// Normalized time is state time / state length: 1 or more once a non-looping
// state has played through (its pose stays at the end), and for a looping state
// its whole part counts the loops.
//
// Parameters keep their values across steps; triggers stay set until a transition
// uses them or ResetTrigger. Disabling the animator resets state and parameters
// (unless keepStateOnDisable), as re-enabling starts it afresh.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateBehaviour.h"
#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace hf {

/// A snapshot of one state, valid for the step it was taken in.
struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;
  float length = 0;  ///< seconds
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

/// Something the animation system steps each frame (animators, clip players).
class Animated {
 public:
  virtual ~Animated() = default;
  virtual void Animate(float dt, float unscaledDt) = 0;
};

class Animator : public Component, public Animated {
  HF_COMPONENT(Animator, Component)
  HF_FIELDS(Animator, controller, speed, unscaledTime, keepStateOnDisable)
 public:
  /// The state machine; changing it restarts the animator at its default state.
  std::shared_ptr<AnimatorController> controller;
  float speed = 1;  ///< multiplies every state's speed
  /// Advance on unscaled time (keeps animating while the time scale is 0).
  bool unscaledTime = false;
  bool keepStateOnDisable = false;

  void SetController(std::shared_ptr<AnimatorController> c);
  void SetUnscaledTime(bool on) { unscaledTime = on; }
  bool UnscaledTime() const { return unscaledTime; }

  // --- parameters (an unknown name is reported once and ignored; reads give 0 / false)
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // --- state
  AnimatorStateInfo GetCurrentStateInfo() const;
  /// "" without a controller.
  std::string CurrentStateName() const;
  float CurrentNormalizedTime() const;
  /// True while blending from the state left into the current one.
  bool IsInTransition() const;
  /// Jumps to a state at once (exit and enter hooks run, no blend).
  void Play(std::string_view state, float normalizedTime = 0);

  /// One step by `dt` seconds (the system passes scaled or unscaled time as set).
  void Step(float dt);
  void Animate(float dt, float unscaledDt) override { Step(unscaledTime ? unscaledDt : dt); }

  void Validate(ValidationReport& report) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  // Builds the runtime state for the current controller when it is missing or stale.
  bool EnsureRuntime();
  void Build();
  int Param(std::string_view name, AnimatorParameterType type, const char* verb) const;
  AnimatorStateInfo InfoOf(int state, float normalized) const;
  bool Holds(const AnimatorTransition& t, float prevNormalized) const;
  void Begin(const AnimatorTransition& t);
  void Enter(int state, float normalized);
  void Exit();
  void ApplyPose();
  void Sample(int state, float normalized, PoseValues& out);
  std::string Owner() const;
  std::string In() const;  // " in \"<controller>\"" for error lines

  std::shared_ptr<AnimatorController> active_;  // what the runtime below was built for
  bool resetPending_ = false;
  int depth_ = 0;  // inside a step or hook: no rebuilding under our feet
  std::vector<Value> values_;
  std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;
  int current_ = -1;
  float normalized_ = 0;
  int previous_ = -1;
  float prevNormalized_ = 0;
  float blendTime_ = 0, blendDuration_ = 0;
  std::map<std::pair<Node*, int>, Vector3> blendFrom_;  // values when the blend began
  ClipBinder binder_;
  PoseValues scratchA_, scratchB_;
};

}  // namespace hf
