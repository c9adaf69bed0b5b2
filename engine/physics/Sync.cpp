// Before a step the scene is brought into the simulation: which body each collider
// moves with, shapes and poses that changed, bodies rebuilt or moved from code.
// After it the simulated bodies write their poses back to their nodes.

#include <algorithm>

#include "engine/physics/WorldImpl.h"

namespace hf {

// Which body a collider moves with: the nearest registered one on its node or
// above it. A trigger is an object of its own, even on a body.
BodyHandle* PhysicsWorld::Impl::OwnerOf(const Collider* c) {
  if (c->isTrigger) return nullptr;
  for (Node* n = c->GetNode(); n; n = n->Parent())
    for (auto& comp : n->Components())
      if (comp->ClassId().IsA(Rigidbody::StaticClassId()))
        if (auto* rb = static_cast<Rigidbody*>(comp.get()); rb->handle_) return rb->handle_;
  return nullptr;
}

// Bullet leaves resting bodies asleep when what they rest on goes away or when
// a plain collider moves into them; such places are noted and woken at the end
// of the sync.
void PhysicsWorld::Impl::NoteWakeArea(const btCollisionObject& o) {
  if (!o.getCollisionShape() || o.hasContactResponse() == false) return;
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  wakeAreas.push_back({lo - pad, hi + pad});
}

bool PhysicsWorld::Impl::WakeAreas() {
  if (wakeAreas.empty()) return false;
  for (auto& b : bodies) {
    if (!b->body || b->rb->isKinematic || b->body->getActivationState() != ISLAND_SLEEPING) continue;
    btVector3 lo, hi;
    b->body->getAabb(lo, hi);
    for (auto& [alo, ahi] : wakeAreas)
      if (TestAabbAgainstAabb2(lo, hi, alo, ahi)) {
        b->body->activate(true);
        break;
      }
  }
  wakeAreas.clear();
  return true;
}

void PhysicsWorld::Impl::RemoveObject(ColliderHandle& h) {
  if (!h.object) return;
  NoteWakeArea(*h.object);
  world.removeCollisionObject(h.object.get());
  h.object.reset();
  if (h.placedAsTrigger) --triggerObjects;
  contacts.ObjectsChanged();
}

void PhysicsWorld::Impl::AddObject(ColliderHandle& h) {
  h.object = std::make_unique<btCollisionObject>();
  h.object->setCollisionShape(h.shape.get());
  h.object->setUserPointer(&h);
  h.object->setUserIndex(kUserCollider);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (h.collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  h.object->setCollisionFlags(flags);
  h.object->setFriction(0.6f);
  h.object->setRestitution(0);
  Vector3 p;
  Quaternion r;
  ShapePose(h, p, r);
  h.object->setWorldTransform(Bt(p, r));
  h.placedAsTrigger = h.collider->isTrigger;
  h.object->setUserIndex2(h.placedAsTrigger ? 0 : kStill);
  if (h.placedAsTrigger) {
    ++triggerObjects;
    world.addCollisionObject(h.object.get(), kGroupTrigger, kMaskTrigger);
  } else {
    world.addCollisionObject(h.object.get(), kGroupPlain, kMaskPlain);
    // As Bullet does with its own static bodies: a plain solid collider counts as
    // asleep, so that bodies resting on it are not tested against it every step
    // (a pair is tested while either side is awake). Sync wakes what one moves into.
    h.object->setActivationState(ISLAND_SLEEPING);
  }
  contacts.ObjectsChanged();
  NoteWakeArea(*h.object);
}

void PhysicsWorld::Impl::Detach(ColliderHandle& h) {
  // Versions are counted per node: what was seen through another body means nothing now.
  h.seenValid = false;
  if (h.owner) {
    auto& m = h.owner->members;
    m.erase(std::remove(m.begin(), m.end(), &h), m.end());
    h.owner->dirty = true;
    h.owner = nullptr;
    h.childIndex = -1;
  }
  RemoveObject(h);
}

namespace {
// The pose version of a node's parent (0 for none), read once for the nodes that
// share one: nothing moves while the sync runs.
uint64_t ParentPoseOf(const Node* n, const Node*& memo, uint64_t& version) {
  const Node* p = n->Parent();
  if (!p) return 0;
  if (p != memo) {
    memo = p;
    version = p->PoseVersion();
  }
  return version;
}
}  // namespace

void PhysicsWorld::Impl::Sync(float step) {
  const Node* memoParent = nullptr;
  uint64_t memoPose = 0;
  fixedDt = engine.GetTime().fixedDeltaTime > 0 ? engine.GetTime().fixedDeltaTime : 0.02f;
  // 1. Placement: which body each collider moves with.
  uint64_t structure = Node::StructureVersion();
  bool placement = placementDirty || structure != placementStructure;
  if (!placement)
    for (auto& hp : colliders)
      if (hp->seenTrigger != hp->collider->isTrigger) {
        placement = true;
        break;
      }
  placementStructure = structure;
  placementDirty = false;
  if (placement) contacts.RulesChanged();
  for (auto& hp : colliders) {
    if (!placement) break;
    ColliderHandle& h = *hp;
    h.seenTrigger = h.collider->isTrigger;
    // The nodes between it and its body may have changed.
    h.seenValid = false;
    h.scaleSeenValid = false;
    BodyHandle* owner = OwnerOf(h.collider);
    if (owner != h.owner || (!owner && h.object && h.placedAsTrigger != h.collider->isTrigger)) {
      Detach(h);
      if (owner) {
        owner->members.push_back(&h);
        owner->dirty = true;
        h.owner = owner;
      }
      h.keyValid = false;  // a mesh may switch between hull and triangles
    }
  }
  // 2. Shapes and the poses of plain colliders.
  for (auto& hp : colliders) {
    ColliderHandle& h = *hp;
    // Local versions only grow, so their sum along the way changes with any of them.
    ScaleWitness scale;
    if (h.owner) {
      Node* top = h.owner->node;
      for (Node* n = h.node; n && n != top; n = n->Parent()) scale.path += n->LocalPoseVersion();
      scale.parentPose = ParentPoseOf(top, memoParent, memoPose);
      scale.bodyScale = top->LocalScale();
    } else {
      scale.path = h.node->PoseVersion();
    }
    // The shape is worked out again only where its size or its node's scale may have changed.
    if (!h.keyValid || !h.scaleSeenValid || !(scale == h.scaleSeen) || !SameSize(h)) {
      ShapeKey k = KeyOf(h);
      if (!h.keyValid || !(k == h.key)) {
        shapes.Build(h, k);
        if (h.owner) h.owner->dirty = true;
        else RemoveObject(h);
      }
      h.scaleSeen = scale;
      h.scaleSeenValid = true;
    }
    if (h.owner) {
      if (!h.owner->dirty && h.childIndex >= 0) {
        uint64_t path = scale.path;
        if (h.seenValid && path == h.seenPath && h.collider->center == h.seenCenter) continue;
        btTransform t = ChildTransform(*h.owner, h);
        if (h.owner->direct) {
          if (!IsIdentity(t)) h.owner->dirty = true;
        } else if (!SameTransform(t, h.owner->compound->getChildTransform(h.childIndex))) {
          h.owner->compound->updateChildTransform(h.childIndex, t, true);
        }
        h.seenPath = path;
        h.seenValid = true;
        h.seenCenter = h.collider->center;
      }
      continue;
    }
    if (!h.shape) continue;
    uint64_t nv = scale.path;
    if (!h.object) {
      AddObject(h);
      h.seenNodeVersion = nv;
      h.seenValid = true;
      h.seenCenter = h.collider->center;
      continue;
    }
    if (h.seenValid && nv == h.seenNodeVersion && h.collider->center == h.seenCenter) continue;
    h.seenNodeVersion = nv;
    h.seenValid = true;
    h.seenCenter = h.collider->center;
    Vector3 p;
    Quaternion r;
    ShapePose(h, p, r);
    btTransform t = Bt(p, r);
    if (!SameTransform(t, h.object->getWorldTransform())) {
      NoteWakeArea(*h.object);
      h.object->setWorldTransform(t);
      world.updateSingleAabb(h.object.get());
      NoteWakeArea(*h.object);
    }
  }
  // 3. Bodies: structure, settings, poses; before a step, forces. A body's forces
  // act on it alone, so each is applied as the body is brought in; a body woken
  // below (by a wake area) is noted again.
  if (step > 0) anyAsleepBefore = false;
  for (auto& bp : bodies) {
    BodyHandle& b = *bp;
    SyncBody(b, memoParent, memoPose);
    if (step <= 0) continue;
    if (!b.rb->pending_.empty()) ApplyForces(b, step);
    NoteBeforeStep(b);
  }
  if (WakeAreas() && step > 0) {
    anyAsleepBefore = false;
    for (auto& bp : bodies) NoteBeforeStep(*bp);
  }
  shapes.DropRetired();
}

void PhysicsWorld::Impl::SyncBody(BodyHandle& b, const Node*& memoParent, uint64_t& memoPose) {
  if (b.dirty) {
    RebuildBody(b);
    return;
  }
  if (SettingsChanged(b)) ApplySettings(b);
  Node* n = b.node;
  // Not moved while its local pose and its parent's pose are as last written.
  uint64_t parentPose = ParentPoseOf(n, memoParent, memoPose);
  if (b.writtenValid && n->LocalPoseVersion() == b.writtenLocal && parentPose == b.writtenParent) return;
  b.writtenLocal = n->LocalPoseVersion();
  b.writtenParent = parentPose;
  b.writtenValid = true;
  Vector3 pos = n->Position();
  Quaternion rot = n->Rotation();
  if (b.rb->isKinematic) {
    btTransform t = BodyFrame(b);
    if (!SameTransform(t, b.body->getWorldTransform())) {
      b.body->setWorldTransform(t);
      world.updateSingleAabb(b.body.get());
    }
  } else if (Vector3::Distance(pos, b.writtenPos) > 1e-5f || Quaternion::Angle(rot, b.writtenRot) > 1e-3f) {
    // Moved from code: teleport, keeping the velocity.
    btTransform t = BodyFrame(b);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.body->activate(true);
    world.updateSingleAabb(b.body.get());
  }
  b.writtenPos = pos;
  b.writtenRot = rot;
}

void PhysicsWorld::Impl::WriteBack() {
  // Parents first, so that a child body is placed under its parent's new pose. The
  // order changes only with the hierarchy or the bodies registered.
  std::vector<std::pair<int, BodyHandle*>>& order = writeOrder;
  uint64_t structure = Node::StructureVersion();
  if (writeOrderDirty || structure != writeOrderStructure) {
    order.clear();
    for (auto& bp : bodies) {
      int depth = 0;
      for (Node* n = bp->rb->GetNode()->Parent(); n; n = n->Parent()) ++depth;
      order.push_back({depth, bp.get()});
    }
    std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
    writeOrderStructure = structure;
    writeOrderDirty = false;
  }
  // The world pose goes into the node's local one as Node::SetPosition and
  // SetRotation put it, with the parent's pose read once for the bodies that share
  // it (most hang from one node).
  const Node* parent = nullptr;
  uint64_t parentPose = 0;
  Matrix4 toParent;
  Quaternion fromParent;
  bool parentAtOrigin = false;  // at the world origin, unturned, unscaled: local is world
  allStill = triggerObjects == 0;
  for (auto& [depth, bp] : order) {
    BodyHandle& b = *bp;
    // kinematic: as Sync applied it just before the step.
    bool active = b.body && b.body->isActive();
    bool still = b.body && !b.activeBefore && !active;
    if (b.body) b.body->setUserIndex2(still ? kStill : 0);
    allStill = allStill && still && !b.kinematic;
    if (!active || b.kinematic) continue;
    const btTransform& t = b.body->getWorldTransform();
    // Bullet's rotation is a unit one up to rounding; the node's local rotation is
    // normalized as it is set.
    Quaternion rot = FromBt(t.getRotation());
    // A body whose centre of mass is its node's origin (a lone collider at its
    // centre): rot * (+0, +0, +0) is exactly +0, so the subtraction is left out.
    Vector3 pos = b.comAtOrigin ? FromBt(t.getOrigin()) : FromBt(t.getOrigin()) - rot * b.com;
    Node* n = b.node;
    const Node* p = n->Parent();
    // Parents are written before their children, so a parent's pose is settled by
    // the time its first child comes, and holds for the rest.
    if (p && p != parent) {
      parent = p;
      parentPose = p->PoseVersion();
      toParent = p->WorldToLocalMatrix();
      fromParent = p->Rotation().Inverse();
      parentAtOrigin = p->Position() == Vector3::Zero() && p->Rotation() == Quaternion::Identity() &&
                       p->LossyScale() == Vector3::One();
    }
    if (!p || parentAtOrigin) {
      n->SetLocalPosition(pos);
      n->SetLocalRotation(rot);
    } else {
      n->SetLocalPosition(toParent.MultiplyPoint(pos));
      n->SetLocalRotation(fromParent * rot);
    }
    b.writtenPos = pos;
    b.writtenRot = rot;
    b.writtenLocal = n->LocalPoseVersion();
    b.writtenParent = p ? parentPose : 0;
    b.writtenValid = true;
  }
}

}  // namespace hf
