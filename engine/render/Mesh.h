#pragma once
// Mesh data: positions, normals, texture coordinates, triangles and blend shapes.
// The renderer uploads it; physics builds mesh colliders and hit texture
// coordinates from it.
//
// Winding: a triangle (a, b, c) faces the side that Cross(b - a, c - a) points
// to. Our axes are left-handed (+X right, +Y up, +Z forward), so a front face
// runs clockwise as seen from the front; an OpenGL renderer draws with
// glFrontFace(GL_CW) (the camera's view matrix keeps the on-screen winding).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
  /// Axis-aligned bounds in mesh space (both zero for an empty mesh).
  void Bounds(Vector3& min, Vector3& max) const;
  /// Bumped whenever the data changes, so uploaded copies know to refresh.
  uint64_t version = 0;
  /// Call after editing the data in place.
  void MarkChanged() { ++version; }
  /// Takes the data of `fresh` (a mesh just read) as one change, keeping this asset's name.
  void Assign(Mesh&& fresh);

  /// Smooth normals from the faces around each vertex (area weighted).
  void RecalculateNormals();
  /// Index of the blend shape with this name, or -1.
  int FindBlendShape(std::string_view name) const;
  /// Checks that the lists agree (normals, uvs and deltas one per vertex or empty,
  /// indices in range); on failure returns false with a short phrase in `error`.
  bool IsConsistent(std::string& error) const;
};

/// Meshes generated in code; as assets they are named "primitive:<kind>".
/// Sizes follow common engine defaults: cube 1 x 1 x 1; sphere 1 across;
/// cylinder and capsule 2 high and 1 across, along Y; plane 10 x 10 on XZ facing
/// +Y; quad 1 x 1 on XY facing -Z (towards a camera that looks along +Z).
/// All are centred on the origin, with unit normals and texture coordinates in 0..1.
namespace Primitives {
std::shared_ptr<Mesh> Cube();
std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
std::shared_ptr<Mesh> Cylinder(int segments = 24);
std::shared_ptr<Mesh> Capsule(int segments = 24, int rings = 8);
std::shared_ptr<Mesh> Plane(int divisions = 10);
std::shared_ptr<Mesh> Quad();
/// "cube", "sphere", "cylinder", "capsule", "plane" or "quad"; null for anything else.
std::shared_ptr<Mesh> ByKind(std::string_view kind);
}  // namespace Primitives

/// Reads Wavefront OBJ text: v, vt, vn and f (a, a/b, a//c, a/b/c, negative
/// indices counted from the end); polygons are split into triangle fans; o, g, s,
/// usemtl, mtllib, l and other statements are ignored. Positions are taken as they
/// stand in our axes and faces keep their listed order. Vertices without a normal
/// get smooth ones from their faces; without a texture coordinate, (0, 0).
/// A broken line is skipped with one message "<file>:<line>: <problem>" in
/// `errors`; returns false when nothing drawable is left.
bool ParseObj(std::string_view text, const std::string& file, Mesh& out, std::vector<std::string>& errors);

/// The binary mesh file (".mesh"), the form content/ ships (tools/meshgen.py writes it): a header
/// (8-byte magic, then little-endian u32s: version, flags 1 normals | 2 texture coordinates, vertex
/// count, index count, bytes per index 2 or 4), then positions, normals and texture coordinates as
/// float arrays and the indices, copied as they lie. Any damage (a truncated or padded file, wrong
/// magic or version, counts that disagree with the size, an index out of range, a number that is not
/// finite) fails with a short phrase in `problem`, leaving `out` as it was.
bool ReadMeshFile(std::string_view bytes, Mesh& out, std::string& problem);
/// The binary mesh file of `mesh` (2-byte indices up to 65536 vertices).
std::string WriteMeshFile(const Mesh& mesh);

/// Mesh assets by name:
///   "primitive:cube" ...         a generated mesh (see Primitives)
///   "meshes/fridge.mesh"         a binary mesh file under content/
///   "meshes/fridge.obj"          an OBJ file under content/
///   "meshes/web.json"            a mesh with blend shapes, under content/:
///       {"mesh": "meshes/web.mesh",
///        "blendShapes": [{"name": "Top", "mesh": "meshes/web_top.mesh"}, ...]}
///     each shape's mesh has the same vertices in the same order; the shape is
///     its difference from the base (positions, and normals).
/// Bad lines of an OBJ file are reported one per line and skipped.
std::shared_ptr<Mesh> LoadMesh(const std::string& name, std::string& error);

}  // namespace hf
