#pragma once
// Ray against the triangles of a mesh, for texture coordinates under a hit.

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace hf {

struct MeshRayHit {
  int triangleIndex = -1;
  float distance = 0;  ///< world units along the ray
  Vector3 point;       ///< world space
  Vector3 barycentric; ///< weights of the triangle's three corners, in index order
  Vector2 textureCoord;  ///< (0, 0) when the mesh has no texture coordinates
};

/// Nearest triangle of `mesh` (placed in the world by `meshToWorld`) crossed by
/// `ray` within `maxDistance`, from either side.
bool RaycastMesh(const Mesh& mesh, const Matrix4& meshToWorld, const Ray& ray, float maxDistance, MeshRayHit& hit);

/// Barycentric weights of point `p` on triangle (a, b, c), projected onto its plane.
Vector3 Barycentric(Vector3 p, Vector3 a, Vector3 b, Vector3 c);
/// Texture coordinate of a mesh triangle at barycentric weights `w` ((0, 0) without uvs).
Vector2 TriangleTextureCoord(const Mesh& mesh, int triangle, Vector3 w);

}  // namespace hf
