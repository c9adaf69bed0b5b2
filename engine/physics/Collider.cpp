/*
 * Ties colliders to the physics world and checks their settings. Enabling a collider registers it
 * and disabling removes it; in between, the world reads the fields itself at each sync, so nothing
 * here pushes changes to it. The mesh lookup in SharedMesh serves the centre, the validation and
 * the world's shape building alike.
 */
#include "engine/physics/Collider.h"

#include "engine/data/Validation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace hf {

void Collider::OnEnable() { PhysicsWorld::Get().Add(this); }

void Collider::OnDisable() {
  // Find rather than Get: switching off must not create a world just to leave it.
  if (auto* w = PhysicsWorld::Find()) w->Remove(this);
}

// The nearest active, enabled body wins, starting at the collider's own node. Triggers get an
// answer too, though the world never makes them members of that body.
Rigidbody* Collider::AttachedRigidbody() const {
  for (Node* n = GetNode(); n; n = n->Parent())
    for (auto& c : n->Components())
      if (c->ClassId().IsA(Rigidbody::StaticClassId()) && c->IsActiveAndEnabled()) return static_cast<Rigidbody*>(c.get());
  return nullptr;
}

Vector3 Collider::WorldCenter() const {
  Node* n = GetNode();
  if (!n) return center;
  Vector3 c = center;
  if (Kind() == ColliderKind::Mesh) {
    // A mesh's centre is the middle of its bounds.
    if (auto mesh = static_cast<const MeshCollider*>(this)->SharedMesh(); mesh && !mesh->positions.empty()) {
      Vector3 lo, hi;
      mesh->Bounds(lo, hi);
      // Added before TransformPoint so that the node's scale applies to it: bounds (0,0,0) to
      // (2,2,2) shift the centre by (1,1,1) local units.
      c += (lo + hi) * 0.5f;
    }
  }
  return n->TransformPoint(c);
}

void BoxCollider::Validate(ValidationReport& report) const {
  if (size.x < 0 || size.y < 0 || size.z < 0) report.Fault(GetNode(), "BoxCollider: size must not be negative");
}

void SphereCollider::Validate(ValidationReport& report) const {
  // Written as a negation so that NaN is reported too.
  if (!(radius > 0)) report.Fault(GetNode(), "SphereCollider: radius must be above zero");
}

void CapsuleCollider::Validate(ValidationReport& report) const {
  if (!(radius > 0)) report.Fault(GetNode(), "CapsuleCollider: radius must be above zero");
  if (height < 0) report.Fault(GetNode(), "CapsuleCollider: height must not be negative");
  if (direction < 0 || direction > 2) report.Fault(GetNode(), "CapsuleCollider: direction must be 0 (X), 1 (Y) or 2 (Z)");
}

std::shared_ptr<Mesh> MeshCollider::SharedMesh() const {
  if (mesh) return mesh;
  if (auto* r = GetComponent<MeshRenderer>()) return r->mesh;
  return nullptr;
}

void MeshCollider::Validate(ValidationReport& report) const {
  auto m = SharedMesh();
  if (!m) report.Fault(GetNode(), "MeshCollider: no mesh (set `mesh` or add a MeshRenderer with one)");
  else if (m->indices.size() < 3) report.Fault(GetNode(), "MeshCollider: mesh \"" + m->Name() + "\" has no triangles");
}

HF_REGISTER_COMPONENT(BoxCollider)
HF_REGISTER_COMPONENT(SphereCollider)
HF_REGISTER_COMPONENT(CapsuleCollider)
HF_REGISTER_COMPONENT(MeshCollider)

}  // namespace hf
