#pragma once
// Which objects Bullet's broad phase may pair, and how our objects are tagged in
// its world. Private to the physics area.

namespace hf {

// Broadphase groups. Plain solid colliders never pair with each other (they
// cannot move each other and tell nobody), everything else may.
constexpr int kGroupPlain = 1;
constexpr int kGroupBody = 2;
constexpr int kGroupTrigger = 4;
constexpr int kGroupQuery = 8;
constexpr int kMaskPlain = kGroupBody | kGroupTrigger | kGroupQuery;
constexpr int kMaskBody = kGroupPlain | kGroupBody | kGroupTrigger | kGroupQuery;
constexpr int kMaskTrigger = kGroupPlain | kGroupBody | kGroupTrigger | kGroupQuery;

// A Bullet object's user index says what its user pointer is: a ColliderHandle
// (a collider of its own) or a BodyHandle (a body and the colliders it carries).
constexpr int kUserCollider = 1;
constexpr int kUserBody = 2;
// Its second user index is kStill for an object that cannot have changed a contact
// in the last step: a plain solid collider, or a body asleep before and after it
// (set as the poses are written back).
constexpr int kStill = 1;

}  // namespace hf
