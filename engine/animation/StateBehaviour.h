#pragma once
// State behaviours: small objects named on an animator state in the animator file
// ("behaviours": ["StatusController"]) and created by name, one per animator and state.
//
//   class StatusController : public hf::StateBehaviour {
//     void OnStateExit(hf::Animator& a, const hf::AnimatorStateInfo&) override { a.SetInteger("Status", 1); }
//   };
//   HF_REGISTER_STATE_BEHAVIOUR(StatusController)   // in the .cpp
//
// Hooks run inside the animator's step: enter when the state becomes current (also the
// default state when the animator starts), update once per step while it is current,
// exit when a transition leaves it (at the start of the transition).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hf {

class Animator;
struct AnimatorStateInfo;

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {}
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {}
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {}
};

class StateBehaviourRegistry {
 public:
  using Factory = std::function<std::unique_ptr<StateBehaviour>()>;
  /// Registers a behaviour type under `name`; a second registration of a name is refused.
  static bool Register(std::string name, Factory factory);
  static bool Has(std::string_view name);
  /// A new behaviour, or null when the name is unknown.
  static std::unique_ptr<StateBehaviour> Create(std::string_view name);
};

}  // namespace hf

#define HF_REGISTER_STATE_BEHAVIOUR(Type)                                                      \
  namespace {                                                                                  \
  [[maybe_unused]] const bool hfStateBehaviour_##Type =                                        \
      ::hf::StateBehaviourRegistry::Register(#Type, [] { return std::make_unique<Type>(); }); \
  }
