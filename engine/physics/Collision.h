#pragma once
// What a contact callback is told: the other side of a solid contact.

#include <vector>

#include "engine/core/Math.h"

namespace hf {

class Collider;
class Node;
class Rigidbody;

/// One point of a solid contact, in world space.
struct ContactPoint {
  Vector3 point;
  /// Unit normal pointing from the other collider towards the one being told.
  Vector3 normal;
  /// Negative while the two overlap (world units).
  float separation = 0;
};

/// Passed to Component::OnCollisionEnter; valid only during the call.
struct Collision {
  /// The other collider, its node and its rigid body (null for a plain collider).
  Collider* collider = nullptr;
  Node* node = nullptr;
  Rigidbody* rigidbody = nullptr;
  /// Velocity of the other body relative to this one at the moment of contact (units/s).
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;
};

}  // namespace hf
