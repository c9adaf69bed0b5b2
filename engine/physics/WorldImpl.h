#pragma once
// PhysicsWorld's side in Bullet: the simulation and what it keeps for each
// collider and body. Its work is kept by concept beside it:
//   PhysicsWorld.cpp  the world's settings, registration, body state, the step
//   Sync.cpp          bringing the scene in (placement, poses) and writing poses back
//   Bodies.cpp        a body's settings, rebuilds, forces
//   Shapes.cpp        shapes and their cache
//   Contacts.cpp      contact pairing and dispatch
//   WorldRaycast.cpp  ray queries
// Private to the physics area.

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/Handles.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shapes.h"

namespace hf {

class PhysicsPicker final : public PointerPicker {
 public:
  Node* PickNode(Vector2 screen) override {
    RaycastHit hit;
    return Physics::RaycastFromScreen(screen, hit) ? hit.node : nullptr;
  }
};

struct PhysicsWorld::Impl {
  explicit Impl(Engine& e);
  ~Impl();

  Engine& engine;
  btDefaultCollisionConfiguration config;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  Contacts contacts;  // before the dispatcher, which tells it of manifolds till it goes
  ContactDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  Vector3 gravity{0, -9.81f, 0};
  float fixedDt = 0.02f;
  bool sleepingAllowed = true;
  bool anyAsleepBefore = false;  // some body was asleep at the start of the last step
  // Every body slept through the last step and no trigger stands in the world: no
  // contact can have changed.
  bool allStill = false;
  int triggerObjects = 0;  // colliders placed as triggers of their own

  std::vector<std::unique_ptr<ColliderHandle>> colliders;
  std::vector<std::unique_ptr<BodyHandle>> bodies;
  ShapeCache shapes;
  std::vector<std::pair<int, BodyHandle*>> writeOrder;
  uint64_t writeOrderStructure = 0;
  bool writeOrderDirty = true;  // bodies came or went
  // Which body each collider moves with changes only with the hierarchy or registrations.
  uint64_t placementStructure = 0;
  bool placementDirty = true;
  std::vector<std::pair<btVector3, btVector3>> wakeAreas;
  PhysicsPicker picker;

  // --- Sync.cpp: the scene into the simulation and back
  /// `step`: the length of the step that follows, or 0 for a query; before a step
  /// each body's queued forces are applied and how it goes into the step is noted.
  void Sync(float step = 0);
  // A body's structure, settings and pose; `memo*`: the last parent pose read.
  void SyncBody(BodyHandle& b, const Node*& memoParent, uint64_t& memoPose);
  void WriteBack();
  static BodyHandle* OwnerOf(const Collider* c);
  void NoteWakeArea(const btCollisionObject& o);
  bool WakeAreas();  // whether any place was noted
  void RemoveObject(ColliderHandle& h);
  void AddObject(ColliderHandle& h);
  void Detach(ColliderHandle& h);

  // --- Bodies.cpp
  void ApplySettings(BodyHandle& b);
  // Looked at for every body at every step.
  bool SettingsChanged(const BodyHandle& b) const {
    const Rigidbody& rb = *b.rb;
    float mass = rb.mass > 0 ? rb.mass : 1.0f;
    return b.kinematic != rb.isKinematic || b.gravity != rb.useGravity || b.mass != mass || b.drag != rb.drag ||
           b.angularDrag != rb.angularDrag || b.rollingFriction != rb.rollingFriction ||
           !(b.appliedGravity == gravity) || b.detection != rb.collisionDetection;
  }
  void ApplyDetection(BodyHandle& b);
  void ApplySleeping(BodyHandle& b) const;
  void RebuildBody(BodyHandle& b);
  void ApplyForces(BodyHandle& b, float dt);
  void NoteBeforeStep(BodyHandle& b);

  // The body's frame: its node pose moved to the centre of mass.
  static btTransform BodyFrame(const BodyHandle& b) {
    Node* n = b.node;
    Quaternion r = n->Rotation();
    return Bt(n->Position() + r * b.com, r);
  }

  static btTransform ChildTransform(const BodyHandle& b, const ColliderHandle& h) {
    Vector3 p;
    Quaternion r;
    ShapePose(h, p, r);
    Node* n = b.node;
    Quaternion inv = n->Rotation().Inverse();
    return Bt(inv * (p - n->Position()) - b.com, inv * r);
  }

  static uint64_t ParentPose(const Node* n) { return n->Parent() ? n->Parent()->PoseVersion() : 0; }
  static void NoteWritten(BodyHandle& b) {
    const Node* n = b.node;
    b.writtenLocal = n->LocalPoseVersion();
    b.writtenParent = ParentPose(n);
    b.writtenValid = true;
  }
};

}  // namespace hf
