/*
 * Runs a controller's state machine and poses the nodes below the animator. Step advances time,
 * tests transitions, runs the state hooks and then applies the pose. Parameters set in between
 * wait in values_ until Holds tests them, and Begin uses up the triggers of the transition it
 * starts. The runtime is built lazily by EnsureRuntime, so even a const getter may build it, enter
 * the default state and run its hooks. depth_ counts running steps and hooks and holds back any
 * rebuild until they have returned.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Validation.h"

namespace hf {

std::string Animator::Owner() const {
  return "animator on \"" + (GetNode() ? GetNode()->Path() : std::string("?")) + "\"";
}

std::string Animator::In() const {
  return active_ && !active_->Name().empty() ? " in \"" + active_->Name() + "\"" : std::string();
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
  controller = std::move(c);
  EnsureRuntime();
}

// ------------------------------------------------------------------ runtime

bool Animator::EnsureRuntime() {
  // Build would replace the behaviour lists and states that a running step or hook is walking
  // over. A controller assigned inside a hook therefore takes effect at the first call after the
  // outermost one has returned.
  if (depth_ > 0) return static_cast<bool>(active_);
  // Comparing with active_ also catches a controller assigned without SetController.
  if (controller && (controller != active_ || resetPending_)) Build();
  if (!controller) {
    active_.reset();
    // With no current state, InfoOf answers with a default info and Step does nothing.
    current_ = -1;
  }
  return static_cast<bool>(active_);
}

void Animator::Build() {
  resetPending_ = false;
  active_ = controller;
  binder_.SetRoot(GetNode(), Owner());
  values_.assign(active_->parameters.size(), {});
  for (size_t i = 0; i < values_.size(); ++i) {
    float d = active_->parameters[i].defaultValue;
    // Each value is held as float, int and bool together: a default of 2.6 is stored as 2.6, 3 and
    // true.
    values_[i] = {d, static_cast<int>(std::lround(d)), d != 0};
  }
  // Triggers never start set.
  for (size_t i = 0; i < values_.size(); ++i)
    if (active_->parameters[i].type == AnimatorParameterType::Trigger) values_[i].b = false;
  behaviours_.clear();
  // One list per state, even if empty, so that a state's index also finds its behaviours. Names
  // the registry cannot create are left out.
  behaviours_.resize(active_->states.size());
  for (size_t s = 0; s < active_->states.size(); ++s)
    for (auto& name : active_->states[s].behaviours)
      if (auto b = StateBehaviourRegistry::Create(name)) behaviours_[s].push_back(std::move(b));
  previous_ = -1;
  blendFrom_.clear();
  current_ = -1;
  // Entered last, because entry hooks may already read or set parameters. defaultState is used as
  // an index unchecked, so the controller needs at least one state.
  Enter(active_->defaultState, 0);
}

AnimatorStateInfo Animator::InfoOf(int state, float normalized) const {
  AnimatorStateInfo info;
  if (!active_ || state < 0) return info;
  const AnimatorState& s = active_->states[state];
  info.name = s.name;
  info.normalizedTime = normalized;
  info.length = s.length;
  info.speed = s.speed;
  info.loop = s.loop;
  return info;
}

void Animator::Enter(int state, float normalized) {
  current_ = state;
  normalized_ = normalized;
  ++depth_;
  // Taken once before the loop, so all hooks of this entry see the same info even if one of them
  // switches state.
  AnimatorStateInfo info = InfoOf(state, normalized);
  for (auto& b : behaviours_[state]) b->OnStateEnter(*this, info);
  --depth_;
}

// Leaves current_ as it is: the hooks still see the state being left, and the caller sets the next
// one through Enter.
void Animator::Exit() {
  if (current_ < 0) return;
  ++depth_;
  AnimatorStateInfo info = InfoOf(current_, normalized_);
  for (auto& b : behaviours_[current_]) b->OnStateExit(*this, info);
  --depth_;
}

// ------------------------------------------------------------------ parameters

int Animator::Param(std::string_view name, AnimatorParameterType type, const char* verb) const {
  // Reading a parameter needs the runtime as much as setting one does, so const callers may build
  // it here. A result of -1 means the problem has already been logged.
  auto* self = const_cast<Animator*>(this);
  if (!self->EnsureRuntime()) {
    Log::ErrorOnce(Owner() + ": has no controller, so it cannot " + verb + " \"" + std::string(name) + "\"");
    return -1;
  }
  int i = active_->FindParameter(name);
  if (i < 0) {
    Log::ErrorOnce(Owner() + ": no parameter \"" + std::string(name) + "\"" + In());
    return -1;
  }
  AnimatorParameterType actual = active_->parameters[i].type;
  // Ints and floats read each other, as do bools and triggers; anything else is a data mistake.
  bool numeric = type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
  bool actualNumeric = actual == AnimatorParameterType::Int || actual == AnimatorParameterType::Float;
  // GetFloat on an int parameter or SetBool on a trigger passes; SetFloat on a bool is reported
  // and changes nothing.
  if (numeric != actualNumeric) {
    Log::ErrorOnce(Owner() + ": parameter \"" + std::string(name) + "\" is not of the kind " + verb + " needs");
    return -1;
  }
  return i;
}

void Animator::SetInteger(std::string_view name, int value) {
  int i = Param(name, AnimatorParameterType::Int, "set the int");
  // All forms are written together, so a condition can read whichever one it needs.
  if (i >= 0) values_[i] = {static_cast<float>(value), value, value != 0};
}

int Animator::GetInteger(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Int, "read the int");
  if (i < 0) return 0;
  // A float parameter is cut, not rounded: 2.7 reads as 2.
  return active_->parameters[i].type == AnimatorParameterType::Int ? values_[i].i
                                                                    : static_cast<int>(values_[i].f);
}

void Animator::SetFloat(std::string_view name, float value) {
  int i = Param(name, AnimatorParameterType::Float, "set the float");
  if (i >= 0) values_[i] = {value, static_cast<int>(value), value != 0};
}

float Animator::GetFloat(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Float, "read the float");
  if (i < 0) return 0;
  // An int parameter answers from its whole form, so one with a default of 2.6 reads as 3.
  return active_->parameters[i].type == AnimatorParameterType::Int ? static_cast<float>(values_[i].i)
                                                                    : values_[i].f;
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = Param(name, AnimatorParameterType::Bool, "set the bool");
  if (i >= 0) values_[i].b = value;
}

bool Animator::GetBool(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Bool, "read the bool");
  return i >= 0 && values_[i].b;
}

void Animator::SetTrigger(std::string_view name) {
  int i = Param(name, AnimatorParameterType::Trigger, "set the trigger");
  if (i >= 0) values_[i].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  int i = Param(name, AnimatorParameterType::Trigger, "reset the trigger");
  if (i >= 0) values_[i].b = false;
}

// Unlike the getters, this logs nothing for an unknown name or a missing controller.
bool Animator::HasParameter(std::string_view name) const {
  auto* self = const_cast<Animator*>(this);
  return self->EnsureRuntime() && active_->FindParameter(name) >= 0;
}

// ------------------------------------------------------------------ state

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
  const_cast<Animator*>(this)->EnsureRuntime();
  return InfoOf(current_, normalized_);
}

std::string Animator::CurrentStateName() const { return GetCurrentStateInfo().name; }

float Animator::CurrentNormalizedTime() const { return GetCurrentStateInfo().normalizedTime; }

bool Animator::IsInTransition() const {
  const_cast<Animator*>(this)->EnsureRuntime();
  // previous_ doubles as the flag for a running fade: an index while the old state still blends
  // out, -1 otherwise.
  return previous_ >= 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  if (!EnsureRuntime()) {
    Log::ErrorOnce(Owner() + ": has no controller, so it cannot play \"" + std::string(state) + "\"");
    return;
  }
  int s = active_->FindState(state);
  if (s < 0) {
    Log::ErrorOnce(Owner() + ": no state \"" + std::string(state) + "\"" + In());
    return;
  }
  // A hard cut: the exit hooks run while the old state is current, then any running fade is
  // dropped. The nodes keep their old pose until the next Step.
  Exit();
  previous_ = -1;
  Enter(s, normalizedTime);
}

// Conditions must all hold, and testing leaves triggers set; only Begin clears them. A transition
// with neither conditions nor an exit time holds at once.
bool Animator::Holds(const AnimatorTransition& t, float prevNormalized) const {
  for (auto& c : t.conditions) {
    const Value& v = values_[c.parameter];
    bool isInt = active_->parameters[c.parameter].type == AnimatorParameterType::Int;
    float num = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::True:
      case AnimatorConditionMode::Trigger: ok = v.b; break;
      case AnimatorConditionMode::False: ok = !v.b; break;
      case AnimatorConditionMode::Greater: ok = num > c.threshold; break;
      case AnimatorConditionMode::Less: ok = num < c.threshold; break;
      // Equality works on whole numbers: a threshold of 1.9999 counts as 2.
      case AnimatorConditionMode::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
      case AnimatorConditionMode::NotEquals: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!ok) return false;
  }
  if (!t.hasExitTime) return true;
  const AnimatorState& s = active_->states[current_];
  if (s.loop && t.exitTime < 1) {
    // On a loop the exit point comes round every cycle: fire when this step crossed it.
    return std::floor(normalized_ - t.exitTime) > std::floor(prevNormalized - t.exitTime);
  }
  // Stays true once passed, so a condition met later can still fire the transition. On a loop, an
  // exit time of 2 means after two full rounds.
  return normalized_ >= t.exitTime;
}

void Animator::Begin(const AnimatorTransition& t) {
  // Only the triggers of the transition taken are used up; others stay set until a transition
  // takes them or they are reset.
  for (auto& c : t.conditions)
    if (c.mode == AnimatorConditionMode::Trigger) values_[c.parameter].b = false;
  Exit();
  if (t.duration > 0) {
    // The state left goes on as previous_, and Step keeps advancing its time during the fade.
    previous_ = current_;
    prevNormalized_ = normalized_;
    blendTime_ = 0;
    blendDuration_ = t.duration;
    // Records where the nodes stand for everything the new clip animates, so properties the old
    // clip does not drive still have a start to fade from. This precedes Enter, whose hooks may
    // change the nodes.
    blendFrom_.clear();
    if (auto& clip = active_->states[t.destination].clip)
      for (auto& track : clip->tracks)
        if (Node* n = binder_.Resolve(track.path))
          blendFrom_[{n, static_cast<int>(track.property)}] = ClipBinder::Read(n, track.property);
  } else {
    // The state left gets its last pose, so a clip that ran to its end shows its end.
    if (previous_ < 0 && IsActiveAndEnabled()) {
      // The last pose applied came from the step before, perhaps at 0.97 of the clip. This has to
      // run before Enter overwrites current_ and normalized_.
      scratchA_.clear();
      Sample(current_, normalized_, scratchA_);
      for (auto& [key, v] : scratchA_) ClipBinder::Apply(key.first, static_cast<TrackProperty>(key.second), v);
    }
    previous_ = -1;
  }
  Enter(t.destination, t.offset);
}

void Animator::Step(float dt) {
  if (!EnsureRuntime() || current_ < 0) return;
  // Held through the transition and the hooks, so `states` and the transition picked below stay
  // valid even if a hook assigns another controller.
  ++depth_;
  const auto& states = active_->states;
  float prev = normalized_;
  // Time counts in state lengths and is not wrapped: 0.1 s at state speed 2 and length 0.5 adds
  // 0.4, and 2.25 is a quarter into the third round. The length must not be 0.
  normalized_ += dt * speed * states[current_].speed / states[current_].length;
  if (previous_ >= 0) {
    prevNormalized_ += dt * speed * states[previous_].speed / states[previous_].length;
    // The fade runs on plain dt, so `speed` changes the clips but not how long the fade takes.
    blendTime_ += dt;
    if (blendTime_ >= blendDuration_) previous_ = -1;
  }
  // No transition is tested during a fade; a trigger set meanwhile waits for its end. The step
  // that ends a fade already tests again.
  if (previous_ < 0) {
    const AnimatorTransition* fire = nullptr;
    // Any-state transitions go before the state's own, and in each list the first that holds wins.
    for (auto& t : active_->anyStateTransitions) {
      // Without this, a condition that stays true would restart the current state at every step.
      if (t.destination == current_ && !t.canTransitionToSelf) continue;
      if (Holds(t, prev)) {
        fire = &t;
        break;
      }
    }
    if (!fire)
      for (auto& t : states[current_].transitions)
        if (Holds(t, prev)) {
          fire = &t;
          break;
        }
    if (fire) Begin(*fire);
  }
  if (current_ >= 0) {
    // Read after a possible Begin, so a state entered in this step also gets its first update in
    // it.
    AnimatorStateInfo info = InfoOf(current_, normalized_);
    for (auto& b : behaviours_[current_]) b->OnStateUpdate(*this, info);
  }
  --depth_;
  // A hook may have switched the animator off; its pose then stays as it was.
  if (IsActiveAndEnabled()) ApplyPose();
}

// ------------------------------------------------------------------ pose

void Animator::Sample(int state, float normalized, PoseValues& out) {
  const AnimatorState& s = active_->states[state];
  // A state without a clip adds nothing, and the nodes stay as they are.
  if (!s.clip) return;
  // Whether time wraps is the state's choice, not the clip's: at 1.25 in a 2 s clip, 2.5 s wraps
  // to 0.5 s when the state loops and stops at 2 s when it does not.
  float t = ClipLocalTime(normalized * s.clip->length, s.clip->length, s.loop);
  binder_.Sample(*s.clip, t, out);
}

void Animator::ApplyPose() {
  if (!active_ || current_ < 0) return;
  scratchA_.clear();
  Sample(current_, normalized_, scratchA_);
  if (previous_ < 0) {
    for (auto& [key, v] : scratchA_) ClipBinder::Apply(key.first, static_cast<TrackProperty>(key.second), v);
    return;
  }
  scratchB_.clear();
  Sample(previous_, prevNormalized_, scratchB_);
  // Begin sets previous_ only for a duration above 0, so this never divides by zero. A fade 0.1 s
  // into 0.25 s gives 0.4.
  float w = Mathf::Clamp01(blendTime_ / blendDuration_);
  for (auto& [key, to] : scratchA_) {
    auto prop = static_cast<TrackProperty>(key.second);
    // The start is the old clip's value, else the one recorded by Begin, else the target itself,
    // which means no fade.
    Vector3 from = to;
    if (const Vector3* b = scratchB_.Find(key)) from = *b;
    else if (auto f = blendFrom_.find(key); f != blendFrom_.end()) from = f->second;
    Vector3 v;
    if (prop == TrackProperty::Active) {
      v = to;  // a switch does not fade: the state entered decides at once
    } else if (prop == TrackProperty::LocalRotation) {
      // Blends the rotation as a whole, whereas keys within a clip blend angle by angle.
      v = Quaternion::Slerp(Quaternion::Euler(from), Quaternion::Euler(to), w).EulerAngles();
    } else {
      v = Vector3::Lerp(from, to, w);
    }
    ClipBinder::Apply(key.first, prop, v);
  }
  // Properties that only the old clip drives follow it at full strength until the fade ends, and
  // then keep their last value.
  for (auto& [key, v] : scratchB_)
    if (!scratchA_.Has(key)) ClipBinder::Apply(key.first, static_cast<TrackProperty>(key.second), v);
}

// ------------------------------------------------------------------ lifecycle

void Animator::OnEnable() {
  // The default state is entered here, hooks included, before the first step can come.
  EnsureRuntime();
  AnimationSystem::Get().Register(this, this);
}

void Animator::OnDisable() {
  if (auto* s = AnimationSystem::Find()) s->Unregister(this);
  // Only marks the reset: the next EnsureRuntime rebuilds, bringing parameters back to their
  // defaults and entering the default state anew. Until then the old state remains.
  if (!keepStateOnDisable) resetPending_ = true;
}

namespace {
void CheckClipPaths(const Node* node, const AnimationClip& clip, const std::string& what, ValidationReport& r) {
  // An empty path is the node itself and needs no lookup.
  for (auto& t : clip.tracks)
    if (!t.path.empty() && !node->Find(t.path))
      r.Fault(node, what + " clip \"" + clip.clipName + "\" animates \"" + t.path + "\", which is not below this node");
}
}  // namespace

// Looks at the controller's data directly and builds no runtime, so validating runs no hooks.
void Animator::Validate(ValidationReport& report) const {
  if (!controller) {
    report.Fault(GetNode(), "Animator has no controller");
    return;
  }
  for (auto& s : controller->states)
    if (s.clip) CheckClipPaths(GetNode(), *s.clip, "Animator state \"" + s.name + "\":", report);
}

HF_REGISTER_COMPONENT(Animator)

}  // namespace hf
