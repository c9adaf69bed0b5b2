#pragma once
// Component: behaviour attached to a node. The engine owns the lifecycle order
// (see Engine.h); subclasses override the protected hooks and never need to
// call the base hook for the engine to keep working.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ComponentClass.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace hf {

class Node;
class Collider;
struct Collision;
class ValidationReport;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node* GetNode() const { return node_; }
  /// The component type's registered name ("" when unregistered).
  virtual const char* TypeName() const { return ""; }
  /// Lower runs earlier within every phase of a frame; per type.
  virtual int ExecutionOrder() const { return 0; }
  /// The most derived class's lookup identity (its own with HF_COMPONENT, else its
  /// nearest declared base's).
  virtual const ComponentClassId& ClassId() const { return ComponentClassId::Root(); }
  static const ComponentClassId& StaticClassId() { return ComponentClassId::Root(); }
  using HfClassSelf = Component;
  /// Checks what this component needs of the scene (named children, tags, lists...).
  virtual void Validate(ValidationReport& report) const {}
  /// Scene fields; components declare theirs with HF_FIELDS.
  template <class L>
  static void DescribeMembers(L&) {}

  bool Enabled() const { return enabled_; }
  /// Enabling or disabling runs OnEnable/OnDisable when the node is active in a live scene.
  void SetEnabled(bool e);
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // --- timed routines owned by this component; they stop when it is disabled or destroyed
  RoutineHandle StartRoutine(Routine r, std::string name = {});
  void StopRoutine(const RoutineHandle& h);
  /// Stops every running routine started with this name.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;
  /// Calls `fn` after `delay` seconds of scaled time; `name` lets CancelInvoke find it.
  void Invoke(std::string name, float delay, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  /// `fn` made safe to call later (a button's click, a tween's completion, another
  /// thread's event): once this component is gone the call does nothing.
  template <class F>
  auto WhileAlive(F fn) const {
    return [life = LifeToken(), fn = std::move(fn)](auto&&... args) mutable {
      if (!life.expired()) fn(std::forward<decltype(args)>(args)...);
    };
  }
  /// A member function bound the same way: WhileAlive(&Menu::Close).
  template <class T, class... A>
  auto WhileAlive(void (T::*method)(A...)) {
    return WhileAlive([me = static_cast<T*>(this), method](A... args) { (me->*method)(std::forward<A>(args)...); });
  }

 protected:
  friend class Engine;
  friend class Node;
  friend struct ComponentAccess;
  // Lifecycle, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Pointer on this node's collider: down on the nearest hit, drag every frame while held,
  // up on release (wherever the pointer is by then).
  virtual void OnPointerDown() {}
  virtual void OnPointerDrag() {}
  virtual void OnPointerUp() {}
  // Contacts; `other` is the other node's collider.
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnTriggerEnter(Collider* other) {}
  /// A particle effect on this node has stopped and its last particle died.
  virtual void OnParticleSystemStopped() {}

 public:
  // Dispatch entry points for engine services (physics, particles); they check enable state.
  void SendCollisionEnter(const Collision& c);
  void SendTriggerEnter(Collider* other);
  void SendParticleSystemStopped();

 private:
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool inLive_ = false;
  unsigned hooks_ = 0;  // ComponentClassId::Hook bits, worked out as it goes live
  int execOrder_ = 0;   // ExecutionOrder(), read once when attached
  const ComponentClassId* classId_ = &ComponentClassId::Root();  // ClassId(), read once when attached
  uint64_t order_ = 0;  // creation order, for ties in execution order
};

}  // namespace hf

#include "engine/core/Node.h"

namespace hf {
inline bool Node::IsA(const Component* c, const ComponentClassId& id) { return c->classId_->IsA(id); }

template <class T>
T* Component::GetComponent() const {
  return node_ ? node_->GetComponent<T>() : nullptr;
}
}  // namespace hf
