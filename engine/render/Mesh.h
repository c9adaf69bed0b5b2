#pragma once
// Mesh data: positions, normals, texture coordinates, triangles and blend shapes.
// The renderer uploads it; physics builds mesh colliders and hit texture
// coordinates from it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"

namespace hf {

struct BlendShape {
  std::string name;
  std::vector<Vector3> deltaPositions;  ///< one per vertex, added at full (100) weight
  std::vector<Vector3> deltaNormals;    ///< optional; empty means unchanged normals
};

class Mesh : public Asset {
 public:
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> indices;  ///< triangles, three per face
  std::vector<BlendShape> blendShapes;

  int VertexCount() const { return static_cast<int>(positions.size()); }
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
  /// Axis-aligned bounds in mesh space.
  void Bounds(Vector3& min, Vector3& max) const;
  /// Bumped whenever the data changes, so uploaded copies know to refresh.
  uint64_t version = 0;
};

}  // namespace hf
