#include "engine/physics/Contacts.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Handles.h"

namespace hf {

namespace {

// A manifold point this close counts as touching; once touching, a pair stays
// so while Bullet keeps any point for it (its breaking distance gives hysteresis).
constexpr float kTouchDistance = 0.002f;

bool IsDynamic(const BodyHandle* b) { return b && !b->kinematic; }

bool SameBody(const ColliderHandle& a, const ColliderHandle& b) {
  Rigidbody* ra = a.owner ? a.owner->rb : a.collider->AttachedRigidbody();
  Rigidbody* rb = b.owner ? b.owner->rb : b.collider->AttachedRigidbody();
  return ra && ra == rb;
}

// Velocity going into the step, before contacts changed it.
Vector3 VelocityOf(const ColliderHandle* h) { return h->owner ? h->owner->velocityBefore : Vector3{}; }

// An object that cannot have changed a contact during the step: a plain solid
// collider (Sync wakes what one moves into), or a body asleep before and after it.
bool StillObject(const btCollisionObject* o) {
  if (!o) return false;
  if (o->getUserIndex() == kUserCollider) return !static_cast<const ColliderHandle*>(o->getUserPointer())->placedAsTrigger;
  if (o->getUserIndex() == kUserBody)
    return !static_cast<const BodyHandle*>(o->getUserPointer())->activeBefore && !o->isActive();
  return false;
}
bool StillHandle(const ColliderHandle* h) {
  return StillObject(h->owner ? static_cast<const btCollisionObject*>(h->owner->body.get()) : h->object.get());
}

// What the contact pass reads of one side of a manifold, where Sync left it: a
// body of one shape answers from its own handle (its member is never a trigger).
struct Side {
  ColliderHandle* h = nullptr;
  BodyHandle* owner = nullptr;
  uint64_t id = 0;
  bool trigger = false, several = false;
};
inline Side SideOf(const btCollisionObject* o, int childIndex) {
  Side s;
  if (!o) return s;
  if (o->getUserIndex() == kUserBody) {
    auto* b = static_cast<BodyHandle*>(o->getUserPointer());
    if (b->single) {
      s.h = b->single;
      s.owner = b;
      s.id = b->singleId;
      return s;
    }
    s.several = b->children.size() > 1;
  }
  s.h = Resolve(o, childIndex);
  if (s.h) {
    s.owner = s.h->owner;
    s.id = s.h->id;
    s.trigger = s.h->seenTrigger;
  }
  return s;
}

void Tell(Node* node, Node* also, const std::function<void(Component*)>& fn) {
  std::vector<Component*> comps;
  for (Node* n : {node, also})
    if (n)
      for (auto& c : n->Components()) comps.push_back(c.get());
  std::vector<std::weak_ptr<Object::Life>> lives;
  for (auto* c : comps) lives.push_back(c->LifeToken());
  for (size_t i = 0; i < comps.size(); ++i)
    if (!lives[i].expired()) fn(comps[i]);
}

Node* BodyNodeBesides(Collider* c) {
  Rigidbody* rb = c->AttachedRigidbody();
  Node* n = rb ? rb->GetNode() : nullptr;
  return n == c->GetNode() ? nullptr : n;
}

}  // namespace

std::vector<PendingContact> Contacts::Gather(btCollisionDispatcher& dispatcher, bool anyAsleepBefore) {
  std::unordered_map<PairKey, size_t, PairHash> found;  // key -> index in out
  std::vector<PendingContact> out;
  pairs_.BeginStep();
  // Most of a room rests: the pairs of two still sides stay as they were, and their
  // manifolds are not read. After objects came or went every manifold is read. Two
  // sides are still only where a body slept through the step (plain colliders never
  // pair with each other).
  bool keepStill = !dirty_ && anyAsleepBefore;
  dirty_ = false;
  if (keepStill) pairs_.KeepWhere([](const PairKey& k) { return StillHandle(k.ha) && StillHandle(k.hb); });
  // The manifolds to read, first, with the pair each names: a pair's place in the
  // table is asked of the memory a few manifolds before it is looked up.
  reading_.clear();
  int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    if (keepStill && StillObject(m->getBody0()) && StillObject(m->getBody1())) continue;
    Side sa = SideOf(m->getBody0(), 0), sb = SideOf(m->getBody1(), 0);
    reading_.push_back({m, sa.id < sb.id ? PairKey{sa.id, sb.id} : PairKey{sb.id, sa.id}});
  }
  constexpr size_t kAhead = 8;
  for (size_t r = 0; r < std::min(kAhead, reading_.size()); ++r) pairs_.Prefetch(reading_[r].key);
  for (size_t r = 0; r < reading_.size(); ++r) {
    if (r + kAhead < reading_.size()) pairs_.Prefetch(reading_[r + kAhead].key);
    btPersistentManifold* m = reading_[r].manifold;
    int n = m->getNumContacts();
    // Points of one manifold name different colliders only on a body of several shapes.
    Side sa = SideOf(m->getBody0(), 0), sb = SideOf(m->getBody1(), 0);
    bool perPoint = sa.several || sb.several;
    ColliderHandle* ha = nullptr;
    ColliderHandle* hb = nullptr;
    PairKey key{};
    bool trigger = false, was = false, skip = false;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (j == 0 || perPoint) {
        if (perPoint) {
          sa = SideOf(m->getBody0(), pt.m_index0);
          sb = SideOf(m->getBody1(), pt.m_index1);
        }
        ha = sa.h;
        hb = sb.h;
        skip = !ha || !hb || ha == hb;
        if (!skip) {
          trigger = sa.trigger || sb.trigger;
          // Solid contacts matter only when something is simulated.
          if (!trigger && !IsDynamic(sa.owner) && !IsDynamic(sb.owner)) skip = true;
          else if (sa.owner && sa.owner == sb.owner) skip = true;
          // A trigger does not report the body it rides on.
          else if (trigger && SameBody(*ha, *hb)) skip = true;
        }
        if (!skip) {
          key = sa.id < sb.id ? PairKey{sa.id, sb.id, ha, hb} : PairKey{sb.id, sa.id, hb, ha};
          // Still in touch while Bullet keeps any point for the pair.
          was = pairs_.KeepIfWasTouching(key);
        }
      }
      if (skip) continue;
      if (was) {
        if (perPoint) continue;
        break;
      }
      // The solver also acts on points still a little apart when they would close
      // within the step; that is the moment of contact.
      if (pt.getDistance() > kTouchDistance && pt.m_appliedImpulse <= 0) continue;
      pairs_.MarkTouching(key);
      auto it = found.find(key);
      if (it == found.end()) {
        PendingContact c;
        c.trigger = trigger;
        c.a = ha->collider;
        c.b = hb->collider;
        c.velocityA = VelocityOf(ha);
        c.velocityB = VelocityOf(hb);
        it = found.emplace(key, out.size()).first;
        out.push_back(std::move(c));
      }
      PendingContact& c = out[it->second];
      ContactPoint cp;
      cp.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
      cp.normal = FromBt(pt.m_normalWorldOnB);
      cp.separation = float(pt.getDistance());
      // Keep the pair's order (a, b) as first seen.
      if (c.a.Get() != ha->collider) cp.normal = -cp.normal;
      c.points.push_back(cp);
    }
  }
  return out;
}

