#pragma once
// Scene node: name, tag, layer, active flag, transform, ordered children and
// components. Nodes are owned by their parent (roots by their Scene); use
// Engine::Destroy to remove one, never delete.
//
// Sections: identity · activity · hierarchy · transform · components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentClass.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace hf {

class Component;
class Scene;
class Engine;

class Node final : public Object {
 public:
  ~Node() override;

  // --- identity
  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  /// Physics layer 0..31.
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  Scene* GetScene() const { return scene_; }
  /// Slash path from the scene root, e.g. "/Canvas/Btn/NextBtn".
  std::string Path() const;

  // --- activity
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Runs enable/disable (and creation on first activation) on the subtree's components.
  void SetActive(bool active);
  /// Changes whenever any node anywhere changes parent, sibling order or activity, or
  /// gains or loses a node or component: caches of what a tree holds compare it.
  static uint64_t StructureVersion();
  static void NoteStructureChange();

  // --- hierarchy
  Node* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  /// Child by index, or null when out of range.
  Node* GetChild(int index) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  /// Moves the node under `parent` (null: root of its scene). With `worldPositionStays`
  /// the world pose is kept, otherwise the local values are.
  void SetParent(Node* parent, bool worldPositionStays = true);
  /// Finds a descendant by slash path of child names ("Btn/NextBtn"); null if absent.
  Node* Find(std::string_view path) const;
  /// First descendant (depth first, self excluded) with this name.
  Node* FindDeep(std::string_view name) const;
  bool IsChildOf(const Node* ancestor) const;
  Node* Root();
  /// Creates a new child (active) at the local origin.
  Node* CreateChild(std::string name);

  // --- transform (local)
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    LocalPoseChanged();
  }
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { SetLocalRotationRaw(q.Normalized()); }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotationRaw(Quaternion::Euler(e)); }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    LocalPoseChanged();
  }

  // --- transform (world)
  Vector3 Position() const;
  void SetPosition(Vector3 p);
  Quaternion Rotation() const;
  void SetRotation(Quaternion q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  /// World scale, ignoring any shear from rotated non-uniform parents.
  Vector3 LossyScale() const;
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  /// Turns the node so that its forward axis points along `f` (world up kept as up).
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f, Vector3::Up())); }
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up()) {
    SetRotation(Quaternion::LookRotation(worldPoint - Position(), up));
  }
  Matrix4 LocalMatrix() const { return Matrix4::TRS(localPosition_, localRotation_, localScale_); }
  Matrix4 LocalToWorldMatrix() const;
  Matrix4 WorldToLocalMatrix() const;
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  /// Changes whenever this node's world pose may have changed (it or an ancestor
  /// moved or was re-parented); an equal value means an unchanged pose.
  uint64_t PoseVersion() const;
  /// Changes whenever the local pose (or the parent) changes; cheaper than PoseVersion
  /// where only the pose relative to an ancestor matters.
  uint64_t LocalPoseVersion() const { return localVersion_; }
  Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Rotation().Inverse() * d; }
  /// Rotates by `eulerDeg` about the local axes (`local`) or the world axes.
  void Rotate(Vector3 eulerDeg, bool local = true);
  void Translate(Vector3 d, bool local = true);

  // --- components
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  /// Adds a component; if the node is active in a live scene it is created and enabled at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !IsGoing(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !IsGoing(c.get())) out.push_back(t);
    return out;
  }
  /// Self first, then descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// Self first, then ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;
  Node(Scene* scene, std::string name);

  Component* Attach(std::unique_ptr<Component> c);
  static bool IsGoing(const Component* c);
  static bool IsA(const Component* c, const ComponentClassId& id);
  // Classes with a lookup id of their own are matched by id; anything else (a class
  // without HF_COMPONENT, an interface) by dynamic_cast.
  template <class T>
  static T* As(Component* c) {
    if constexpr (kHasOwnClassId<T>) return IsA(c, T::StaticClassId()) ? static_cast<T*>(c) : nullptr;
    else return dynamic_cast<T*>(c);
  }
  void RefreshActiveInHierarchy();
  void SetLocalRotationRaw(Quaternion q) {
    if (q == localRotation_) return;
    localRotation_ = q;
    LocalPoseChanged();
  }
  void LocalPoseChanged() {
    ++localVersion_;
    MarkPoseDirty();
  }
  // World poses are kept until the node or an ancestor changes. A dirty node's
  // descendants are all dirty too, so marking stops at the first dirty one.
  void MarkPoseDirty();
  void UpdatePose() const;
  void SetSceneRecursive(Scene* s);
  std::unique_ptr<Node> DetachFromParent();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !IsGoing(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when placed under an active parent in a scene
  Scene* scene_ = nullptr;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  mutable bool poseDirty_ = true;
  mutable bool inverseValid_ = false;
  mutable uint64_t poseVersion_ = 0;
  uint64_t localVersion_ = 0;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_;
  mutable Matrix4 worldMatrix_;
  mutable Matrix4 worldInverse_;
};

}  // namespace hf

// Node's templates look into components; both headers are always wanted together.
#include "engine/core/Component.h"
