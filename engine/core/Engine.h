#pragma once
// The engine: scenes, the frame loop, time, input, random, routines and the
// services (physics, UI, audio, rendering...) that plug into the frame.
//
// One frame, on the main thread:
//   1. input is sampled;
//   2. fixed steps (0.02 s of scaled time each, as many as are due): every
//      component's FixedUpdate, then each service's FixedStep (the physics world
//      and its contact callbacks);
//   3. pointer events on colliders (down / drag / up), through the PointerPicker
//      (none for a press that began over the interface);
//   4. Start for components not yet started, then Update, by execution order then creation order;
//   5. routines and delayed calls that are due; services' AfterUpdate (tweens advance here);
//   6. LateUpdate, then services' LateStep (camera brain, animation);
//   7. render (services' Render);
//   8. end of frame: end-of-frame routines, deferred destruction, scene activation.
//
// Lifecycle: Awake and OnEnable run when a node first becomes active in a live
// scene (components on inactive nodes wait); on scene activation they run for all
// components sorted by execution order. Start runs before a component's first
// Update. OnDisable runs on deactivation and before OnDestroy. Destruction is
// deferred to the end of the frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace hf {

/// A subsystem that takes part in the frame. All hooks are optional.
class EngineService {
 public:
  virtual ~EngineService() = default;
  /// Step 1, after input is sampled.
  virtual void BeginFrame() {}
  /// Step 2, once per fixed step after the components' FixedUpdate.
  virtual void FixedStep(float dt) {}
  /// Step 5, after routines; `dt` scaled, `unscaledDt` real.
  virtual void AfterUpdate(float dt, float unscaledDt) {}
  /// Step 6, after the components' LateUpdate.
  virtual void LateStep(float dt, float unscaledDt) {}
  /// Step 7.
  virtual void Render() {}
  /// Step 8, after deferred destruction.
  virtual void EndOfFrame() {}
  /// A scene became the active one (its components have been created and enabled).
  virtual void OnSceneActivated(Scene& scene) {}
  /// Order among services within each hook; lower first.
  virtual int ServiceOrder() const { return 0; }
};

/// Finds the node whose collider is nearest under a screen point (physics provides it).
class PointerPicker {
 public:
  virtual ~PointerPicker() = default;
  virtual Node* PickNode(Vector2 screenPosition) = 0;
};

/// Decides whether the pointer is over a UI element (the UI provides it).
class UiHitTester {
 public:
  virtual ~UiHitTester() = default;
  virtual bool IsPointerOverUi(Vector2 screenPosition) = 0;
};

class Engine {
 public:
  /// Makes this engine the current one. A null clock means the simulated 1/60 s clock.
  explicit Engine(std::unique_ptr<Clock> clock = nullptr, uint64_t seed = 5489u);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  // --- scenes
  /// The scene new nodes go into; an empty "Untitled" scene until one is activated.
  Scene& ActiveScene() { return *active_; }
  /// Nodes kept across scene changes.
  Scene& PersistentScene() { return *persistent_; }
  /// A scene that is not live: fill it, then hand it to ActivateScene.
  std::unique_ptr<Scene> NewScene(std::string name, int buildIndex);
  /// Replaces the active scene: the old scene's nodes are disabled and destroyed, then the
  /// new scene's components are created and enabled in execution order. At once outside a
  /// frame; called during a frame, it happens at that frame's end.
  void ActivateScene(std::unique_ptr<Scene> scene);
  /// Activates `scene` at the end of this frame.
  void ActivateSceneAtEndOfFrame(std::unique_ptr<Scene> scene);
  /// Moves a node's root into the persistent scene.
  void DontDestroyOnLoad(Node* node);

  /// New node: a root of the active scene, or a child of `parent`.
  Node* CreateNode(std::string name, Node* parent = nullptr);
  /// First active node with this name, in the active scene then the persistent one.
  Node* FindNode(std::string_view name) const;
  /// Path from a root ("Canvas/Btn"), in the active scene then the persistent one.
  Node* FindPath(std::string_view path) const;
  std::vector<Node*> FindNodesWithTag(std::string_view tag) const;
  template <class T>
  T* FindComponent() const {
    for (Scene* s : {active_.get(), persistent_.get()})
      for (auto& r : s->roots_)
        if (T* t = r->GetComponentInChildren<T>()) return t;
    return nullptr;
  }

