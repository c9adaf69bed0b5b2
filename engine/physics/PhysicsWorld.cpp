#include "engine/physics/PhysicsWorld.h"

#include <utility>

#include "engine/physics/WorldImpl.h"

namespace hf {

PhysicsWorld::Impl::Impl(Engine& e)
    : engine(e), dispatcher(&config, contacts), world(&dispatcher, &broadphase, &solver, &config) {
  world.setGravity(ToBt(gravity));
  // A sphere against a box is a closest point on the box: Bullet's own sphere-box
  // test, where its default would run the general convex (GJK) test. Poured beans
  // are spheres on box walls, and that test was most of a pour's step.
  boxSphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  // Most of a room is still: plain colliders, and bodies at rest. Bullet would
  // refresh every object's bounds each step; only moving ones need it, and Sync
  // refreshes the bounds of whatever it moves itself.
  world.setForceUpdateAllAabbs(false);
  // A body still for half a second is put to sleep (Bullet waits two): what the
  // game drops or pushes comes to rest within a second, and resting bodies cost
  // the solver nothing.
  gDeactivationTime = 0.5f;
  // How fast a body must be still to count is set per body (ApplySleeping), and
  // so are swept tests (ApplyDetection). The rest is chosen for a room of props
  // from a centimetre bean to a metre-wide box, stepped 50 times a second:
  // - broadphase: the dynamic bounds tree. A room holds a few hundred objects,
  //   most of them still, and the tree needs no world bounds given in advance
  //   (an axis sweep does, and slows down as many objects move).
  btContactSolverInfo& info = world.getSolverInfo();
  // - ten solver iterations: a stack of three or four plates or boxes comes to
  //   rest flat; with fewer it sinks into itself and jitters, and each iteration
  //   more costs every awake contact for no visible gain.
  info.m_numIterations = 10;
  // - split impulse: overlap is pushed apart without adding to the velocities,
  //   so a bean or a plate that sank into a surface in one step settles on it
  //   instead of being shot off it. Beyond 4 cm of overlap (a body dropped into
  //   another from code) the push does go into the velocity, which frees it.
  info.m_splitImpulse = 1;
  info.m_splitImpulsePenetrationThreshold = -0.04f;
}

PhysicsWorld::Impl::~Impl() {
  // Bodies and objects leave the world before their shapes go.
  for (auto& b : bodies)
    if (b->body) world.removeRigidBody(b->body.get());
  for (auto& c : colliders)
    if (c->object) world.removeCollisionObject(c->object.get());
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
  if (!engine.GetPointerPicker()) engine.SetPointerPicker(&impl_->picker);
}

PhysicsWorld::~PhysicsWorld() {
  if (impl_->engine.GetPointerPicker() == &impl_->picker) impl_->engine.SetPointerPicker(nullptr);
  for (auto& c : impl_->colliders) c->collider->handle_ = nullptr;
  for (auto& b : impl_->bodies) b->rb->handle_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
  Engine& e = Engine::Current();
  if (auto* w = e.GetService<PhysicsWorld>()) return *w;
  return *e.AddService(std::make_unique<PhysicsWorld>(e));
}

PhysicsWorld* PhysicsWorld::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->GetService<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::Gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(Vector3 g) {
  impl_->gravity = g;
  impl_->world.setGravity(ToBt(g));
  for (auto& b : impl_->bodies)
    if (b->body && !b->rb->isKinematic) b->body->activate(true);
}

bool PhysicsWorld::SleepingAllowed() const { return impl_->sleepingAllowed; }
void PhysicsWorld::SetSleepingAllowed(bool allowed) {
  if (impl_->sleepingAllowed == allowed) return;
  impl_->sleepingAllowed = allowed;
  for (auto& b : impl_->bodies) {
    if (!b->body) continue;
    impl_->ApplySleeping(*b);
    if (!allowed && !b->rb->isKinematic) b->body->activate(true);
  }
}

void PhysicsWorld::Add(Collider* c) {
  if (c->handle_) return;
  auto h = std::make_unique<ColliderHandle>();
  h->collider = c;
  h->node = c->GetNode();
  h->id = c->InstanceId();
  h->index = impl_->colliders.size();
  impl_->placementDirty = true;
  c->handle_ = h.get();
  impl_->colliders.push_back(std::move(h));
}

void PhysicsWorld::Remove(Collider* c) {
  ColliderHandle* h = c->handle_;
  if (!h) return;
  impl_->placementDirty = true;
  impl_->Detach(*h);
  impl_->shapes.Retire(*h);
  impl_->contacts.DropPairsOf(c);
  size_t i = h->index;
  auto& list = impl_->colliders;
  std::swap(list[i], list.back());
  list[i]->index = i;
  list.pop_back();
  c->handle_ = nullptr;
}

void PhysicsWorld::Add(Rigidbody* b) {
  if (b->handle_) return;
  auto h = std::make_unique<BodyHandle>();
  h->rb = b;
  h->node = b->GetNode();
  h->index = impl_->bodies.size();
  impl_->placementDirty = true;
  impl_->writeOrderDirty = true;
  b->handle_ = h.get();
  impl_->bodies.push_back(std::move(h));
}

void PhysicsWorld::Remove(Rigidbody* b) {
  BodyHandle* h = b->handle_;
  if (!h) return;
  impl_->placementDirty = true;
  impl_->writeOrderDirty = true;
  if (h->body) {
    b->velocity_ = FromBt(h->body->getLinearVelocity());
    b->angularVelocity_ = FromBt(h->body->getAngularVelocity());
    impl_->NoteWakeArea(*h->body);
    impl_->world.removeRigidBody(h->body.get());
    impl_->contacts.ObjectsChanged();
  }
  for (ColliderHandle* m : h->members) {
    m->seenValid = false;
    m->owner = nullptr;
    m->childIndex = -1;
    m->keyValid = false;
  }
  impl_->shapes.Retire(std::move(h->compound));
  size_t i = h->index;
  auto& list = impl_->bodies;
  std::swap(list[i], list.back());
  list[i]->index = i;
  list.pop_back();
  b->handle_ = nullptr;
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& b) const {
  if (b.handle_ && b.handle_->body) return FromBt(b.handle_->body->getLinearVelocity());
  return b.velocity_;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& b, Vector3 v) {
  if (b.handle_ && b.handle_->body && !b.handle_->dirty) {
    if (b.isKinematic) return;
    b.handle_->body->setLinearVelocity(ToBt(v));
    // Stopping a body never wakes it nor restarts its count towards sleep: a pile of
    // beans, each stopped dead on every new contact, would otherwise never rest.
    if (!(v == Vector3::Zero())) b.handle_->body->activate(true);
    return;
  }
  b.velocity_ = v;
  if (b.handle_ && b.handle_->body) b.handle_->body->setLinearVelocity(ToBt(v));
}

Vector3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& b) const {
  if (b.handle_ && b.handle_->body) return FromBt(b.handle_->body->getAngularVelocity());
  return b.angularVelocity_;
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& b, Vector3 w) {
  b.angularVelocity_ = w;
  if (b.handle_ && b.handle_->body && !b.isKinematic) {
    b.handle_->body->setAngularVelocity(ToBt(w));
    b.handle_->body->activate(true);
  }
}

bool PhysicsWorld::BodySleeping(const Rigidbody& b) const {
  return b.handle_ && b.handle_->body && b.handle_->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeBody(Rigidbody& b) {
  if (b.handle_ && b.handle_->body && !b.isKinematic) b.handle_->body->activate(true);
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

void PhysicsWorld::OnSceneActivated(Scene&) { impl_->Sync(); }

void PhysicsWorld::FixedStep(float dt) {
  impl_->Sync(dt);
  impl_->world.stepSimulation(dt, 0);
  impl_->WriteBack();
  auto contacts = impl_->contacts.Gather(impl_->dispatcher, impl_->anyAsleepBefore, impl_->allStill);
  Contacts::Dispatch(contacts);
}

}  // namespace hf
