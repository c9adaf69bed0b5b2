// A body's side in Bullet: its settings, its rebuild when its colliders change,
// and the forces queued on it.

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/WorldImpl.h"

namespace hf {

namespace {

// A body sleeps once every point of it has moved slower than kSleepSpeed for
// gDeactivationTime. A sliding or falling prop passes through that speed within a
// few hundredths of a second (friction takes about 6 m/s off it each second);
// what stays that slow is a body creeping or rocking in a pile, which reads as at
// rest, and the solver's own jitter in a resting stack of boxes (up to 0.2 m/s and
// a third of a turn a second at its top) would keep a lower threshold's pile awake.
// The spin allowed follows from the body's size; bodies under 5 cm (beans) count
// as 5 cm, so that they may spin no faster than 6 rad/s and still sleep.
constexpr float kSleepSpeed = 0.3f;
constexpr float kSleepRadiusMin = 0.05f;

}  // namespace

void PhysicsWorld::Impl::ApplySettings(BodyHandle& b) {
  contacts.RulesChanged();  // kinematic or simulated decides which contacts are told
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  float mass = rb.mass > 0 ? rb.mass : 1.0f;
  if (rb.mass <= 0) Log::ErrorOnce("Rigidbody on " + rb.GetNode()->Path() + ": mass must be above zero; using 1");
  bool changedMotion = b.kinematic != rb.isKinematic || b.mass != mass;
  if (rb.isKinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                           ~btCollisionObject::CF_STATIC_OBJECT);
    if (changedMotion) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    }
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    if (!b.empty) b.shape->calculateLocalInertia(mass, inertia);
    else inertia = btVector3(1, 1, 1) * (0.1f * mass);
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    if (b.kinematic || body.getActivationState() == DISABLE_DEACTIVATION) {
      body.forceActivationState(ACTIVE_TAG);
      body.activate(true);
    }
  }
  btVector3 g = (rb.useGravity && !rb.isKinematic) ? ToBt(gravity) : btVector3(0, 0, 0);
  body.setGravity(g);
  auto damping = [this](float perSecond) {
    float k = perSecond * fixedDt;
    if (k <= 0) return 0.0f;
    if (k >= 1) return 1.0f;
    // Bullet scales velocity by (1 - d)^dt per step; we want 1 - drag * dt.
    return 1.0f - std::pow(1.0f - k, 1.0f / fixedDt);
  };
  body.setDamping(damping(rb.drag), damping(rb.angularDrag));
  body.setRollingFriction(rb.rollingFriction);
  body.setSpinningFriction(rb.rollingFriction);
  ApplyDetection(b);
  b.kinematic = rb.isKinematic;
  b.gravity = rb.useGravity;
  b.mass = mass;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  b.rollingFriction = rb.rollingFriction;
  b.appliedGravity = gravity;
}

// Swept tests keep small fast bodies from passing through or sinking deep into
// what they land on; each costs a convex cast. Bullet runs one only in a step that
// moves the body further than its motion threshold: a fifth of the body's smallest
// size by default, so the game's props (a tenth of a metre to a metre, at rest or
// moving a few metres a second) are swept only while they fall fast, and a body
// that must never pass a thin surface asks for every step. Bullet ignores a hit
// unless the step runs deeper into it than the world's allowed swept penetration
// (4 cm), so a step shorter than that is never swept: the cast could change
// nothing. Poured beans jostle faster than a fifth of their 1.2 cm, and sweeping
// each through its neighbours was most of the pour's step.
void PhysicsWorld::Impl::ApplyDetection(BodyHandle& b) {
  btRigidBody& body = *b.body;
  b.detection = b.rb->collisionDetection;
  if (b.detection == CollisionDetection::Discrete || b.empty) {
    body.setCcdMotionThreshold(0);  // off
    return;
  }
  btVector3 lo, hi;
  b.shape->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 e = hi - lo;
  float smallest = float(std::min({e.x(), e.y(), e.z()}));
  bool always = b.detection == CollisionDetection::Continuous;
  float counted = world.getDispatchInfo().m_allowedCcdPenetration;
  body.setCcdMotionThreshold(std::max(counted, always ? 0.0f : 0.2f * smallest));
  body.setCcdSweptSphereRadius(0.45f * smallest);
}

void PhysicsWorld::Impl::ApplySleeping(BodyHandle& b) const {
  if (!sleepingAllowed) {
    b.body->setSleepingThresholds(0, 0);  // no speed is below zero
    return;
  }
  float radius = kSleepRadiusMin;
  if (!b.empty) {
    btVector3 lo, hi;
    b.shape->getAabb(btTransform::getIdentity(), lo, hi);
    radius = std::max(radius, float((hi - lo).length()) * 0.5f);
  }
  b.body->setSleepingThresholds(kSleepSpeed, kSleepSpeed / radius);
}

