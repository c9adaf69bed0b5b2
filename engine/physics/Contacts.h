#pragma once
// Contacts: after each step, the pairs of colliders that came into touch are
// gathered from Bullet's manifolds, then handed out to both nodes' components
// (OnCollisionEnter for solid contacts that involve a simulated body,
// OnTriggerEnter when a collider overlaps a trigger). A pair is told once, then
// again only after it has come apart. Private to the physics area.

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PairSet.h"

namespace hf {

// One contact to tell, gathered during the step and sent after it.
struct PendingContact {
  bool trigger = false;
  Ptr<Collider> a, b;
  Vector3 velocityA, velocityB;
  std::vector<ContactPoint> points;  // normals from b towards a
};

class Contacts {
 public:
  /// Collision objects came or went: the next Gather reads every manifold.
  void ObjectsChanged() { dirty_ = true; }
  /// The pairs that came into touch in the step just taken, and notes which are in
  /// touch now. `anyAsleepBefore`: some body was asleep going into the step.
  std::vector<PendingContact> Gather(btCollisionDispatcher& dispatcher, bool anyAsleepBefore);
  /// Tells both sides of each contact, skipping a side a callback switched off.
  static void Dispatch(std::vector<PendingContact>& contacts);
  /// A collider going: its pairs are forgotten.
  void DropPairsOf(const Collider* c);

 private:
  // A step allocates nothing for the pairs that stay in touch.
  PairSet pairs_;
  bool dirty_ = true;
  // The manifolds read this step, with the pair each names first.
  struct Reading {
    btPersistentManifold* manifold;
    PairKey key;
  };
  std::vector<Reading> reading_;

};

}  // namespace hf
