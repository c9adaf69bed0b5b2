#pragma once
// Collision shapes: what a collider's shape is built from (ShapeKey), building it
// for the node's world scale, and the cache that shares hulls and boxes of one form.
// Private to the physics area.

#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/physics/Collider.h"

namespace hf {

struct ColliderHandle;

struct ShapeKey {
  ColliderKind kind = ColliderKind::Box;
  float p[4] = {0, 0, 0, 0};
  Vector3 scale;
  const Mesh* mesh = nullptr;
  uint64_t meshVersion = 0;
  bool hull = false;
  bool operator==(const ShapeKey& o) const {
    return kind == o.kind && p[0] == o.p[0] && p[1] == o.p[1] && p[2] == o.p[2] && p[3] == o.p[3] &&
           scale == o.scale && mesh == o.mesh && meshVersion == o.meshVersion && hull == o.hull;
  }
};

/// What the collider's shape would be built from now; a different key means a new shape.
ShapeKey KeyOf(const ColliderHandle& h);

// A node's world scale is the product of the local scales up the hierarchy. These
// stand for it without working it out: for a collider of its own, its node's pose
// version (which changes with any of them); for a body's member, the sum of the
// local versions from its node up to the body's, the body node's own scale and its
// parent's pose version (the body's node is moved at every step, but only in place
// and turn).
struct ScaleWitness {
  uint64_t path = 0, parentPose = 0;
  Vector3 bodyScale;
  bool operator==(const ScaleWitness& o) const {
    return path == o.path && parentPose == o.parentPose && bodyScale == o.bodyScale;
  }
};

class ShapeCache {
 public:
  /// Gives the collider a shape built from `k` (none for a mesh collider without
  /// triangles); its old shape is retired.
  void Build(ColliderHandle& h, const ShapeKey& k);
  /// Keeps the collider's shape (and its triangles) alive until DropRetired: a
  /// compound may still point at it until its body is rebuilt.
  void Retire(ColliderHandle& h);
  void Retire(std::unique_ptr<btCompoundShape> compound);
  /// At the end of a sync, when no body points at a retired shape any more.
  void DropRetired();

 private:
  void BuildMesh(ColliderHandle& h, const ShapeKey& k);

  // Shapes that a compound may still point at until its body is rebuilt.
  std::vector<std::shared_ptr<btCollisionShape>> retiredShapes_;
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> retiredArrays_;
  std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds_;
  // Hulls and boxes by their form, so that a scene loaded again (or a prop repeated)
  // does not work out the same faces again: a hull's faces and edges take longer to
  // find than the rest of a level's first step. Entries nobody uses are dropped when
  // the cache grows past kShapeCacheSize.
  struct HullKey {
    const Mesh* mesh;
    uint64_t version;
    Vector3 scale;
    bool operator<(const HullKey& o) const {
      return std::tie(mesh, version, scale.x, scale.y, scale.z) <
             std::tie(o.mesh, o.version, o.scale.x, o.scale.y, o.scale.z);
    }
  };
  struct HullEntry {
    std::shared_ptr<Mesh> mesh;  // keeps the key's pointer from being reused
    std::shared_ptr<btConvexHullShape> shape;
    Vector3 mid;
  };
  std::map<HullKey, HullEntry> hullCache_;
  std::map<std::tuple<float, float, float, float>, std::shared_ptr<btBoxShape>> boxCache_;
  static constexpr size_t kShapeCacheSize = 512;
  template <class Map>
  static void TrimShapeCache(Map& cache) {
    if (cache.size() < kShapeCacheSize) return;
    std::erase_if(cache, [](const auto& kv) {
      if constexpr (requires { kv.second.shape; }) return kv.second.shape.use_count() == 1;
      else return kv.second.use_count() == 1;
    });
  }
};

}  // namespace hf
