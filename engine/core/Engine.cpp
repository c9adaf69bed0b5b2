/*
 * Runs the game frame by frame and owns the lifecycle of nodes and components. Step advances time,
 * then takes input, fixed steps, updates, routines, services and rendering in a set order;
 * destruction and scene changes wait until the end of the frame, when no component is on the call
 * stack. Enabling goes through EnableComponent, which compares a component's flags with its node's
 * state and fills the per-hook live lists and the start queue. Callbacks may destroy or create
 * components at many points, so loops over them work on copies and check life tokens or flags
 * before each call.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace hf {

namespace {
Engine* g_current = nullptr;

// Declared ahead of its definition, which needs ComponentAccess.
bool ComesBefore(const Component* a, const Component* b);
}  // namespace

// Component's private state is reached through this small friend-free accessor set.
struct ComponentAccess {
  static int ExecOrder(const Component* c) { return c->execOrder_; }
  static uint64_t Order(const Component* c) { return c->order_; }
};

Engine::Engine(std::unique_ptr<Clock> clock, uint64_t seed)
    : clock_(clock ? std::move(clock) : std::make_unique<SimulatedClock>()), random_(seed) {
  // Engines nest: the newest is current and hands back to the one before it when destroyed, so
  // they must be destroyed in reverse order of creation.
  previous_ = g_current;
  g_current = this;
  active_ = std::make_unique<Scene>("Untitled", -1);
  // Both scenes are live from the start, so components attached before the first ActivateScene
  // wake at once.
  active_->live_ = true;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  persistent_->live_ = true;
}

Engine::~Engine() {
  // Tear down scenes with their callbacks while the services still exist.
  if (active_) DestroySceneNodes(*active_);
  if (persistent_) DestroySceneNodes(*persistent_);
  // A scene still waiting here was never activated, so it is dropped without going through the
  // lifecycle callbacks.
  pendingActivation_.reset();
  services_.clear();
  // Restored last, so that callbacks and service destructors above still find this engine as the
  // current one.
  g_current = previous_;
}

// Requires an engine to exist; code that may run without one uses TryCurrent.
Engine& Engine::Current() {
  assert(g_current && "no engine has been created");
  return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

void Engine::AddServiceImpl(std::unique_ptr<EngineService> s) {
  services_.push_back(std::move(s));
  // The stable sort keeps services of equal order in the sequence they were added.
  std::stable_sort(services_.begin(), services_.end(),
                   [](auto& a, auto& b) { return a->ServiceOrder() < b->ServiceOrder(); });
}

// ------------------------------------------------------------------ scenes

std::unique_ptr<Scene> Engine::NewScene(std::string name, int buildIndex) {
  return std::make_unique<Scene>(std::move(name), buildIndex);
}

void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  // Mid-frame the old scene's components may still be on the call stack; swap at the end.
  if (midFrame_) {
    ActivateSceneAtEndOfFrame(std::move(scene));
    return;
  }
  // The new scene takes its place before the old one is torn down, so a root created by an
  // OnDestroy callback lands in the new scene.
  std::unique_ptr<Scene> old = std::move(active_);
  active_ = std::move(scene);
  if (old) DestroySceneNodes(*old);
  // Destruction queued for the old scene's nodes has nothing left to do.
  active_->live_ = true;
  std::vector<Component*> all;
  // Inactive subtrees are left out; their components wake when their node is first activated.
  for (auto& r : active_->roots_) CollectSubtree(r.get(), all, true);
  Awaken(all);
  // By now the scene's active components have had Awake and OnEnable, but their Start is still
  // queued.
  for (EngineService* s : ServicesSnapshot()) s->OnSceneActivated(*active_);
}

// Only one scene can wait: a second request before the swap replaces the first.
void Engine::ActivateSceneAtEndOfFrame(std::unique_ptr<Scene> scene) { pendingActivation_ = std::move(scene); }

void Engine::DontDestroyOnLoad(Node* node) {
  if (!node) return;
  // The whole tree moves, even when a child is passed, because scenes own root nodes only.
  Node* root = node->Root();
  if (root->scene_ == persistent_.get()) return;
  Scene* from = root->scene_;
  if (!from) return;
  for (auto it = from->roots_.begin(); it != from->roots_.end(); ++it)
    if (it->get() == root) {
      // Ownership is taken out before the erase, which would otherwise destroy the node.
      auto owned = std::move(*it);
      from->roots_.erase(it);
      owned->SetSceneRecursive(persistent_.get());
      persistent_->roots_.push_back(std::move(owned));
      break;
    }
  // A node kept from a scene that was still loading becomes live now.
  if (!from->live_) {
    std::vector<Component*> list;
    CollectSubtree(root, list, true);
    Awaken(list);
  }
}

Node* Engine::CreateNode(std::string name, Node* parent) {
  if (parent) return parent->CreateChild(std::move(name));
  return active_->CreateRoot(std::move(name));
}

Node* Engine::FindNode(std::string_view name) const {
  if (Node* n = active_->FindByName(name)) return n;
  return persistent_->FindByName(name);
}

Node* Engine::FindPath(std::string_view path) const {
  if (Node* n = active_->Find(path)) return n;
  return persistent_->Find(path);
}

std::vector<Node*> Engine::FindNodesWithTag(std::string_view tag) const {
  std::vector<Node*> out;
  std::function<void(Node*)> walk = [&](Node* n) {
    // An inactive node hides its whole subtree from the search, whatever the tags below it.
    if (!n->ActiveInHierarchy()) return;
    if (n->Tag() == tag) out.push_back(n);
    for (int i = 0; i < n->ChildCount(); ++i) walk(n->GetChild(i));
  };
  for (Scene* s : {active_.get(), persistent_.get()})
    for (auto& r : s->roots_) walk(r.get());
  return out;
}

// ------------------------------------------------------------------ lifecycle

void Engine::SortByOrder(std::vector<Component*>& v) { std::stable_sort(v.begin(), v.end(), ComesBefore); }

// Lists a node's components before those of its children; with `activeOnly` it stops at an
// inactive node.
void Engine::CollectSubtree(Node* n, std::vector<Component*>& out, bool activeOnly) {
  if (activeOnly && !n->activeInHierarchy_) return;
  for (auto& c : n->components_) out.push_back(c.get());
  for (auto& ch : n->children_) CollectSubtree(ch.get(), out, activeOnly);
}

namespace {
bool NodeIsLive(const Node* n) {
  return n && n->ActiveInHierarchy() && n->GetScene() && n->GetScene()->IsLive() && !n->IsDestroyRequested();
}
}  // namespace

// Brings one component's state in line with its node: Awake on first activity,
// OnEnable/OnDisable when its effective enabled state changes.
void Engine::EnableComponent(Component* c) {
  // A component awaiting destruction is not woken, but one that is still enabled passes so that it
  // can be disabled.
  if (c->IsDestroyRequested() && !c->enableCalled_) return;
  if (!c->awoken_ && NodeIsLive(c->node_)) {
    c->awoken_ = true;
    c->Awake();
  }
  // Worked out after Awake, since Awake may disable the component, deactivate its node or request
  // destruction.
  bool should = c->awoken_ && c->enabled_ && NodeIsLive(c->node_) && !c->IsDestroyRequested();
  if (should && !c->enableCalled_) {
    // Set before OnEnable so that a nested call from inside the callback does not enable it a
    // second time.
    c->enableCalled_ = true;
    // A component joins the live lists once and stays in them while disabled; ForEachLiveComponent
    // skips it by its flags, and DestroyNow takes it out.
    if (!c->inLive_) {
      c->inLive_ = true;
      c->hooks_ = c->classId_->HooksOf(typeid(*c));
      // Inserting at the upper bound keeps each list sorted without sorting it again.
      auto add = [c](std::vector<Component*>& list) {
        list.insert(std::upper_bound(list.begin(), list.end(), c, ComesBefore), c);
      };
      if (c->hooks_ & ComponentClassId::kFixedUpdate) add(liveFixed_);
      if (c->hooks_ & ComponentClassId::kUpdate) add(liveUpdate_);
      if (c->hooks_ & ComponentClassId::kLateUpdate) add(liveLate_);
    }
    c->OnEnable();
    // OnEnable may have disabled the component again, hence the renewed look at enableCalled_.
    if (!c->started_ && !c->startQueued_ && c->enableCalled_) {
      c->startQueued_ = true;
      startQueue_.push_back(c);
    }
  } else if (!should && c->enableCalled_) {
    DisableComponent(c);
  }
}

void Engine::DisableComponent(Component* c) {
  if (!c->enableCalled_) return;
  // Cleared first, so that disabling again from inside OnDisable returns at once. Routines stop
  // here, while delayed calls last until the component is destroyed.
  c->enableCalled_ = false;
  c->OnDisable();
  routines_.StopAll(c);
}

// Each component gets Awake and OnEnable together before the next one's turn, so during Awake a
// later one in the order may not be awake yet.
void Engine::Awaken(std::vector<Component*>& list) {
  SortByOrder(list);
  // Hold liveness tokens: a callback may destroy a later component of the list.
  std::vector<std::weak_ptr<Object::Life>> lives;
  lives.reserve(list.size());
  for (auto* c : list) lives.push_back(c->LifeToken());
  for (size_t i = 0; i < list.size(); ++i)
    if (!lives[i].expired()) EnableComponent(list[i]);
}

void Engine::OnComponentAttached(Component* c) {
  if (NodeIsLive(c->node_)) EnableComponent(c);
}

void Engine::OnComponentEnabledChanged(Component* c) { EnableComponent(c); }

void Engine::OnNodeActivityChanged(Node* n, bool wasActive) {
  if (!n->scene_ || !n->scene_->live_) return;
  std::vector<Component*> list;
  // Inactive nodes are collected too: on deactivation the subtree is already marked inactive, and
  // its enabled components must still be reached. EnableComponent leaves alone those whose state
  // has not changed.
  CollectSubtree(n, list, false);
  if (n->activeInHierarchy_) {
    Awaken(list);
  } else {
    std::vector<std::weak_ptr<Object::Life>> lives;
    for (auto* c : list) lives.push_back(c->LifeToken());
    for (size_t i = 0; i < list.size(); ++i)
      if (!lives[i].expired()) EnableComponent(list[i]);
  }
}

void Engine::RunPendingStarts() {
  // Start may create or enable more components; they form the next batch and start within the same
  // call.
  while (!startQueue_.empty()) {
    std::vector<Component*> batch;
    batch.swap(startQueue_);
    SortByOrder(batch);
    std::vector<std::weak_ptr<Object::Life>> lives;
    for (auto* c : batch) lives.push_back(c->LifeToken());
    for (size_t i = 0; i < batch.size(); ++i) {
      if (lives[i].expired()) continue;
      Component* c = batch[i];
      c->startQueued_ = false;
      if (c->started_ || !c->enableCalled_) continue;  // re-queued when next enabled
      c->started_ = true;
      c->Start();
    }
  }
}

template <class F>
void Engine::ForEachLiveComponent(const std::vector<Component*>& list, F&& f) {
  // A callback may create components, which inserts into the live list and would upset a loop over
  // it. Newcomers wait for the next pass, and one disabled earlier in this pass is skipped.
  std::vector<Component*> snapshot = list;
  for (Component* c : snapshot) {
    // Nothing is freed during these phases (destruction waits for the end of the frame),
    // so the snapshot's pointers stay valid; the flags say whether to call.
    if (c->enableCalled_ && c->started_) f(c);
  }
}

// ------------------------------------------------------------------ destruction

void Engine::Destroy(Object* object, float delay) {
  if (!object) return;
  // Delays run on scaled time: at time 10 a delay of 2 falls due at 12, and a time scale of 0
  // holds it back. Queuing an object twice is harmless, because the expired token drops the second
  // entry.
  destroyQueue_.push_back({object->LifeToken(), object, time_.time + std::max(0.0f, delay)});
  // With a positive delay the object stays in normal use until it falls due, so it is not marked
  // yet.
  if (delay <= 0) object->destroyRequested_ = true;
}

// `all` ignores the due times. After eight rounds whatever is still queued waits for the next
// call.
void Engine::ProcessDestroyQueue(bool all) {
  // Destroying may queue more (OnDestroy destroying others); loop until settled.
  for (int guard = 0; guard < 8; ++guard) {
    std::vector<PendingDestroy> due, later;
    for (auto& d : destroyQueue_) {
      if (d.life.expired()) continue;
      if (all || d.due <= time_.time + 1e-9) due.push_back(d);
      else later.push_back(d);
    }
    // Written back before callbacks run, so that what they queue is added to it and seen by the
    // next round.
    destroyQueue_ = std::move(later);
    if (due.empty()) return;
    for (auto& d : due)
      if (!d.life.expired()) DestroyNow(d.object);
  }
}

void Engine::DestroyNow(Object* o) {
  o->destroyRequested_ = true;
  Node::NoteStructureChange();
  // The live lists, start queue and routines refer to components by plain pointer, so this must
  // run before the component is freed.
  auto forget = [this](Component* c) {
    routines_.StopAll(c);
    routines_.CancelAllInvokes(c);
    if (c->inLive_) {
      auto drop = [c](std::vector<Component*>& list) { list.erase(std::remove(list.begin(), list.end(), c), list.end()); };
      if (c->hooks_ & ComponentClassId::kFixedUpdate) drop(liveFixed_);
      if (c->hooks_ & ComponentClassId::kUpdate) drop(liveUpdate_);
      if (c->hooks_ & ComponentClassId::kLateUpdate) drop(liveLate_);
      c->inLive_ = false;
    }
    startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), c), startQueue_.end());
  };
  if (auto* c = dynamic_cast<Component*>(o)) {
    DisableComponent(c);
    // OnDestroy is owed only to components that had Awake.
    if (c->awoken_) c->OnDestroy();
    forget(c);
    Node* n = c->node_;
    auto& comps = n->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
      if (it->get() == c) {
        // Erasing frees the component; `c` must not be used after this.
        comps.erase(it);
        break;
      }
    return;
  }
  auto* node = dynamic_cast<Node*>(o);
  if (!node) return;
  std::vector<Component*> list;
  std::function<void(Node*)> mark = [&](Node* n) {
    n->destroyRequested_ = true;
    for (auto& c : n->components_) list.push_back(c.get());
    for (auto& ch : n->children_) mark(ch.get());
  };
  // The whole subtree is marked before the first callback, so nothing in it can be enabled again
  // meanwhile.
  mark(node);
  std::vector<std::weak_ptr<Object::Life>> lives;
  for (auto* c : list) lives.push_back(c->LifeToken());
  // Three passes, so that the subtree's OnDisable calls come before its first OnDestroy, and
  // components stay registered until those are over. Tokens are checked anew because a callback
  // may free a later component.
  for (size_t i = 0; i < list.size(); ++i)
    if (!lives[i].expired()) DisableComponent(list[i]);
  for (size_t i = 0; i < list.size(); ++i)
    if (!lives[i].expired() && list[i]->awoken_) list[i]->OnDestroy();
  for (size_t i = 0; i < list.size(); ++i)
    if (!lives[i].expired()) forget(list[i]);
  std::weak_ptr<Object::Life> nodeLife = node->LifeToken();
  if (nodeLife.expired()) return;
  // Detaching hands over ownership, and the reset then frees the node with its subtree.
  std::unique_ptr<Node> owned = node->DetachFromParent();
  owned.reset();
}

void Engine::DestroySceneNodes(Scene& s) {
  while (!s.roots_.empty()) {
    // The last root is looked up afresh each turn, since callbacks may add or remove roots.
    Node* r = s.roots_.back().get();
    DestroyNow(r);
    // DestroyNow detaches the root; guard against a callback that re-added it.
    if (!s.roots_.empty() && s.roots_.back().get() == r) s.roots_.pop_back();
  }
}

// ------------------------------------------------------------------ copies

Node* Engine::Instantiate(const Node* original, Node* parent, bool worldPositionStays) {
  // Copies in two passes: first the tree with bare components, then their fields. No lifecycle
  // callback runs until the copy is complete and in its scene.
  if (!original) return nullptr;
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  auto& reg = ComponentRegistry::Instance();
  std::function<std::unique_ptr<Node>(const Node*)> copy = [&](const Node* src) {
    auto n = std::unique_ptr<Node>(new Node(nullptr, src->name_));
    map.map[src] = n.get();
    n->tag_ = src->tag_;
    n->layer_ = src->layer_;
    n->activeSelf_ = src->activeSelf_;
    n->localPosition_ = src->localPosition_;
    n->localRotation_ = src->localRotation_;
    n->localScale_ = src->localScale_;
    for (auto& c : src->components_) {
      if (c->IsDestroyRequested()) continue;
      const ComponentType* t = reg.Of(*c);
      if (!t) {
        const Component& original = *c;
        Log::ErrorOnce("copy of \"" + src->Path() + "\": component type " + ComponentTypeNameOf(typeid(original)) +
                       " is not registered, so the copy goes without it");
        continue;
      }
      auto nc = t->create();
      // Set directly, since SetEnabled could start lifecycle work on a half-built tree.
      nc->enabled_ = c->enabled_;
      map.map[c.get()] = nc.get();
      pairs.emplace_back(c.get(), nc.get());
      nc->node_ = n.get();
      nc->execOrder_ = nc->ExecutionOrder();
      nc->classId_ = &nc->ClassId();
      // Fresh numbers follow the copying sequence, parents before children, and settle ties in
      // execution order.
      nc->order_ = NextCreationOrder();
      n->components_.push_back(std::move(nc));
    }
    for (auto& ch : src->children_) {
      auto cc = copy(ch.get());
      cc->parent_ = n.get();
      n->children_.push_back(std::move(cc));
    }
    return n;
  };
  std::unique_ptr<Node> root = copy(original);
  // Only now does the map hold the complete tree, including nodes copied after the component that
  // may refer to them.
  for (auto& [src, dst] : pairs) ComponentRegistry::CopyFields(*reg.Of(*src), *dst, *src, map);

  Node* raw = root.get();
  Scene* scene = parent ? parent->scene_ : active_.get();
  raw->SetSceneRecursive(scene);
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(root));
  } else {
    scene->roots_.push_back(std::move(root));
  }
  if (worldPositionStays) {
    // Needs the parent link made above. World position and rotation are kept; scale stays the
    // copied local one.
    raw->SetPosition(original->Position());
    raw->SetRotation(original->Rotation());
  }
  raw->RefreshActiveInHierarchy();
  if (scene->live_ && raw->activeInHierarchy_) {
    std::vector<Component*> list;
    CollectSubtree(raw, list, true);
    Awaken(list);
  }
  return raw;
}

// ------------------------------------------------------------------ frame

void Engine::DispatchPointer() {
  auto send = [](Node* n, void (Component::*fn)()) {
    std::vector<Component*> comps;
    for (auto& c : n->components_) comps.push_back(c.get());
    std::vector<std::weak_ptr<Object::Life>> lives;
    for (auto* c : comps) lives.push_back(c->LifeToken());
    for (size_t i = 0; i < comps.size(); ++i)
      if (!lives[i].expired() && comps[i]->enableCalled_) (comps[i]->*fn)();
  };
  if (input_.PointerDown()) {
    // A press that began over the interface is not the room's: no collider hears of it.
    Node* hit = picker_ && !input_.PressOverUi() ? picker_->PickNode(input_.PointerPosition()) : nullptr;
    // The pressed node is remembered, so drags and the release go to it wherever the pointer
    // moves. A press on the interface or on nothing clears it, and the rest of that gesture
    // reaches no node.
    pointerNode_.Reset(hit);
    if (hit) send(hit, &Component::OnPointerDown);
  } else if (input_.Pointer()) {
    if (Node* n = pointerNode_.Get()) send(n, &Component::OnPointerDrag);
  }
  // Tested apart from the press, so a press and release within one frame deliver both calls.
  if (input_.PointerUp()) {
    if (Node* n = pointerNode_.Get()) send(n, &Component::OnPointerUp);
    pointerNode_.Reset();
  }
}

void Engine::Step() {
  double raw = clock_->NextFrameDelta();
  float unscaled = static_cast<float>(std::max(0.0, raw));
  // Clamped first, then scaled: with a maximum of 0.1 and a time scale of 0.5, a frame of 0.5 s
  // gives a deltaTime of 0.05, while unscaled time advances by the full 0.5.
  float clamped = std::min(unscaled, time_.maximumDeltaTime);
  time_.frameCount++;
  time_.unscaledDeltaTime = unscaled;
  time_.unscaledTime += unscaled;
  time_.deltaTime = clamped * time_.timeScale;
  time_.time += time_.deltaTime;

  midFrame_ = true;
  // 1. input; the interface's layout is the last frame's, as drawn under the finger
  input_.BeginFrame();
  if (input_.PointerDown()) input_.SetPressOverUi(IsPointerOverUi());
  for (EngineService* s : ServicesSnapshot()) s->BeginFrame();
  RunPendingStarts();

  // 2. fixed steps
  fixedAccumulator_ += time_.deltaTime;
  const double fixed = time_.fixedDeltaTime;
  // The remainder carries over: with steps of 0.02, a deltaTime of 0.05 runs two and leaves 0.01.
  // The small tolerance keeps rounding from putting off a step that is due.
  while (fixedAccumulator_ >= fixed - 1e-7) {
    fixedAccumulator_ -= fixed;
    time_.fixedTime += fixed;
    time_.inFixedStep = true;
    ForEachLiveComponent(liveFixed_, [](Component* c) { c->FixedUpdate(); });
    for (EngineService* s : ServicesSnapshot()) s->FixedStep(static_cast<float>(fixed));
    time_.inFixedStep = false;
  }

  // 3. pointer on colliders
  DispatchPointer();

  // 4. per-frame step
  RunPendingStarts();
  // Starts ran once more just before, so components created by fixed steps or pointer callbacks
  // have had Start before their first Update.
  ForEachLiveComponent(liveUpdate_, [](Component* c) { c->Update(); });

  // 5. routines, delayed calls, tweens
  routines_.Tick(time_.frameCount, time_.time, time_.unscaledTime);
  for (EngineService* s : ServicesSnapshot()) s->AfterUpdate(time_.deltaTime, time_.unscaledDeltaTime);

  // 6. late step
  ForEachLiveComponent(liveLate_, [](Component* c) { c->LateUpdate(); });
  for (EngineService* s : ServicesSnapshot()) s->LateStep(time_.deltaTime, time_.unscaledDeltaTime);

  // 7. render
  for (EngineService* s : ServicesSnapshot()) s->Render();

  // 8. end of frame
  routines_.TickEndOfFrame();
  // Must be cleared before the swap below, or ActivateScene would only queue the scene again.
  midFrame_ = false;
  ProcessDestroyQueue(false);
  if (pendingActivation_) ActivateScene(std::move(pendingActivation_));
  for (EngineService* s : ServicesSnapshot()) s->EndOfFrame();
  if (onFrameEnd) onFrameEnd();
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void Engine::RunSeconds(double seconds) {
  // Counts unscaled time, so a paused game still finishes; the last frame may overshoot the end.
  double end = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < end) Step();
}

namespace {
bool ComesBefore(const Component* a, const Component* b) {
  int ea = ComponentAccess::ExecOrder(a), eb = ComponentAccess::ExecOrder(b);
  if (ea != eb) return ea < eb;
  // Creation numbers break ties, so components of equal execution order run oldest first.
  return ComponentAccess::Order(a) < ComponentAccess::Order(b);
}
}  // namespace

}  // namespace hf
