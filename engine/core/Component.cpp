/*
 * Holds the parts of Component that lean on the engine: class ids for lookups, enabling, routines
 * and delayed calls. Routines and calls are handed to the current engine's routine runner with
 * this component as their owner, and the Send functions pass events on only between OnEnable and
 * OnDisable.
 */
#include "engine/core/Component.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace hf {

const ComponentClassId& ComponentClassId::Root() {
  static const ComponentClassId root = [] {
    ComponentClassId r;
    r.chain_.push_back(0);
    return r;
  }();
  return root;
}

ComponentClassId ComponentClassId::Derive(const ComponentClassId& base, unsigned hooks, const std::type_info* type) {
  // Ids are handed out during static initialisation and first lookups, which may
  // come from any thread that builds a scene.
  static std::atomic<int> next{1};
  // The chain is the base's plus one new id, so a class's depth is its index there. If A has id 1
  // and B derives from A with id 2, B's chain is 0, 1, 2, and B.IsA(A) only compares entry 1.
  ComponentClassId id;
  id.chain_ = base.chain_;
  id.chain_.push_back(next.fetch_add(1));
  id.hooks_ = hooks;
  id.type_ = type;
  return id;
}

Component::~Component() = default;

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  // Stored even when no engine exists; EnableComponent reads the flag whenever the component is
  // next brought in line with its node.
  enabled_ = e;
  if (Engine* eng = Engine::TryCurrent()) eng->OnComponentEnabledChanged(this);
}

// Unlike enabled_, this also reflects the node's activity. It is already true inside OnEnable and
// already false inside OnDisable.
bool Component::IsActiveAndEnabled() const { return enableCalled_; }

RoutineHandle Component::StartRoutine(Routine r, std::string name) {
  // A component that is not running cannot own a routine (it would never be stopped).
  if (!node_ || !node_->ActiveInHierarchy() || !node_->GetScene() || !node_->GetScene()->IsLive()) return {};
  return Engine::Current().Routines().Start(this, std::move(r), std::move(name));
}

void Component::StopRoutine(const RoutineHandle& h) { Engine::Current().Routines().Stop(h); }
void Component::StopRoutine(std::string_view name) { Engine::Current().Routines().Stop(this, name); }
void Component::StopAllRoutines() { Engine::Current().Routines().StopAll(this); }
bool Component::IsRoutineRunning(std::string_view name) const {
  return Engine::Current().Routines().IsRunning(this, name);
}

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
  auto& e = Engine::Current();
  // The due time is absolute and scaled: a delay of 2 asked for at time 5 falls due at 7, and a
  // time scale of 0 holds it back.
  e.Routines().Invoke(this, std::move(name), e.GetTime().time + delay, std::move(fn));
}
void Component::CancelInvoke(std::string_view name) { Engine::Current().Routines().CancelInvoke(this, name); }
void Component::CancelInvoke() { Engine::Current().Routines().CancelAllInvokes(this); }
bool Component::IsInvoking(std::string_view name) const {
  return Engine::Current().Routines().IsInvoking(this, name);
}

void Component::SendCollisionEnter(const Collision& c) {
  if (enableCalled_) OnCollisionEnter(c);
}
void Component::SendTriggerEnter(Collider* other) {
  if (enableCalled_) OnTriggerEnter(other);
}
void Component::SendParticleSystemStopped() {
  if (enableCalled_) OnParticleSystemStopped();
}

}  // namespace hf
