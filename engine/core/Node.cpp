/*
 * Keeps the scene tree consistent: who owns each node, which nodes are effectively active, and
 * where each one sits in the world. Changes to the tree bump a process-wide counter, and changes
 * in effective activity are reported to the current engine, if there is one. World poses are
 * computed lazily: setters mark a subtree dirty, and the first read updates the ancestors before
 * the node. Because const getters may write those cached poses, threads sharing a tree need their
 * own synchronisation.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace hf {

namespace {
// Shared by all nodes in all scenes. Relaxed access is enough to compare versions but does not
// make other threads' tree changes visible in order.
std::atomic<uint64_t> structureVersion{1};
}  // namespace

uint64_t Node::StructureVersion() { return structureVersion.load(std::memory_order_relaxed); }
void Node::NoteStructureChange() { structureVersion.fetch_add(1, std::memory_order_relaxed); }

Node::Node(Scene* scene, std::string name) : name_(std::move(name)), scene_(scene) { NoteStructureChange(); }

Node::~Node() {
  // Children and components go with the node; the engine has already run their callbacks.
  children_.clear();
  // Clearing by hand fixes the order. Left to the compiler, members are destroyed in reverse order
  // of declaration, and this node's components would go before its children.
  components_.clear();
}

void Node::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("node \"" + Path() + "\": layer " + std::to_string(layer) + " is outside 0..31");
    // A bad layer is pulled to the nearest valid one rather than rejected: 40 becomes 31.
    layer = std::clamp(layer, 0, 31);
  }
  layer_ = layer;
}

std::string Node::Path() const {
  std::string p;
  for (const Node* n = this; n; n = n->parent_) p = "/" + n->name_ + p;
  return p;
}

bool Node::IsGoing(const Component* c) { return c->IsDestroyRequested(); }

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  NoteStructureChange();
  // Only a change in effective activity is reported. Under an inactive parent, activeSelf_ changes
  // but the engine hears nothing.
  bool was = activeInHierarchy_;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  if (was != activeInHierarchy_)
    if (Engine* e = Engine::TryCurrent()) e->OnNodeActivityChanged(this, was);
}

void Node::RefreshActiveInHierarchy() {
  // Reads the parent's result, so a node must be refreshed before its children.
  activeInHierarchy_ = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
  for (auto& c : children_) c->RefreshActiveInHierarchy();
}

Node* Node::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[index].get();
}

int Node::SiblingIndex() const {
  // A node with neither parent nor scene searches its own children, does not find itself and gets
  // 0.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int cur = SiblingIndex();
  // The index is the final position, since the node is removed before it is inserted: moving A to
  // 2 in A B C D gives B C A D. Too large an index means last.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (cur == index) return;
  NoteStructureChange();
  // Ownership is taken out first; erasing the slot while it still held the node would destroy it.
  auto self = std::move(list[cur]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(self));
}

// Passes ownership to the caller, and dropping the result destroys the whole subtree. scene_ is
// left alone so that SetParent can still compare it with the target.
std::unique_ptr<Node> Node::DetachFromParent() {
  NoteStructureChange();
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == this) {
      auto self = std::move(*it);
      list.erase(it);
      parent_ = nullptr;
      return self;
    }
  return nullptr;
}

void Node::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneRecursive(s);
}

bool Node::IsChildOf(const Node* ancestor) const {
  // The walk starts at the node itself, so it counts as its own child and SetParent also refuses
  // to put a node under itself.
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Node* Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("node \"" + Path() + "\": cannot move it under its own descendant \"" + parent->Path() + "\"");
    return;
  }
  // The world pose must be read before detaching, which clears the parent it is derived from.
  Vector3 wp = Position();
  Quaternion wr = Rotation();
  Vector3 ws = LossyScale();
  bool was = activeInHierarchy_;
  std::unique_ptr<Node> self = DetachFromParent();
  if (!self) return;
  // From here the pose hangs on the new parent.
  MarkPoseDirty();
  Scene* target = parent ? parent->scene_ : scene_;
  if (parent) {
    parent->children_.push_back(std::move(self));
    parent_ = parent;
  } else {
    target->roots_.push_back(std::move(self));
  }
  if (target != scene_) SetSceneRecursive(target);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
    // Undoes the new parent's scale per axis: world scale 2 under a parent of 4 becomes 0.5. Where
    // the parent's scale is almost zero, the world value is kept to avoid the division.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  // Needed even if the local values are unchanged, because the setters skip equal values and the
  // new parent alone alters the pose.
  LocalPoseChanged();
  RefreshActiveInHierarchy();
  if (was != activeInHierarchy_)
    if (Engine* e = Engine::TryCurrent()) e->OnNodeActivityChanged(this, was);
}

Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  size_t start = 0;
  // Allowing start to equal the length handles a trailing slash, which yields one last empty part.
  // Empty parts are skipped, so an empty path returns this node and a leading slash does not
  // restart at the root.
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!part.empty() && part != ".") {
      const Node* next = nullptr;
      if (part == "..") {
        next = cur->parent_;
      } else {
        for (auto& c : cur->children_)
          if (c->name_ == part) {
            next = c.get();
            break;
          }
      }
      cur = next;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view name) const {
  for (auto& c : children_) {
    if (c->name_ == name) return c.get();
    // A child's whole subtree is searched before its next sibling, so a deeper match can come
    // ahead of a shallower one.
    if (Node* n = c->FindDeep(name)) return n;
  }
  return nullptr;
}

Node* Node::CreateChild(std::string name) {
  auto n = std::unique_ptr<Node>(new Node(scene_, std::move(name)));
  Node* raw = n.get();
  raw->parent_ = this;
  // The new node's own flag is true, so its effective activity is simply the parent's.
  raw->activeInHierarchy_ = activeInHierarchy_;
  children_.push_back(std::move(n));
  return raw;
}

void Node::MarkPoseDirty() {
  // Repeated moves between two reads therefore walk the subtree only once.
  if (poseDirty_) return;
  poseDirty_ = true;
  for (auto& c : children_) c->MarkPoseDirty();
}

void Node::UpdatePose() const {
  if (!poseDirty_) return;
  if (parent_) {
    // Recurses up to the nearest clean ancestor, then computes downwards, so a node never becomes
    // clean under a dirty parent.
    parent_->UpdatePose();
    worldMatrix_ = parent_->worldMatrix_ * LocalMatrix();
    worldPosition_ = parent_->worldMatrix_.MultiplyPoint(localPosition_);
    // Normalising at each level stops rounding errors from building up along deep chains.
    worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
    worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
  } else {
    worldMatrix_ = LocalMatrix();
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  // The inverse is only marked stale here; WorldToLocalMatrix computes it when asked.
  inverseValid_ = false;
  ++poseVersion_;
  poseDirty_ = false;
}

uint64_t Node::PoseVersion() const {
  // The version advances only on recomputation, so a pending change must be applied before the
  // number is read.
  UpdatePose();
  return poseVersion_;
}

Matrix4 Node::LocalToWorldMatrix() const {
  UpdatePose();
  return worldMatrix_;
}

Matrix4 Node::WorldToLocalMatrix() const {
  UpdatePose();
  if (!inverseValid_) {
    worldInverse_ = worldMatrix_.Inverse();
    inverseValid_ = true;
  }
  return worldInverse_;
}

Vector3 Node::TransformPoint(Vector3 p) const {
  UpdatePose();
  return worldMatrix_.MultiplyPoint(p);
}

Vector3 Node::InverseTransformPoint(Vector3 p) const {
  // Called only to bring worldInverse_ up to date; the returned copy is not used.
  WorldToLocalMatrix();
  return worldInverse_.MultiplyPoint(p);
}

Vector3 Node::Position() const {
  UpdatePose();
  return worldPosition_;
}

void Node::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Node::Rotation() const {
  UpdatePose();
  return worldRotation_;
}

void Node::SetRotation(Quaternion q) {
  // World rotation is parent times local, so the local one is the parent's inverse times q.
  SetLocalRotationRaw(parent_ ? (parent_->Rotation().Inverse() * q).Normalized() : q.Normalized());
}

Vector3 Node::LossyScale() const {
  // Scale alone is cheap to work out; a stale node is not brought up to date for it.
  if (!poseDirty_) return worldScale_;
  return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Node::Rotate(Vector3 eulerDeg, bool local) {
  Quaternion r = Quaternion::Euler(eulerDeg);
  // Multiplying on the right turns about the node's own axes, on the left about the world's.
  if (local) SetLocalRotationRaw((localRotation_ * r).Normalized());
  else SetRotation(r * Rotation());
}

void Node::Translate(Vector3 d, bool local) {
  // Only rotation is applied to d, so the node's scale does not change the distance moved.
  if (local) SetPosition(Position() + TransformDirection(d));
  else SetPosition(Position() + d);
}

Component* Node::AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

Component* Node::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  NoteStructureChange();
  raw->node_ = this;
  raw->execOrder_ = raw->ExecutionOrder();
  raw->classId_ = &raw->ClassId();
  Engine* e = Engine::TryCurrent();
  raw->order_ = e ? e->NextCreationOrder() : 0;
  components_.push_back(std::move(c));
  // Comes last so that the engine sees a component that already has its node, order and class id
  // and is in the node's list.
  if (e) e->OnComponentAttached(raw);
  return raw;
}

}  // namespace hf
