/*
 * Finds the nearest mesh triangle along a ray, and turns positions on a triangle into corner
 * weights and texture coordinates. RaycastMesh walks the triangles one by one and blends the
 * winner's uvs through TriangleTextureCoord; Barycentric gives the same weights for a point
 * already known.
 */
#include "engine/physics/MeshRaycast.h"

#include <cmath>

namespace hf {

bool RaycastMesh(const Mesh& mesh, const Matrix4& meshToWorld, const Ray& ray, float maxDistance, MeshRayHit& hit) {
  // Work in mesh space: with the direction transformed but not renormalised, the
  // ray parameter stays the world distance.
  Matrix4 toLocal = meshToWorld.Inverse();
  Vector3 o = toLocal.MultiplyPoint(ray.origin);
  Vector3 d = toLocal.MultiplyVector(ray.direction);
  const auto& p = mesh.positions;
  const auto& idx = mesh.indices;
  // Starts at the limit and shrinks with each hit, so one comparison enforces both range and
  // nearness.
  float best = maxDistance;
  int bestTri = -1;
  float bestU = 0, bestV = 0;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    if (idx[t] >= p.size() || idx[t + 1] >= p.size() || idx[t + 2] >= p.size()) continue;
    Vector3 a = p[idx[t]], b = p[idx[t + 1]], c = p[idx[t + 2]];
    // Moller-Trumbore, two-sided.
    Vector3 e1 = b - a, e2 = c - a;
    Vector3 q = Vector3::Cross(d, e2);
    float det = Vector3::Dot(e1, q);
    // Near zero, the ray runs along the triangle's plane or the triangle has no area, and the
    // division would blow up.
    if (std::fabs(det) < 1e-12f) continue;
    float inv = 1.0f / det;
    Vector3 s = o - a;
    float u = Vector3::Dot(s, q) * inv;
    if (u < 0 || u > 1) continue;
    Vector3 r = Vector3::Cross(s, e1);
    float v = Vector3::Dot(d, r) * inv;
    if (v < 0 || u + v > 1) continue;
    float dist = Vector3::Dot(e2, r) * inv;
    if (dist < 0 || dist > best) continue;
    best = dist;
    bestTri = static_cast<int>(t / 3);
    bestU = u;
    bestV = v;
  }
  if (bestTri < 0) return false;
  hit.triangleIndex = bestTri;
  hit.distance = best;
  hit.point = ray.GetPoint(best);
  hit.barycentric = {1 - bestU - bestV, bestU, bestV};
  hit.textureCoord = TriangleTextureCoord(mesh, bestTri, hit.barycentric);
  return true;
}

// Any offset from the plane is perpendicular to both edges, so it drops out of the dot products.
// With a (0,0,0), b (2,0,0), c (0,2,0) and p (0.5,1,3), den is 16, v 4/16 and w 8/16, giving
// (0.25, 0.25, 0.5). A triangle without area puts all weight on a.
Vector3 Barycentric(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
  Vector3 v0 = b - a, v1 = c - a, v2 = p - a;
  float d00 = Vector3::Dot(v0, v0), d01 = Vector3::Dot(v0, v1), d11 = Vector3::Dot(v1, v1);
  float d20 = Vector3::Dot(v2, v0), d21 = Vector3::Dot(v2, v1);
  float den = d00 * d11 - d01 * d01;
  if (std::fabs(den) < 1e-20f) return {1, 0, 0};
  float v = (d11 * d20 - d01 * d21) / den;
  float w = (d00 * d21 - d01 * d20) / den;
  return {1 - v - w, v, w};
}

Vector2 TriangleTextureCoord(const Mesh& mesh, int triangle, Vector3 w) {
  size_t t = static_cast<size_t>(triangle) * 3;
  if (triangle < 0 || t + 2 >= mesh.indices.size() || mesh.uvs.empty()) return {};
  uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
  // The uv list may be shorter than the positions, so it needs its own check.
  if (i0 >= mesh.uvs.size() || i1 >= mesh.uvs.size() || i2 >= mesh.uvs.size()) return {};
  return mesh.uvs[i0] * w.x + mesh.uvs[i1] * w.y + mesh.uvs[i2] * w.z;
}

}  // namespace hf
