/*
 * Routes a body's reads and writes either to the simulation or to values kept in the component.
 * With a world and a set handle_, velocities come from and go to the world; otherwise velocity_
 * and angularVelocity_ hold them. Forces take neither path: they collect in pending_ until a fixed
 * step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/data/Validation.h"
#include "engine/physics/PhysicsWorld.h"

namespace hf {

void Rigidbody::OnEnable() { PhysicsWorld::Get().Add(this); }

void Rigidbody::OnDisable() {
  // Find, not Get, so that disabling a body never creates a world just to leave it.
  if (auto* w = PhysicsWorld::Find()) w->Remove(this);
}

Vector3 Rigidbody::Velocity() const {
  if (auto* w = PhysicsWorld::Find(); w && handle_) return w->BodyVelocity(*this);
  return velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (auto* w = PhysicsWorld::Find(); w && handle_) w->SetBodyVelocity(*this, v);
  else velocity_ = v;
}

Vector3 Rigidbody::AngularVelocity() const {
  if (auto* w = PhysicsWorld::Find(); w && handle_) return w->BodyAngularVelocity(*this);
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 v) {
  if (auto* w = PhysicsWorld::Find(); w && handle_) w->SetBodyAngularVelocity(*this, v);
  else angularVelocity_ = v;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  PendingForce f;
  f.force = force;
  f.mode = mode;
  pending_.push_back(f);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
  PendingForce f;
  f.explosion = true;
  // An explosion has a strength but no direction yet, so x carries the scalar.
  f.force = {force, 0, 0};
  f.mode = mode;
  f.position = position;
  f.radius = radius;
  f.upwardsModifier = upwardsModifier;
  pending_.push_back(f);
}

bool Rigidbody::IsSleeping() const {
  auto* w = PhysicsWorld::Find();
  return w && handle_ && w->BodySleeping(*this);
}

void Rigidbody::WakeUp() {
  if (auto* w = PhysicsWorld::Find(); w && handle_) w->WakeBody(*this);
}

void Rigidbody::Validate(ValidationReport& report) const {
  // Written as a negation so that NaN is reported along with zero and negatives.
  if (!(mass > 0)) report.Fault(GetNode(), "Rigidbody: mass must be above zero");
}

HF_REGISTER_COMPONENT(Rigidbody)

}  // namespace hf
