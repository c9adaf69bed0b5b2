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
inline bool StillObject(const btCollisionObject* o) { return o && o->getUserIndex2() == kStill; }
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

// Which pair a manifold point names, and whether the pass tells it at all.
struct Pair {
  ColliderHandle* ha = nullptr;
  ColliderHandle* hb = nullptr;
  PairKey key{0, 0};
  bool trigger = false;
  bool skip = true;
};

Pair PairOf(const Side& sa, const Side& sb) {
  Pair p;
  p.ha = sa.h;
  p.hb = sb.h;
  if (!p.ha || !p.hb || p.ha == p.hb) return p;
  p.trigger = sa.trigger || sb.trigger;
  // Solid contacts matter only when something is simulated.
  if (!p.trigger && !IsDynamic(sa.owner) && !IsDynamic(sb.owner)) return p;
  if (sa.owner && sa.owner == sb.owner) return p;
  // A trigger does not report the body it rides on.
  if (p.trigger && SameBody(*p.ha, *p.hb)) return p;
  p.skip = false;
  p.key = sa.id < sb.id ? PairKey{sa.id, sb.id, p.ha, p.hb} : PairKey{sb.id, sa.id, p.hb, p.ha};
  return p;
}

// The solver also acts on points still a little apart when they would close
// within the step; that is the moment of contact.
bool Touches(const btManifoldPoint& pt) { return pt.getDistance() <= kTouchDistance || pt.m_appliedImpulse > 0; }

}  // namespace

void Contacts::Note(const PairKey& key, bool trigger, ColliderHandle* ha, ColliderHandle* hb,
                    const btManifoldPoint& pt) {
  auto it = found_.find(key);
  if (it == found_.end()) {
    PendingContact c;
    c.trigger = trigger;
    c.a = ha->collider;
    c.b = hb->collider;
    c.velocityA = VelocityOf(ha);
    c.velocityB = VelocityOf(hb);
    it = found_.emplace(key, out_.size()).first;
    out_.push_back(std::move(c));
  }
  PendingContact& c = out_[it->second];
  ContactPoint cp;
  cp.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
  cp.normal = FromBt(pt.m_normalWorldOnB);
  cp.separation = float(pt.getDistance());
  // Keep the pair's order (a, b) as first seen.
  if (c.a.Get() != ha->collider) cp.normal = -cp.normal;
  c.points.push_back(cp);
}

std::vector<PendingContact> Contacts::Gather(btCollisionDispatcher& dispatcher, bool anyAsleepBefore, bool allStill) {
  found_.clear();
  out_.clear();
  pairs_.BeginStep();
  // Most of a room rests: the pairs of two still sides stay as they were, and their
  // manifolds are not read. After objects came or went every manifold is read. Two
  // sides are still only where a body slept through the step (plain colliders never
  // pair with each other).
  bool keepStill = !dirty_ && anyAsleepBefore;
  dirty_ = false;
  if (keepStill) pairs_.KeepWhere([](const PairKey& k) { return StillHandle(k.ha) && StillHandle(k.hb); });
  // Then every manifold is between still sides (plain colliders pair only with
  // bodies and triggers) and stays as it was.
  if (keepStill && allStill) return std::move(out_);
  int count = dispatcher.getNumManifolds();
  btPersistentManifold** all = dispatcher.getInternalManifoldPointer();
  if (manifolds_.size() != size_t(count)) manifolds_.assign(size_t(count), ManifoldState{});  // kept in step by the dispatcher
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = all[i];
    ManifoldState& state = manifolds_[size_t(i)];
    int n = m->getNumContacts();
    // A pair in touch that keeps a point stays in touch, still or not: most of them.
    if (n > 0 && state.touching && state.known && state.rules == rules_ && state.body0 == m->getBody0()) continue;
    if (n == 0) {
      if (state.touching && !(keepStill && StillObject(m->getBody0()) && StillObject(m->getBody1())))
        state.touching = false;
      continue;
    }
    if (keepStill && StillObject(m->getBody0()) && StillObject(m->getBody1())) continue;
    if (state.rules != rules_ || state.body0 != m->getBody0()) Name(state, m);
    if (state.several) {
      // Points of one manifold name different colliders only on a body of several
      // shapes: each point's pair is kept in the pair table.
      for (int j = 0; j < n; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        Pair p = PairOf(SideOf(m->getBody0(), pt.m_index0), SideOf(m->getBody1(), pt.m_index1));
        if (p.skip) continue;
        // Still in touch while Bullet keeps any point for the pair.
        if (pairs_.KeepIfWasTouching(p.key) || !Touches(pt)) continue;
        pairs_.MarkTouching(p.key);
        Note(p.key, p.trigger, p.ha, p.hb, pt);
      }
      continue;
    }
    // One pair for the whole manifold, kept beside it. A manifold new this step asks
    // the pair table, which keeps the pairs whose manifold went while they touched.
    if (state.skip) {
      state.touching = false;
      continue;
    }
    bool was = state.known ? state.touching : pairs_.WasTouching(state.key);
    state.known = true;
    // Still in touch while Bullet keeps any point for the pair.
    state.touching = was;
    if (was) continue;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (!Touches(pt)) continue;
      state.touching = true;
      Note(state.key, state.trigger, state.ha, state.hb, pt);
    }
  }
  return std::move(out_);
}

// Works out which pair the manifold names; its touch carries over only if the pair
// stays the same.
void Contacts::Name(ManifoldState& state, const btPersistentManifold* m) {
  Side sa = SideOf(m->getBody0(), 0), sb = SideOf(m->getBody1(), 0);
  bool several = sa.several || sb.several;
  Pair p = several ? Pair{} : PairOf(sa, sb);
  bool same = state.known && !state.several && !several && !state.skip && !p.skip && state.key == p.key;
  state.rules = rules_;
  state.body0 = m->getBody0();
  state.several = several;
  state.skip = p.skip;
  state.trigger = p.trigger;
  state.ha = p.ha;
  state.hb = p.hb;
  state.key = p.key;
  state.known = same;
  if (!same) state.touching = false;
}

void Contacts::ManifoldMade() { manifolds_.push_back(ManifoldState{}); }

void Contacts::ManifoldGoing(size_t index) {
  if (index >= manifolds_.size()) return;
  // A pair in touch whose manifold goes (its body rebuilt, say) counts as in touch
  // after the last step for a manifold of the pair made again.
  const ManifoldState& s = manifolds_[index];
  if (s.known && s.touching) pairs_.MarkTouching(s.key);
  // The dispatcher moves its last manifold into the gap.
  manifolds_[index] = manifolds_.back();
  manifolds_.pop_back();
}

btPersistentManifold* ContactDispatcher::getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
  btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
  contacts_.ManifoldMade();
  return m;
}

void ContactDispatcher::releaseManifold(btPersistentManifold* manifold) {
  contacts_.ManifoldGoing(size_t(manifold->m_index1a));
  btCollisionDispatcher::releaseManifold(manifold);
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
  // Ids are unique for the run, so stale pairs could only block; drop them anyway
  // (the handles they hold go with the collider).
  uint64_t id = c->InstanceId();
  pairs_.EraseIf([id](const PairKey& k) { return k.a == id || k.b == id; });
  for (ManifoldState& s : manifolds_)
    if (s.key.a == id || s.key.b == id) s = ManifoldState{};
}

}  // namespace hf
