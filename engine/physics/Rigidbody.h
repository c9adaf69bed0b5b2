#pragma once
// Rigidbody: makes its node (and the colliders on it and below it) a body.
//
// A simulated body falls under gravity, is pushed by contacts and forces, and
// writes its pose back to the node after every fixed step. A kinematic body is
// moved only by its node (it follows the node's pose at every step) and pushes
// simulated bodies out of its way. Moving the node of a simulated body from code
// teleports the body; its velocity is kept.
//
// Forces are queued and applied at the next fixed step (0.02 s); velocity reads
// and writes take effect at once. The centre of mass is the volume-weighted
// centre of the body's collider shapes; forces act there, except explosions,
// which push at the point of the body's bounds nearest the explosion and so may
// also spin it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/ComponentRegistry.h"

namespace hf {

struct BodyHandle;
class PhysicsWorld;

/// How a force vector changes a body's velocity at the next step (dt = 0.02 s).
enum class ForceMode {
  Force = 0,           ///< newtons: dv = f * dt / mass
  Impulse = 1,         ///< newton-seconds: dv = f / mass
  VelocityChange = 2,  ///< units/s, ignoring mass: dv = f
  Acceleration = 5,    ///< units/s², ignoring mass: dv = f * dt
};
HF_ENUM(ForceMode, {"Force", ForceMode::Force}, {"Impulse", ForceMode::Impulse},
        {"VelocityChange", ForceMode::VelocityChange}, {"Acceleration", ForceMode::Acceleration})

/// How a simulated body meets what it moves towards. A swept test follows the
/// body's motion within the step, so that it stops at a surface instead of passing
/// it or sinking deep into it; it costs a convex cast for each step it is done.
enum class CollisionDetection {
  Discrete = 0,            ///< never swept: checked only where the body is after each step
  Continuous = 1,          ///< swept at every step it moves (small fast bodies: beans, drops)
  ContinuousWhenFast = 2,  ///< swept only in steps that move it more than a fifth of its smallest size
};
HF_ENUM(CollisionDetection, {"Discrete", CollisionDetection::Discrete},
        {"Continuous", CollisionDetection::Continuous},
        {"ContinuousWhenFast", CollisionDetection::ContinuousWhenFast})

class Rigidbody final : public Component {
  HF_COMPONENT(Rigidbody, Component)
  HF_FIELDS(Rigidbody, mass, drag, angularDrag, rollingFriction, useGravity, isKinematic, collisionDetection)

 public:
  /// Kilograms; must be above zero.
  float mass = 1;
  /// Linear damping per second: each step the velocity shrinks by drag * dt.
  float drag = 0;
  /// The same for spin.
  float angularDrag = 0.05f;
  /// Metres: how far off its contact point a surface holds the body back from rolling
  /// or spinning on it. 0 rolls for ever, as a perfect ball; a body modelled as a
  /// sphere that is not one (a bean) takes about half its radius.
  float rollingFriction = 0;
  bool useGravity = true;
  /// Moved by its node only; forces and velocity writes are ignored.
  bool isKinematic = false;
  /// Continuous for small bodies that fall or fly fast enough to cross a thin surface
  /// within one step (a bean dropped into a cup).
  CollisionDetection collisionDetection = CollisionDetection::ContinuousWhenFast;

  /// Units per second, world space.
  Vector3 Velocity() const;
  void SetVelocity(Vector3 v);
  /// Radians per second about world axes.
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 w);

  /// Queues a force through the centre of mass for the next fixed step.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// Queues an explosion for the next fixed step: bodies within `radius` of
  /// `position` are pushed away from it with `force` falling off linearly to
  /// zero at `radius` (distance measured to the nearest point of the body's
  /// bounds; radius 0 means full force at any distance). `upwardsModifier` moves
  /// the apparent centre down by that much, so the push lifts.
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  /// True while the simulation has put the body to rest.
  bool IsSleeping() const;
  void WakeUp();

  void Validate(ValidationReport& report) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  struct PendingForce {
    Vector3 force;
    ForceMode mode = ForceMode::Force;
    bool explosion = false;
    Vector3 position;
    float radius = 0;
    float upwardsModifier = 0;
  };
  BodyHandle* handle_ = nullptr;  // owned by the world while registered
  std::vector<PendingForce> pending_;
  // Kept while there is no simulated body (not registered yet, or kinematic).
  Vector3 velocity_;
  Vector3 angularVelocity_;
};

}  // namespace hf