void Contacts::Dispatch(std::vector<PendingContact>& contacts) {
  for (PendingContact& e : contacts) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    // A callback earlier in the list may have switched one of them off.
    if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
    if (e.trigger) {
      Tell(a->GetNode(), BodyNodeBesides(a), [b](Component* c) { c->SendTriggerEnter(b); });
      if (!b->IsActiveAndEnabled()) continue;
      Tell(b->GetNode(), BodyNodeBesides(b), [a](Component* c) { c->SendTriggerEnter(a); });
      continue;
    }
    Collision toA;
    toA.collider = b;
    toA.node = b->GetNode();
    toA.rigidbody = b->AttachedRigidbody();
    toA.relativeVelocity = e.velocityB - e.velocityA;
    toA.contacts = e.points;
    Collision toB;
    toB.collider = a;
    toB.node = a->GetNode();
    toB.rigidbody = a->AttachedRigidbody();
    toB.relativeVelocity = e.velocityA - e.velocityB;
    toB.contacts = e.points;
    for (auto& p : toB.contacts) p.normal = -p.normal;
    Tell(a->GetNode(), BodyNodeBesides(a), [&toA](Component* c) { c->SendCollisionEnter(toA); });
    Tell(b->GetNode(), BodyNodeBesides(b), [&toB](Component* c) { c->SendCollisionEnter(toB); });
  }
}

void Contacts::DropPairsOf(const Collider* c) {
  // Ids are unique for the run, so stale pairs could only block; drop them anyway.
  uint64_t id = c->InstanceId();
  pairs_.EraseIf([id](const PairKey& k) { return k.a == id || k.b == id; });
}

}  // namespace hf
