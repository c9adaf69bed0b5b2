/*
 * Generates the built-in shapes as indexed triangle meshes. Each generator makes an empty mesh,
 * adds vertices with normals and uvs through a Builder, joins them by index and hands the result
 * to Named(). Round shapes are grids of rows bent round the Y axis, with the first column repeated
 * at the end. Normals must be in place before triangles are added, because they decide which way a
 * triangle faces.
 */
#include <cmath>

#include "engine/render/Mesh.h"

namespace hf {

namespace {

class Builder {
 public:
  explicit Builder(Mesh& m) : m_(m) {}

  // Returns the new vertex's index. Nothing is merged: corners that share a position but differ in
  // normal or uv stay separate vertices.
  uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
    m_.positions.push_back(p);
    m_.normals.push_back(n.Normalized());
    m_.uvs.push_back(uv);
    return static_cast<uint32_t>(m_.positions.size() - 1);
  }

  // Winding is taken from the vertex normals, so every generator can list corners
  // in whatever order its loops give them; slivers (pole corners) are dropped.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    // The cross product's length is twice the triangle's area, so its square is near zero when two
    // corners coincide or all three lie on a line.
    Vector3 face = Vector3::Cross(m_.positions[b] - m_.positions[a], m_.positions[c] - m_.positions[a]);
    if (face.SqrMagnitude() < 1e-14f) return;
    Vector3 outward = m_.normals[a] + m_.normals[b] + m_.normals[c];
    // A negative dot product means the face points against its vertex normals; swapping two
    // corners reverses it.
    if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
    m_.indices.insert(m_.indices.end(), {a, b, c});
  }

  // Corners must follow one another round the quad, in either direction, because it is cut along
  // the diagonal a-c.
  void QuadFace(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // Rows of `columns` vertices each, joined into quads row by row.
  void JoinRows(uint32_t first, int rows, int columns) {
    // The rows must lie one after another in the vertex list. With first = 0 and columns = 4, the
    // first quad is 0, 1, 5, 4. A single row or column yields no quads.
    for (int r = 0; r + 1 < rows; ++r)
      for (int c = 0; c + 1 < columns; ++c) {
        uint32_t i0 = first + r * columns + c;
        uint32_t i1 = i0 + 1;
        uint32_t i2 = i0 + columns + 1;
        uint32_t i3 = i0 + columns;
        QuadFace(i0, i1, i2, i3);
      }
  }

 private:
  Mesh& m_;
};

// Direction round the Y axis; u grows to the right of a viewer outside looking in.
Vector3 Around(float u) {
  // u = 0 points along +Z and u = 0.25 along -X; u = 1 comes back to the start.
  float th = u * 2 * Mathf::PI;
  return {-std::sin(th), 0, std::cos(th)};
}

std::shared_ptr<Mesh> Named(std::shared_ptr<Mesh> m, const char* kind) {
  m->SetName(std::string("primitive:") + kind);
  m->MarkChanged();
  return m;
}

}  // namespace