void PhysicsWorld::Impl::RebuildBody(BodyHandle& b) {
  btVector3 lin(0, 0, 0), ang(0, 0, 0);
  bool existed = b.body != nullptr;
  if (existed) {
    lin = b.body->getLinearVelocity();
    ang = b.body->getAngularVelocity();
    world.removeRigidBody(b.body.get());
  } else {
    lin = ToBt(b.rb->velocity_);
    ang = ToBt(b.rb->angularVelocity_);
  }
  shapes.Retire(std::move(b.compound));
  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size()));
  b.children.clear();

  // Centre of mass: the members' centres weighted by the volume of their bounds.
  Node* n = b.node;
  Quaternion inv = n->Rotation().Inverse();
  Vector3 sum;
  float weight = 0;
  for (ColliderHandle* h : b.members) {
    if (!h->shape) continue;
    Vector3 p;
    Quaternion r;
    ShapePose(*h, p, r);
    btVector3 lo, hi;
    h->shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = hi - lo;
    float w = std::max(float(e.x() * e.y() * e.z()), 1e-9f);
    sum += (inv * (p - n->Position())) * w;
    weight += w;
  }
  b.com = weight > 0 ? sum / weight : Vector3{};
  b.comAtOrigin = b.com == Vector3{} && !std::signbit(b.com.x) && !std::signbit(b.com.y) && !std::signbit(b.com.z);
  for (ColliderHandle* h : b.members) {
    if (!h->shape) {
      h->childIndex = -1;
      continue;
    }
    h->childIndex = static_cast<int>(b.children.size());
    b.compound->addChildShape(ChildTransform(b, *h), h->shape.get());
    b.children.push_back(h);
  }
  b.empty = b.children.empty();
  b.single = b.children.size() == 1 ? b.children[0] : nullptr;
  b.singleId = b.single ? b.single->id : 0;
  btCollisionShape* shape = b.compound.get();
  if (b.empty) {
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.01f);
    shape = b.placeholder.get();
  }
  // A lone shape at the centre of mass is used as it is: Bullet's swept tests
  // (which stop fast bodies at the surface) only work on convex shapes.
  b.direct = b.children.size() == 1 && IsIdentity(b.compound->getChildTransform(0));
  if (b.direct) shape = b.children[0]->shape.get();
  b.shape = shape;

  if (!existed) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, btVector3(1, 1, 1));
    info.m_friction = 0.6f;
    info.m_restitution = 0;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kUserBody);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.kinematic = !b.rb->isKinematic;  // force a full settings pass
  } else {
    b.body->setCollisionShape(shape);
  }
  btTransform frame = BodyFrame(b);
  b.body->setWorldTransform(frame);
  b.body->setInterpolationWorldTransform(frame);
  b.mass = -1;
  ApplySettings(b);
  ApplySleeping(b);
  if (!b.rb->isKinematic) {
    b.body->setLinearVelocity(lin);
    b.body->setAngularVelocity(ang);
  }
  // A body without colliders falls but touches nothing, and rays pass through it.
  world.addRigidBody(b.body.get(), kGroupBody, b.empty ? 0 : kMaskBody);
  contacts.ObjectsChanged();
  if (b.rb->isKinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
  else b.body->activate(true);
  b.writtenPos = n->Position();
  b.writtenRot = n->Rotation();
  NoteWritten(b);
  b.dirty = false;
}

void PhysicsWorld::Impl::ApplyForces(BodyHandle& b, float dt) {
  auto pending = std::move(b.rb->pending_);
  b.rb->pending_.clear();
  if (!b.body || b.rb->isKinematic) return;
  btRigidBody& body = *b.body;
  float m = b.mass;
  btVector3 comWorld = body.getCenterOfMassPosition();
  for (const auto& f : pending) {
    if (!f.explosion) {
      Vector3 dv;
      switch (f.mode) {
        case ForceMode::Force: dv = f.force * (dt / m); break;
        case ForceMode::Impulse: dv = f.force / m; break;
        case ForceMode::VelocityChange: dv = f.force; break;
        case ForceMode::Acceleration: dv = f.force * dt; break;
      }
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(dv));
      body.activate(true);
      continue;
    }
    btVector3 lo, hi;
    body.getAabb(lo, hi);
    Vector3 c = f.position;
    Vector3 nearest{std::clamp(c.x, float(lo.x()), float(hi.x())), std::clamp(c.y, float(lo.y()), float(hi.y())),
                    std::clamp(c.z, float(lo.z()), float(hi.z()))};
    float dist = Vector3::Distance(nearest, c);
    if (f.radius > 0 && dist > f.radius) continue;
    float falloff = f.radius > 0 ? 1 - dist / f.radius : 1;
    Vector3 from = c - Vector3{0, f.upwardsModifier, 0};
    Vector3 dir = FromBt(comWorld) - from;
    dir = dir.SqrMagnitude() > 1e-12f ? dir.Normalized() : Vector3::Up();
    Vector3 push = dir * (f.force.x * falloff);  // an explosion keeps its strength in x
    Vector3 impulse;
    switch (f.mode) {
      case ForceMode::Force: impulse = push * dt; break;
      case ForceMode::Impulse: impulse = push; break;
      case ForceMode::VelocityChange: impulse = push * m; break;
      case ForceMode::Acceleration: impulse = push * (dt * m); break;
    }
    body.applyImpulse(ToBt(impulse), ToBt(nearest) - comWorld);
    body.activate(true);
  }
}

// The velocity going into the step, before contacts change it.
void PhysicsWorld::Impl::NoteBeforeStep(BodyHandle& b) {
  b.velocityBefore = b.body ? FromBt(b.body->getLinearVelocity()) : Vector3{};
  b.activeBefore = !b.body || b.body->isActive();
  anyAsleepBefore = anyAsleepBefore || !b.activeBefore;
}

}  // namespace hf