  /// Destroys a node (with its subtree) or a component at the end of the frame, or after `delay` s.
  void Destroy(Object* object, float delay = 0);
  /// Copies a template subtree with its components and field values under `parent`
  /// (null: a root of the active scene). References into the subtree point into the copy.
  /// With `worldPositionStays` the copy keeps the template's world pose, otherwise its local one.
  Node* Instantiate(const Node* original, Node* parent = nullptr, bool worldPositionStays = false);

  // --- frame
  /// Runs one frame with the clock's next delta.
  void Step();
  void RunFrames(int frames);
  /// Steps until this much unscaled time has passed.
  void RunSeconds(double seconds);
  /// Called at the end of every frame (the runner's trace and scripts hook here).
  std::function<void()> onFrameEnd;

  TimeState& GetTime() { return time_; }
  InputState& GetInput() { return input_; }
  RandomSource& GetRandom() { return random_; }
  RoutineScheduler& Routines() { return routines_; }

  // --- services
  template <class T>
  T* AddService(std::unique_ptr<T> s) {
    T* raw = s.get();
    serviceIndex_[std::type_index(typeid(T))] = raw;
    AddServiceImpl(std::move(s));
    return raw;
  }
  template <class T>
  T* GetService() const {
    auto it = serviceIndex_.find(std::type_index(typeid(T)));
    return it == serviceIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  void SetPointerPicker(PointerPicker* p) { picker_ = p; }
  PointerPicker* GetPointerPicker() const { return picker_; }
  void SetUiHitTester(UiHitTester* u) { uiHit_ = u; }
  /// True when the pointer is over a UI element (false when there is no UI).
  bool IsPointerOverUi() const { return uiHit_ && uiHit_->IsPointerOverUi(input_.PointerPosition()); }

  /// Screen size in pixels (the window or --size).
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  void SetScreenSize(int w, int h) {
    screenWidth_ = w;
    screenHeight_ = h;
  }

  // --- lifecycle plumbing used by Node and Component
  void OnComponentAttached(Component* c);
  void OnNodeActivityChanged(Node* n, bool wasActive);
  void OnComponentEnabledChanged(Component* c);
  uint64_t NextCreationOrder() { return ++creationCounter_; }

 private:
  void AddServiceImpl(std::unique_ptr<EngineService> s);
  // Hooks walk a copy: a service may be added from inside another's hook.
  std::vector<EngineService*> ServicesSnapshot() const {
    std::vector<EngineService*> v;
    v.reserve(services_.size());
    for (auto& s : services_) v.push_back(s.get());
    return v;
  }
  void Awaken(std::vector<Component*>& list);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void CollectSubtree(Node* n, std::vector<Component*>& out, bool activeOnly);
  void RunPendingStarts();
  void DispatchPointer();
  void ProcessDestroyQueue(bool all);
  void DestroyNow(Object* o);
  void DestroySceneNodes(Scene& s);
  void SortByOrder(std::vector<Component*>& v);
  template <class F>
  void ForEachLiveComponent(const std::vector<Component*>& list, F&& f);

  std::unique_ptr<Clock> clock_;
  TimeState time_;
  InputState input_;
  RandomSource random_;
  RoutineScheduler routines_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> pendingActivation_;
  std::vector<std::unique_ptr<EngineService>> services_;
  std::unordered_map<std::type_index, EngineService*> serviceIndex_;
  PointerPicker* picker_ = nullptr;
  UiHitTester* uiHit_ = nullptr;
  int screenWidth_ = 1080, screenHeight_ = 1920;
  double fixedAccumulator_ = 0;
  bool midFrame_ = false;  // between input and the end-of-frame phase
  uint64_t creationCounter_ = 0;
  Ptr<Node> pointerNode_;  // node that got the last pointer down

  // The enabled components that override each per-frame hook, kept sorted by (execution
  // order, creation order). Most components override none, and a frame would otherwise
  // visit every one of them three times.
  std::vector<Component*> liveFixed_, liveUpdate_, liveLate_;
  std::vector<Component*> startQueue_;
  struct PendingDestroy {
    std::weak_ptr<Object::Life> life;
    Object* object;
    double due;  // unscaled? no: scaled time, as delays are game time
  };
  std::vector<PendingDestroy> destroyQueue_;
  Engine* previous_ = nullptr;
};

/// Shorthands for the current engine.
inline void Destroy(Object* o, float delay = 0) { Engine::Current().Destroy(o, delay); }
inline Node* Instantiate(const Node* original, Node* parent = nullptr, bool worldPositionStays = false) {
  return Engine::Current().Instantiate(original, parent, worldPositionStays);
}
inline void DontDestroyOnLoad(Node* n) { Engine::Current().DontDestroyOnLoad(n); }

}  // namespace hf