namespace Primitives {

std::shared_ptr<Mesh> Cube() {
  auto m = std::make_shared<Mesh>();
  Builder b(*m);
  struct Face {
    Vector3 normal, up;
  };
  const Face faces[] = {{{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
                        {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}};
  for (const Face& f : faces) {
    // Seen from outside, u runs to the viewer's right and v up.
    Vector3 right = Vector3::Cross(f.up, -f.normal);
    // Each face gets four vertices of its own, 24 in all, so that edges stay hard and every face
    // carries the full 0..1 uv square.
    uint32_t first = static_cast<uint32_t>(m->positions.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (auto& c : corners)
      b.Vertex(f.normal * 0.5f + right * (c[0] * 0.5f) + f.up * (c[1] * 0.5f), f.normal,
               {c[0] * 0.5f + 0.5f, c[1] * 0.5f + 0.5f});
    b.QuadFace(first, first + 1, first + 2, first + 3);
  }
  return Named(m, "cube");
}

std::shared_ptr<Mesh> Sphere(int segments, int rings) {
  // Three segments and two rings are the least that enclose a volume; smaller, zero or negative
  // arguments are raised to that.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto m = std::make_shared<Mesh>();
  Builder b(*m);
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / rings;
    // Latitude runs from -90 degrees at v = 0 through the equator at v = 0.5 to 90 degrees at v =
    // 1. A pole row has all its vertices at practically one point, so one triangle of each quad
    // there collapses and Triangle() drops it.
    float phi = (v - 0.5f) * Mathf::PI;
    // Runs to segments inclusive: the last column sits where the first does but has u = 1. Sharing
    // the vertices would squeeze the whole texture backwards into the last segment.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / segments;
      Vector3 n = Around(u) * std::cos(phi) + Vector3::Up() * std::sin(phi);
      b.Vertex(n * 0.5f, n, {u, v});
    }
  }
  b.JoinRows(0, rings + 1, segments + 1);
  return Named(m, "sphere");
}

std::shared_ptr<Mesh> Cylinder(int segments) {
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>();
  Builder b(*m);
  // The side wall has radius 0.5 and runs from y = -1 to y = 1.
  for (int row = 0; row < 2; ++row)
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / segments;
      Vector3 d = Around(u);
      b.Vertex(d * 0.5f + Vector3::Up() * (row == 0 ? -1.0f : 1.0f), d, {u, static_cast<float>(row)});
    }
  b.JoinRows(0, 2, segments + 1);
  // The caps need vertices of their own, since their normals point along Y while the wall's point
  // outward. Their uvs map the disc onto a circle of radius 0.5 about (0.5, 0.5).
  for (float y : {-1.0f, 1.0f}) {
    Vector3 n{0, y, 0};
    uint32_t centre = b.Vertex(n, n, {0.5f, 0.5f});
    for (int s = 0; s < segments; ++s) {
      Vector3 d0 = Around(static_cast<float>(s) / segments), d1 = Around(static_cast<float>(s + 1) / segments);
      uint32_t i0 = b.Vertex(d0 * 0.5f + n, n, {0.5f + d0.x * 0.5f, 0.5f + d0.z * 0.5f});
      uint32_t i1 = b.Vertex(d1 * 0.5f + n, n, {0.5f + d1.x * 0.5f, 0.5f + d1.z * 0.5f});
      // The same corner order serves both caps; Triangle() turns it round for the one that would
      // face inward.
      b.Triangle(centre, i0, i1);
    }
  }
  return Named(m, "cylinder");
}

std::shared_ptr<Mesh> Capsule(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  auto m = std::make_shared<Mesh>();
  Builder b(*m);
  // Two hemispheres of radius 0.5 whose centres sit at y = -0.5 and 0.5; their
  // equator rows, joined, make the straight middle.
  int rows = 0;
  for (int half = 0; half < 2; ++half)
    for (int r = 0; r <= rings; ++r, ++rows) {
      // The lower half runs from -90 to 0 degrees and the upper from 0 to 90. With rings = 2, r =
      // 1 gives -45 degrees in the lower half and 45 in the upper.
      float phi = (static_cast<float>(r) / rings - 1.0f + half) * Mathf::PI * 0.5f;
      float centreY = half == 0 ? -0.5f : 0.5f;
      for (int s = 0; s <= segments; ++s) {
        float u = static_cast<float>(s) / segments;
        Vector3 n = Around(u) * std::cos(phi) + Vector3::Up() * std::sin(phi);
        Vector3 p = n * 0.5f + Vector3::Up() * centreY;
        // v follows height rather than angle, so the texture is not stretched along the straight
        // part: y = -1 gives 0, y = -0.5 gives 0.25 and y = 1 gives 1.
        b.Vertex(p, n, {u, (p.y + 1) * 0.5f});
      }
    }
  b.JoinRows(0, rows, segments + 1);
  return Named(m, "capsule");
}

std::shared_ptr<Mesh> Plane(int divisions) {
  divisions = std::max(divisions, 1);
  auto m = std::make_shared<Mesh>();
  Builder b(*m);
  for (int r = 0; r <= divisions; ++r)
    for (int c = 0; c <= divisions; ++c) {
      float u = static_cast<float>(c) / divisions, v = static_cast<float>(r) / divisions;
      // The plane spans 10 x 10 units about the origin at any division count; divisions only add
      // vertices.
      b.Vertex({(u - 0.5f) * 10, 0, (v - 0.5f) * 10}, Vector3::Up(), {u, v});
    }
  b.JoinRows(0, divisions + 1, divisions + 1);
  return Named(m, "plane");
}

std::shared_ptr<Mesh> Quad() {
  auto m = std::make_shared<Mesh>();
  Builder b(*m);
  Vector3 n = Vector3::Back();
  uint32_t i0 = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
  uint32_t i1 = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
  uint32_t i2 = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
  uint32_t i3 = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
  b.QuadFace(i0, i1, i2, i3);
  return Named(m, "quad");
}

// Matches the exact lower-case name and builds a new mesh with default detail on each call; any
// other name gives null.
std::shared_ptr<Mesh> ByKind(std::string_view kind) {
  if (kind == "cube") return Cube();
  if (kind == "sphere") return Sphere();
  if (kind == "cylinder") return Cylinder();
  if (kind == "capsule") return Capsule();
  if (kind == "plane") return Plane();
  if (kind == "quad") return Quad();
  return nullptr;
}

}  // namespace Primitives
}  // namespace hf
