#pragma once
// Colliders: box, sphere, capsule and mesh shapes on a node.
//
// A collider takes part in physics and ray casts while it is enabled and its node
// is active. Its shape is sized by the node's world scale (non-uniform scale
// stretches boxes and meshes; spheres take the largest axis, capsules the larger
// of their two cross axes for the radius). `center` is in the node's local space.
// The collider's layer is its node's layer (0..31), read at each query.
//
// A collider on a node with a Rigidbody, or below one, moves with that body; any
// other collider follows its node's pose at every fixed step and every query.
// Triggers report overlaps (OnTriggerEnter) and never push anything; a trigger
// below a Rigidbody still follows its own node rather than joining the body.
//
// Fields may be changed at run time; the world picks the change up at the next
// step or query.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Mesh.h"

namespace hf {

class Rigidbody;
class PhysicsWorld;
struct ColliderHandle;

enum class ColliderKind { Box = 0, Sphere = 1, Capsule = 2, Mesh = 3 };

class Collider : public Component {
  HF_COMPONENT(Collider, Component)
  HF_FIELDS(Collider, isTrigger, center)

 public:
  /// Reports overlaps instead of colliding.
  bool isTrigger = false;
  /// Shape centre in the node's local space (scaled with the node).
  Vector3 center;

  virtual ColliderKind Kind() const = 0;
  /// The body this collider moves with (on its node or an ancestor), or null.
  Rigidbody* AttachedRigidbody() const;
  /// The shape's centre in world space.
  Vector3 WorldCenter() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  ColliderHandle* handle_ = nullptr;  // owned by the world while registered
};

class BoxCollider final : public Collider {
  HF_COMPONENT(BoxCollider, Collider)
  HF_FIELDS(BoxCollider, size)

 public:
  /// Edge lengths in the node's local space.
  Vector3 size{1, 1, 1};
  ColliderKind Kind() const override { return ColliderKind::Box; }
  void Validate(ValidationReport& report) const override;
};

class SphereCollider final : public Collider {
  HF_COMPONENT(SphereCollider, Collider)
  HF_FIELDS(SphereCollider, radius)

 public:
  float radius = 0.5f;
  ColliderKind Kind() const override { return ColliderKind::Sphere; }
  void Validate(ValidationReport& report) const override;
};

class CapsuleCollider final : public Collider {
  HF_COMPONENT(CapsuleCollider, Collider)
  HF_FIELDS(CapsuleCollider, radius, height, direction)

 public:
  float radius = 0.5f;
  /// End to end, caps included; never less than two radii.
  float height = 2;
  /// Axis of the capsule: 0 X, 1 Y, 2 Z.
  int direction = 1;
  ColliderKind Kind() const override { return ColliderKind::Capsule; }
  void Validate(ValidationReport& report) const override;
};

/// A mesh shape. Standing alone (no Rigidbody) it collides and is ray cast by its
/// triangles, unless `convex` is set; on a Rigidbody it always uses the convex
/// hull of the mesh. Ray hits on a mesh collider carry the texture coordinate of
/// the triangle under the hit (for a hull, of the mesh triangle the ray crosses).
class MeshCollider final : public Collider {
  HF_COMPONENT(MeshCollider, Collider)
  HF_FIELDS(MeshCollider, mesh, convex)

 public:
  /// The shape; when null, the mesh of the node's MeshRenderer is used.
  std::shared_ptr<Mesh> mesh;
  /// Use the convex hull even without a Rigidbody.
  bool convex = false;
  ColliderKind Kind() const override { return ColliderKind::Mesh; }
  /// `mesh`, or the node's MeshRenderer mesh, or null.
  std::shared_ptr<Mesh> SharedMesh() const;
  void Validate(ValidationReport& report) const override;
};

}  // namespace hf
