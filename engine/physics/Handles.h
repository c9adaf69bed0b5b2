#pragma once
// What the world keeps for each registered collider and body: the Bullet objects
// made for it, where it is placed, and what they were last made from (so that a
// step does nothing for what has not changed). Private to the physics area.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes.h"

namespace hf {

struct BodyHandle;

// Fields read at every step come first, so that a step touches few cache lines.
struct ColliderHandle {
  Collider* collider = nullptr;
  Node* node = nullptr;  // the collider's, for good
  uint64_t id = 0;  // the collider's InstanceId(), kept here for the contact pass
  // Placement: a child of a body's compound, or an object of its own.
  BodyHandle* owner = nullptr;
  int childIndex = -1;
  bool placedAsTrigger = false;
  bool seenTrigger = false;  // isTrigger when the placement was last worked out
  bool keyValid = false;
  ShapeKey key;
  // What stood for the node's world scale when the key was last checked (see
  // ScaleWitness in Shapes.h); the same witness means the same scale.
  ScaleWitness scaleSeen;
  bool scaleSeenValid = false;
  // What the shape was last placed from; unchanged means nothing to do. A plain
  // collider follows its node's world pose; a body's member only its pose in the body
  // (the local poses from its node up to the body's).
  bool seenValid = false;
  uint64_t seenNodeVersion = 0, seenPath = 0;
  Vector3 seenCenter;
  // Shape, built for the node's world scale.
  std::shared_ptr<btCollisionShape> shape;  // may be shared with others of the same form
  std::unique_ptr<btCollisionObject> object;
  Vector3 shapeOffset;  // shape origin from `center`, scaled node-local (hull centring)
  size_t index = 0;  // in PhysicsWorld::Impl::colliders
  // A mesh collider's triangles (a hull keeps none).
  std::unique_ptr<btTriangleIndexVertexArray> triangleArray;
  std::vector<btScalar> vertices;  // scaled node-local positions
  std::vector<int> triangles;
  std::shared_ptr<Mesh> mesh;      // kept alive while the shape uses it
  bool isTriangles = false;
};

struct BodyHandle {
  Rigidbody* rb = nullptr;
  Node* node = nullptr;  // the body's, for good
  // Its shape, rebuilt when its colliders change (the body goes first).
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // a body without colliders
  std::unique_ptr<btRigidBody> body;
  ColliderHandle* single = nullptr;       // the one child, if it has one only
  uint64_t singleId = 0;                  // and its id, for the contact pass
  Vector3 com;                            // centre of mass from the node origin, node axes, world units
  bool comAtOrigin = true;                // com is (+0, +0, +0): the node sits at the body's frame
  bool dirty = true;
  bool empty = true;
  // Settings last applied to Bullet.
  bool kinematic = false, gravity = true;
  CollisionDetection detection = CollisionDetection::Discrete;
  float mass = -1, drag = -1, angularDrag = -1, rollingFriction = -1;
  Vector3 appliedGravity;
  // The node pose as last written (or seen), to notice moves made from code.
  Vector3 writtenPos;
  Quaternion writtenRot;
  // Its local pose and its parent's world pose then: the node has not moved while
  // both are unchanged (read without working out the node's own world pose).
  uint64_t writtenLocal = 0, writtenParent = 0;
  bool writtenValid = false;
  bool activeBefore = true;  // awake at the start of the last step
  Vector3 velocityBefore;  // at the start of the last step
  bool direct = false;                // the body uses its one member's shape itself
  btCollisionShape* shape = nullptr;  // the compound, a lone member's shape, or the placeholder
  std::vector<ColliderHandle*> members;   // colliders moving with the body
  std::vector<ColliderHandle*> children;  // compound child i -> collider
  size_t index = 0;
};

/// The collider a Bullet object stands for; on a body, its compound child `childIndex`
/// (the first when out of range). Null for a body without colliders.
inline ColliderHandle* Resolve(const btCollisionObject* obj, int childIndex) {
  if (!obj) return nullptr;
  if (obj->getUserIndex() == kUserCollider) return static_cast<ColliderHandle*>(obj->getUserPointer());
  if (obj->getUserIndex() == kUserBody) {
    auto* b = static_cast<BodyHandle*>(obj->getUserPointer());
    if (b->children.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= int(b->children.size())) childIndex = 0;
    return b->children[childIndex];
  }
  return nullptr;
}

/// The key's size fields still match the collider's (its kind never changes); false
/// for a mesh collider, whose mesh and form are looked at through KeyOf. Asked of
/// every collider at every step.
inline bool SameSize(const ColliderHandle& h) {
  const ShapeKey& k = h.key;
  const Collider* c = h.collider;
  switch (k.kind) {
    case ColliderKind::Box: {
      auto* b = static_cast<const BoxCollider*>(c);
      return b->size.x == k.p[0] && b->size.y == k.p[1] && b->size.z == k.p[2];
    }
    case ColliderKind::Sphere:
      return static_cast<const SphereCollider*>(c)->radius == k.p[0];
    case ColliderKind::Capsule: {
      auto* cc = static_cast<const CapsuleCollider*>(c);
      return cc->radius == k.p[0] && cc->height == k.p[1] && float(cc->direction) == k.p[2];
    }
    case ColliderKind::Mesh:
      return false;
  }
  return false;
}

/// World pose of a collider's shape origin.
inline void ShapePose(const ColliderHandle& h, Vector3& pos, Quaternion& rot) {
  Node* n = h.node;
  rot = n->Rotation();
  Vector3 s = n->LossyScale();
  pos = n->Position() + rot * (Vector3::Scale(h.collider->center, s) + h.shapeOffset);
}

}  // namespace hf
