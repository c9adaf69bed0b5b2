/*
 * Replaces mesh data in one go, derives bounds and normals from it, and checks that its lists fit
 * together. The two methods that write the mesh end in MarkChanged, so each counts as one version
 * step; the rest leave the mesh untouched. RecalculateNormals steps over broken indices, while
 * IsConsistent reports them.
 */
#include "engine/render/Mesh.h"

namespace hf {

void Mesh::Assign(Mesh&& fresh) {
  // Member by member: an asset has no move assignment, and a copy would double a large load.
  positions = std::move(fresh.positions);
  normals = std::move(fresh.normals);
  uvs = std::move(fresh.uvs);
  indices = std::move(fresh.indices);
  blendShapes = std::move(fresh.blendShapes);
  // The version counts on from this mesh's own value; the one in `fresh` is not taken over.
  MarkChanged();
}

void Mesh::Bounds(Vector3& min, Vector3& max) const {
  if (positions.empty()) {
    min = max = Vector3::Zero();
    return;
  }
  min = max = positions[0];
  for (const Vector3& p : positions)
    for (int i = 0; i < 3; ++i) {
      min[i] = std::min(min[i], p[i]);
      max[i] = std::max(max[i], p[i]);
    }
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> acc(positions.size());
  // `t + 2` leaves out an incomplete triangle at the end: with 7 indices the loop runs for t = 0
  // and 3 only.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Unnormalised: the cross product's length weights each face by its area.
    Vector3 n = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    acc[a] += n;
    acc[b] += n;
    acc[c] += n;
  }
  normals.resize(positions.size());
  for (size_t i = 0; i < acc.size(); ++i) {
    Vector3 n = acc[i].Normalized();
    // A vertex in no face, or only in faces without area, has a zero sum and gets Up, so that no
    // normal is left without a length.
    normals[i] = n.SqrMagnitude() > 0 ? n : Vector3::Up();
  }
  MarkChanged();
}

int Mesh::FindBlendShape(std::string_view name) const {
  // When names repeat, the first shape wins.
  for (size_t i = 0; i < blendShapes.size(); ++i)
    if (blendShapes[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Mesh::IsConsistent(std::string& error) const {
  size_t n = positions.size();
  if (!normals.empty() && normals.size() != n) {
    error = std::to_string(normals.size()) + " normals for " + std::to_string(n) + " vertices";
    return false;
  }
  if (!uvs.empty() && uvs.size() != n) {
    error = std::to_string(uvs.size()) + " texture coordinates for " + std::to_string(n) + " vertices";
    return false;
  }
  if (indices.size() % 3 != 0) {
    error = std::to_string(indices.size()) + " indices is not a whole number of triangles";
    return false;
  }
  for (uint32_t i : indices)
    if (i >= n) {
      error = "index " + std::to_string(i) + " is out of range (" + std::to_string(n) + " vertices)";
      return false;
    }
  for (const BlendShape& s : blendShapes) {
    if (s.deltaPositions.size() != n || (!s.deltaNormals.empty() && s.deltaNormals.size() != n)) {
      error = "blend shape \"" + s.name + "\" does not have one delta per vertex";
      return false;
    }
  }
  return true;
}

}  // namespace hf
