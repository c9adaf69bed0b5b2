#pragma once
// The physics world of one engine, on Bullet: it owns the simulation, keeps it in
// step with the scene and hands out contacts.
//
// Each fixed step (Engine's FixedStep hook, after the components' FixedUpdate):
//   1. colliders and bodies added, removed or changed since the last step are
//      brought in; plain colliders and kinematic bodies take their node's pose;
//      simulated bodies whose node was moved from code are teleported;
//   2. queued forces are applied;
//   3. the simulation advances by the fixed step;
//   4. simulated bodies write their pose back to their nodes;
//   5. contacts are gathered, then handed out: OnCollisionEnter for solid
//      contacts that involve a simulated body, OnTriggerEnter when a collider
//      overlaps a trigger; both nodes' components are told (and a body's node when
//      its collider sits on a child). A pair is told once, then again only after
//      it has come apart. Pairs of plain solid colliders never touch.
//
// The world also installs the engine's pointer picker: pointer events go to the
// node of the nearest collider under the main camera's ray (triggers included).

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace hf {

class Collider;
class Rigidbody;

class PhysicsWorld final : public EngineService {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The current engine's world, added on first use.
  static PhysicsWorld& Get();
  /// The current engine's world, or null when nothing has used physics yet.
  static PhysicsWorld* Find();

  Vector3 Gravity() const;
  void SetGravity(Vector3 g);
  /// Whether a still simulated body may be put to rest (on by default). Off keeps
  /// every body awake, as an engine whose bodies never sleep; turning it off wakes them.
  bool SleepingAllowed() const;
  void SetSleepingAllowed(bool allowed);

  /// Nearest hit; see Physics::Raycast.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, QueryTriggers triggers);
  /// Brings every collider and body to its node's current pose (queries do this themselves).
  void SyncTransforms();

  // --- registration, from the components' OnEnable / OnDisable
  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* b);
  void Remove(Rigidbody* b);

  // --- body state, for Rigidbody
  Vector3 BodyVelocity(const Rigidbody& b) const;
  void SetBodyVelocity(Rigidbody& b, Vector3 v);
  Vector3 BodyAngularVelocity(const Rigidbody& b) const;
  void SetBodyAngularVelocity(Rigidbody& b, Vector3 w);
  bool BodySleeping(const Rigidbody& b) const;
  void WakeBody(Rigidbody& b);

  void FixedStep(float dt) override;
  /// Builds the new scene's shapes and bodies in the frame that loads it, so that
  /// its first frame of play does not (a hull's faces take a while to find).
  void OnSceneActivated(Scene& scene) override;
  int ServiceOrder() const override { return -100; }

  struct Impl;  // Bullet's side (WorldImpl.h), private to the physics area

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace hf
