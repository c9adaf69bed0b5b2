/*
 * Turns a collider's size, world scale and mesh into a Bullet collision shape. KeyOf records what
 * the shape depends on, Sync compares that with the key stored in the handle, and Build makes a
 * new shape when the two differ. Boxes and convex hulls of equal form are shared through caches,
 * while spheres, capsules and triangle meshes are made for one collider. Replaced shapes wait in
 * the retired lists until DropRetired, which Sync calls after its bodies have been rebuilt.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Handles.h"

namespace hf {

namespace {

// Lower bound for box half extents and for sphere and capsule radii, so a size or scale of zero
// still gives a shape with some volume.
constexpr float kMinExtent = 1e-4f;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vector3 MaxEach(Vector3 v, float m) { return {std::max(v.x, m), std::max(v.y, m), std::max(v.z, m)}; }

}  // namespace

// Slots of p that a kind doesn't use stay 0, so comparing two keys of one kind is exact. The
// collider's center is left out: Sync follows it through seenCenter and moves the shape instead of
// building another.
ShapeKey KeyOf(const ColliderHandle& h) {
  ShapeKey k;
  const Collider* c = h.collider;
  k.kind = c->Kind();
  k.scale = c->GetNode()->LossyScale();
  switch (k.kind) {
    case ColliderKind::Box: {
      auto* b = static_cast<const BoxCollider*>(c);
      k.p[0] = b->size.x, k.p[1] = b->size.y, k.p[2] = b->size.z;
      break;
    }
    case ColliderKind::Sphere:
      k.p[0] = static_cast<const SphereCollider*>(c)->radius;
      break;
    case ColliderKind::Capsule: {
      auto* cc = static_cast<const CapsuleCollider*>(c);
      k.p[0] = cc->radius, k.p[1] = cc->height, k.p[2] = float(cc->direction);
      break;
    }
    case ColliderKind::Mesh: {
      auto* m = static_cast<const MeshCollider*>(c);
      auto mesh = m->SharedMesh();
      k.mesh = mesh.get();
      k.meshVersion = mesh ? mesh->version : 0;
      // A mesh that moves with a body must be a hull, because Bullet's BVH triangle shape is meant
      // for static geometry. The owner therefore has to be settled before the key is taken, as
      // Sync does in its placement pass.
      k.hull = m->convex || h.owner != nullptr;
      break;
    }
  }
  return k;
}

void ShapeCache::Retire(ColliderHandle& h) {
  if (h.shape) retiredShapes_.push_back(std::move(h.shape));
  if (h.triangleArray) retiredArrays_.push_back(std::move(h.triangleArray));
}

void ShapeCache::Retire(std::unique_ptr<btCompoundShape> compound) {
  if (compound) retiredCompounds_.push_back(std::move(compound));
}

void ShapeCache::DropRetired() {
  retiredShapes_.clear();
  retiredArrays_.clear();
  retiredCompounds_.clear();
}

// k must be fresh from KeyOf for this same handle: scale and the hull choice are read from k, but
// box, sphere and capsule sizes are read from the collider again.
void ShapeCache::Build(ColliderHandle& h, const ShapeKey& k) {
  Retire(h);
  h.isTriangles = false;
  h.shapeOffset = {};
  h.mesh.reset();
  h.vertices.clear();
  h.triangles.clear();
  Vector3 s = Abs(k.scale);
  const Collider* c = h.collider;
  switch (k.kind) {
    case ColliderKind::Box: {
      Vector3 half = MaxEach(Abs(Vector3::Scale(static_cast<const BoxCollider*>(c)->size, s)) * 0.5f, kMinExtent);
      // The margin shrinks with the thinnest side, so it can't swallow a thin box. Half extents of
      // 0.5, 0.5 and 0.05 give 0.01 rather than 0.04.
      float margin = std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z}));
      auto& cached = boxCache_[{half.x, half.y, half.z, margin}];
      if (!cached) {
        cached = std::make_shared<btBoxShape>(ToBt(half));
        cached->setMargin(margin);
        // Face clipping gives flat contacts several points, so boxes settle without rocking.
        cached->initializePolyhedralFeatures();
      }
      h.shape = cached;
      // Trimming drops entries held by the cache alone. It runs after h.shape has taken its
      // reference, so the box just chosen survives.
      TrimShapeCache(boxCache_);
      break;
    }
    case ColliderKind::Sphere: {
      // A sphere can't be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
      // becomes 1.5.
      float r = std::fabs(static_cast<const SphereCollider*>(c)->radius) * std::max({s.x, s.y, s.z});
      h.shape = std::make_unique<btSphereShape>(std::max(r, kMinExtent));
      break;
    }
    case ColliderKind::Capsule: {
      auto* cc = static_cast<const CapsuleCollider*>(c);
      int axis = std::clamp(cc->direction, 0, 2);
      float along = s[axis];
      float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      float r = std::max(std::fabs(cc->radius) * across, kMinExtent);
      // Bullet wants the length between the cap centres, while height counts the caps too. Radius
      // 0.5 and height 2 along y at scale (1, 3, 1) give r = 0.5 and cyl = 6 - 1 = 5; when the
      // caps use up the height, cyl is 0 and a sphere remains.
      float cyl = std::max(0.0f, std::fabs(cc->height) * along - 2 * r);
      if (axis == 0) h.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (axis == 1) h.shape = std::make_unique<btCapsuleShape>(r, cyl);
      else h.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      break;
    }
    case ColliderKind::Mesh:
      BuildMesh(h, k);
      break;
  }
  // The key is stored even when BuildMesh left no shape, so an unusable mesh is not tried again
  // until its key changes.
  h.key = k;
  h.keyValid = true;
}

void ShapeCache::BuildMesh(ColliderHandle& h, const ShapeKey& k) {
  auto* mc = static_cast<const MeshCollider*>(h.collider);
  std::shared_ptr<Mesh> mesh = mc->SharedMesh();
  const std::string where = "MeshCollider on " + h.collider->GetNode()->Path();
  if (!mesh) {
    Log::ErrorOnce(where + ": no mesh (set `mesh` or add a MeshRenderer with one); it takes no part in physics");
    return;
  }
  if (mesh->positions.empty() || mesh->indices.size() < 3) {
    Log::ErrorOnce(where + ": mesh \"" + mesh->Name() + "\" has no triangles; it takes no part in physics");
    return;
  }
  h.mesh = mesh;
  const Vector3 scale = k.scale;
  if (k.hull) {
    HullKey key{mesh.get(), mesh->version, scale};
    if (auto it = hullCache_.find(key); it != hullCache_.end() && it->second.mesh == mesh) {
      h.shapeOffset = it->second.mid;
      h.shape = it->second.shape;
      return;
    }
    Vector3 lo = Vector3::Scale(mesh->positions[0], scale), hi = lo;
    for (const Vector3& p : mesh->positions) {
      Vector3 q = Vector3::Scale(p, scale);
      lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
      hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    // The points are stored relative to the middle of their bounds, and shapeOffset carries that
    // middle so the hull can be placed back where the mesh is. Bounds of 0 to 4 on x give an
    // offset of 2 and points from -2 to 2.
    Vector3 mid = (lo + hi) * 0.5f;
    auto hull = std::make_shared<btConvexHullShape>();
    for (const Vector3& p : mesh->positions) hull->addPoint(ToBt(Vector3::Scale(p, scale) - mid), false);
    // Needed because addPoint was told not to update the bounds for each point.
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(0.005f);
    hull->initializePolyhedralFeatures();
    h.shapeOffset = mid;
    h.shape = hull;
    TrimShapeCache(hullCache_);
    hullCache_[key] = {mesh, hull, mid};
    return;
  }
  h.vertices.reserve(mesh->positions.size() * 3);
  for (const Vector3& p : mesh->positions) {
    Vector3 q = Vector3::Scale(p, scale);
    h.vertices.insert(h.vertices.end(), {q.x, q.y, q.z});
  }
  // Indices left over after the last full triangle are dropped: 8 indices make 2 triangles.
  size_t triCount = mesh->indices.size() / 3;
  h.triangles.resize(triCount * 3);
  bool bad = false;
  for (size_t i = 0; i < triCount * 3; ++i) {
    uint32_t v = mesh->indices[i];
    if (v >= mesh->positions.size()) {
      v = 0;  // keeps triangle numbering; the triangle collapses to a point
      bad = true;
    }
    h.triangles[i] = static_cast<int>(v);
  }
  if (bad) Log::ErrorOnce(where + ": mesh \"" + mesh->Name() + "\" has indices past its vertices; those triangles are skipped");
  // Bullet keeps pointers into h.triangles and h.vertices and copies neither, so both are filled
  // completely before this.
  h.triangleArray = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(triCount), h.triangles.data(), 3 * sizeof(int), static_cast<int>(mesh->positions.size()),
      h.vertices.data(), 3 * sizeof(btScalar));
  h.shape = std::make_unique<btBvhTriangleMeshShape>(h.triangleArray.get(), true);
  h.isTriangles = true;
}

}  // namespace hf
