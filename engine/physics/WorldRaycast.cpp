// Ray queries against the world: the nearest collider a ray hits, and on a mesh
// collider the triangle and texture coordinate there.

#include <algorithm>

#include "engine/physics/MeshRaycast.h"
#include "engine/physics/WorldImpl.h"

namespace hf {

namespace {

// Bullet needs a finite ray.
constexpr float kLongestRay = 1e5f;

// Bullet asks needsCollision for each object whose bounds the ray meets, then reports hits on its
// shapes through addSingleResult, in no promised order. The nearest accepted hit is kept.
struct NearestRay final : btCollisionWorld::RayResultCallback {
  NearestRay(uint32_t mask, QueryTriggers t) : layerMask(mask), triggers(t) {
    m_collisionFilterGroup = kGroupQuery;
    m_collisionFilterMask = kGroupPlain | kGroupBody | kGroupTrigger;
  }
  bool Accept(const ColliderHandle* h) const {
    if (!h) return false;
    const Collider* c = h->collider;
    if (triggers == QueryTriggers::Ignore && c->isTrigger) return false;
    int layer = c->GetNode()->Layer();
    // The range test comes first because shifting a 32-bit mask by a negative count or by 32 and
    // more is undefined. A mask of 5 lets layers 0 and 2 through.
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!RayResultCallback::needsCollision(proxy)) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj->getUserIndex() == kUserCollider) return Accept(static_cast<const ColliderHandle*>(obj->getUserPointer()));
    return true;  // a body's colliders are checked one by one as they are hit
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* obj = r.m_collisionObject;
    int child = -1, triangle = -1;
    // For a compound, Bullet passes the child's index in m_triangleIndex; a body with a single
    // direct shape brings no shape info and counts as child 0.
    if (obj->getUserIndex() == kUserBody) child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    ColliderHandle* h = Resolve(obj, child);
    // Returning the old fraction leaves the ray at its present length, so a filtered collider
    // doesn't hide what lies behind it.
    if (!Accept(h) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    if (obj->getUserIndex() == kUserCollider && h->isTriangles && r.m_localShapeInfo)
      triangle = r.m_localShapeInfo->m_triangleIndex;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = obj;
    best = h;
    bestTriangle = triangle;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return m_closestHitFraction;
  }
  uint32_t layerMask;
  QueryTriggers triggers;
  ColliderHandle* best = nullptr;
  int bestTriangle = -1;
  btVector3 normal{0, 1, 0};
};

// Texture coordinate of a hit on a mesh collider.
void MeshHitDetails(const ColliderHandle& h, int triangle, const Ray& ray, float maxDistance, RaycastHit& hit) {
  const auto* mc = static_cast<const MeshCollider*>(h.collider);
  // The mesh the shape was built from comes first, since the triangle number refers to that one.
  std::shared_ptr<Mesh> mesh = h.mesh ? h.mesh : mc->SharedMesh();
  if (!mesh) return;
  // Triangle 4 uses entries 12 to 14, so the list must hold at least 15.
  if (h.isTriangles && triangle >= 0 && size_t(triangle) * 3 + 2 < h.triangles.size()) {
    Vector3 p;
    Quaternion r;
    ShapePose(h, p, r);
    auto corner = [&](int k) {
      size_t v = size_t(h.triangles[size_t(triangle) * 3 + k]) * 3;
      // The stored vertices already carry the scale, so rotation and translation are enough here.
      return p + r * Vector3{h.vertices[v], h.vertices[v + 1], h.vertices[v + 2]};
    };
    hit.triangleIndex = triangle;
    hit.barycentric = Barycentric(hit.point, corner(0), corner(1), corner(2));
    hit.textureCoord = TriangleTextureCoord(*mesh, triangle, hit.barycentric);
    hit.hasTextureCoord = !mesh->uvs.empty();
    return;
  }
  // A hull: find the mesh triangle the ray crosses.
  Node* n = h.collider->GetNode();
  Quaternion r = n->Rotation();
  Vector3 s = n->LossyScale();
  Matrix4 toWorld = Matrix4::TRS(n->Position() + r * Vector3::Scale(h.collider->center, s), r, s);
  MeshRayHit mh;
  // A hull spans the hollows of its mesh, so the ray may hit it and still miss every triangle. The
  // hit then stands without triangle details.
  if (!RaycastMesh(*mesh, toWorld, ray, maxDistance, mh)) return;
  hit.triangleIndex = mh.triangleIndex;
  hit.barycentric = mh.barycentric;
  hit.textureCoord = mh.textureCoord;
  hit.hasTextureCoord = !mesh->uvs.empty();
}
}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers) {
  // Written as a negation so that a NaN distance is refused as well.
  if (!(maxDistance > 0) || ray.direction.SqrMagnitude() < 1e-12f) return false;
  // A step of 0 brings moved nodes and changed shapes in without applying queued forces.
  impl_->Sync();
  float length = std::min(maxDistance, kLongestRay);
  btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * length);
  NearestRay cb(layerMask, triggers);
  impl_->world.rayTest(from, to, cb);
  if (!cb.best) return false;
  // Reset only once something was hit; on a miss the caller's hit keeps its old contents.
  hit = RaycastHit{};
  hit.collider = cb.best->collider;
  hit.node = hit.collider->GetNode();
  // Triggers have no owner even when they sit on a body, so theirs is looked up through the
  // collider.
  hit.rigidbody = cb.best->owner ? cb.best->owner->rb : hit.collider->AttachedRigidbody();
  hit.distance = float(cb.m_closestHitFraction) * length;
  hit.point = ray.GetPoint(hit.distance);
  Vector3 n = FromBt(cb.normal).Normalized();
  // The normal is turned against the ray: going down (0, -1, 0) onto a normal of (0, -1, 0), the
  // dot product is 1 and the result is (0, 1, 0).
  hit.normal = Vector3::Dot(n, ray.direction) > 0 ? -n : n;
  if (hit.collider->Kind() == ColliderKind::Mesh) MeshHitDetails(*cb.best, cb.bestTriangle, ray, length, hit);
  return true;
}

}  // namespace hf
