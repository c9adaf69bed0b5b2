#pragma once
// Contacts: after each step, the pairs of colliders that came into touch are
// gathered from Bullet's manifolds, then handed out to both nodes' components
// (OnCollisionEnter for solid contacts that involve a simulated body,
// OnTriggerEnter when a collider overlaps a trigger). A pair is told once, then
// again only after it has come apart. Private to the physics area.

#include <btBulletDynamicsCommon.h>

#include <unordered_map>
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

struct ColliderHandle;

class Contacts {
 public:
  /// Collision objects came or went: the next Gather reads every manifold.
  void ObjectsChanged() { dirty_ = true; }
  /// What decides which pair a manifold names and whether it is told changed (a
  /// placement, a body rebuilt or switched between kinematic and simulated): each
  /// manifold's pair is worked out again.
  void RulesChanged() { ++rules_; }
  /// The pairs that came into touch in the step just taken, and notes which are in
  /// touch now. `anyAsleepBefore`: some body was asleep going into the step;
  /// `allStill`: every body slept through it and there is no trigger.
  std::vector<PendingContact> Gather(btCollisionDispatcher& dispatcher, bool anyAsleepBefore, bool allStill);
  /// Tells both sides of each contact, skipping a side a callback switched off.
  static void Dispatch(std::vector<PendingContact>& contacts);
  /// A collider going: its pairs are forgotten.
  void DropPairsOf(const Collider* c);

 private:
  friend class ContactDispatcher;
  void ManifoldMade();
  void ManifoldGoing(size_t index);
  void Note(const PairKey& key, bool trigger, ColliderHandle* ha, ColliderHandle* hb, const btManifoldPoint& pt);

  // Beside each of the dispatcher's manifolds, in its order: the pair it names, as
  // worked out under the rules of `rules` for its first body, and for a manifold that
  // names one pair, whether that pair is in touch. A pair stays in touch while Bullet
  // keeps any point for it, so most steps read no more than that.
  struct ManifoldState {
    uint64_t rules = 0;  // 0: not worked out
    const btCollisionObject* body0 = nullptr;
    bool several = false;  // a body of several shapes: a pair per point, kept in pairs_
    bool skip = true;      // told nothing
    bool trigger = false;
    ColliderHandle* ha = nullptr;  // in the manifold's order
    ColliderHandle* hb = nullptr;
    PairKey key{0, 0};
    bool known = false;  // `touching` is this pair's (else the pair table knows)
    bool touching = false;
  };
  std::vector<ManifoldState> manifolds_;
  void Name(ManifoldState& state, const btPersistentManifold* m);
  // The pairs of bodies of several shapes, and those whose manifold went while they
  // touched. A step allocates nothing for the pairs that stay in touch.
  PairSet pairs_;
  bool dirty_ = true;
  uint64_t rules_ = 1;
  std::unordered_map<PairKey, size_t, PairHash> found_;  // key -> index in out_
  std::vector<PendingContact> out_;
};

// Bullet's dispatcher, telling the contact pass of each manifold it makes or lets
// go, so that the pass keeps its state beside each in the same order.
class ContactDispatcher final : public btCollisionDispatcher {
 public:
  ContactDispatcher(btCollisionConfiguration* config, Contacts& contacts)
      : btCollisionDispatcher(config), contacts_(contacts) {}
  btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
  void releaseManifold(btPersistentManifold* manifold) override;

 private:
  Contacts& contacts_;
};

}  // namespace hf
