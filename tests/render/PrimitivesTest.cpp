/*
 * Checks the built-in meshes and the Mesh operations that work on any geometry. A table gives each
 * kind its exact counts and bounding box, and one parameterised test then walks its vertices and
 * triangles for unit normals, texture range and winding. Separate tests cover the sphere's
 * surface, the cube's texture direction and loading by asset name. The last two build or damage
 * small meshes to check RecalculateNormals and the messages of IsConsistent.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"

using namespace hf;

namespace {

struct PrimitiveCase {
  const char* kind;
  int vertices, triangles;
  Vector3 min, max;
  bool closed;  // a convex solid around the origin: every face looks away from it
};
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.kind; }

// The counts follow from the grids. The cube has 6 faces of 4 vertices and 2 triangles. The sphere
// has 24 * 16 = 384 quads, so 768 triangles, less 24 at each pole, which leaves 720. The plane's
// 121 vertices are 11 x 11, giving 10 * 10 * 2 = 200 triangles. Changing a default subdivision
// means changing its row.
const PrimitiveCase kPrimitives[] = {
    {"cube", 24, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    // 25 x 17 grid; the quads touching a pole lose their sliver half.
    {"sphere", 425, 720, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"cylinder", 148, 96, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {"capsule", 450, 768, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {"plane", 121, 200, {-5, 0, -5}, {5, 0, 5}, false},
    {"quad", 4, 2, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
};

class PrimitiveShape : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveShape, HasItsSizeUnitNormalsUvsInRangeAndFacesThatAgreeWithTheirNormals) {
  const PrimitiveCase& c = GetParam();
  auto m = Primitives::ByKind(c.kind);
  ASSERT_TRUE(m);
  std::string why;
  // Comes first and stops the test, because the loops below use the indices to reach into
  // positions and normals unchecked.
  ASSERT_TRUE(m->IsConsistent(why)) << why;
  EXPECT_EQ(m->VertexCount(), c.vertices);
  EXPECT_EQ(m->TriangleCount(), c.triangles);
  // Equal sizes let the vertex loop use one index for normals and texture coordinates.
  ASSERT_EQ(m->normals.size(), m->positions.size());
  ASSERT_EQ(m->uvs.size(), m->positions.size());

  Vector3 lo, hi;
  m->Bounds(lo, hi);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(lo[k], c.min[k], 1e-5f) << "axis " << k;
    EXPECT_NEAR(hi[k], c.max[k], 1e-5f) << "axis " << k;
  }
  for (size_t i = 0; i < m->normals.size(); ++i) {
    EXPECT_NEAR(m->normals[i].Magnitude(), 1.0f, 1e-5f) << "vertex " << i;
    EXPECT_GE(m->uvs[i].x, 0.0f);
    EXPECT_LE(m->uvs[i].x, 1.0f);
    EXPECT_GE(m->uvs[i].y, 0.0f);
    EXPECT_LE(m->uvs[i].y, 1.0f);
  }
  for (int t = 0; t < m->TriangleCount(); ++t) {
    Vector3 a = m->positions[m->indices[t * 3]], b = m->positions[m->indices[t * 3 + 1]],
            d = m->positions[m->indices[t * 3 + 2]];
    // Left unnormalised: its length is twice the triangle's area, so zero means a degenerate
    // triangle, and the checks after that need only the sign of a dot product.
    Vector3 face = Vector3::Cross(b - a, d - a);
    ASSERT_GT(face.Magnitude(), 0.0f) << "triangle " << t << " has no area";
    // Only the first corner's normal is taken. On curved kinds the corner normals differ, but each
    // should still lie on the same side as the face.
    Vector3 n = m->normals[m->indices[t * 3]];
    EXPECT_GT(Vector3::Dot(face, n), 0.0f) << "triangle " << t << " is wound against its normals";
    if (c.closed) {
      // The centroid, seen as a vector from the origin, points outwards on a convex solid that
      // surrounds the origin. On a cube's +Z face it has z = 0.5, so a face vector towards +Z
      // gives a positive product and one towards -Z a negative one.
      EXPECT_GT(Vector3::Dot(face, (a + b + d) / 3), 0.0f) << "triangle " << t << " faces inwards";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrimitiveShape, ::testing::ValuesIn(kPrimitives),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST(Primitives, SphereVerticesLieOnItsSurfaceWithNormalsPointingOut) {
  auto m = Primitives::Sphere(12, 8);
  for (size_t i = 0; i < m->positions.size(); ++i) {
    EXPECT_NEAR(m->positions[i].Magnitude(), 0.5f, 1e-5f);
    // With a radius of 0.5, doubling the position gives the unit direction: (0, 0.5, 0) becomes
    // (0, 1, 0).
    EXPECT_NEAR(Vector3::Distance(m->normals[i], m->positions[i] * 2), 0.0f, 1e-4f);
  }
}

TEST(Primitives, CubeFacesShowTheirTextureUnmirroredFromOutside) {
  // On each face, u runs to the right of a viewer looking at it from outside,
  // taking world up as up (the top and bottom faces use +Z and -Z).
  auto m = Primitives::Cube();
  for (int f = 0; f < 6; ++f) {
    // Each face owns four consecutive vertices, so face f starts at f * 4.
    int i = f * 4;
    Vector3 n = m->normals[i];
    // On the top and bottom faces world up is parallel to the normal and the cross product below
    // would be zero, so +Z or -Z stands in, by the sign of n.y.
    Vector3 up = std::fabs(n.y) > 0.5f ? Vector3{0, 0, n.y} : Vector3::Up();
    // The viewer looks along -n. For the face with normal (0, 0, -1) this is (0, 1, 0) x (0, 0, 1)
    // = (1, 0, 0), so right is +X.
    Vector3 right = Vector3::Cross(up, -n);
    // Corners 0 and 1 of a face differ only in u.
    Vector3 du = m->positions[i + 1] - m->positions[i];
    EXPECT_GT(m->uvs[i + 1].x, m->uvs[i].x);
    EXPECT_GT(Vector3::Dot(du, right), 0.0f) << "face " << f;
  }
}

TEST(Primitives, LoadByAssetNameIsCachedAndUnknownKindsAreRefused) {
  auto a = Assets::Load<Mesh>("primitive:cylinder");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Name(), "primitive:cylinder");
  // The second load must return the same object, not an equal copy.
  EXPECT_EQ(a, Assets::Load<Mesh>("primitive:cylinder"));
  std::string err;
  EXPECT_FALSE(Assets::Load<Mesh>("primitive:teapot", &err));
  EXPECT_NE(err.find("primitive:teapot"), std::string::npos) << err;
}

TEST(Mesh, RecalculatedNormalsAverageTheFacesAroundAVertex) {
  // Two faces meeting at a right angle along the X axis: the shared edge's
  // normal is halfway between them.
  Mesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  // The first triangle has edges (0,0,1) and (1,0,0), whose cross product is (0, 1, 0); the second
  // has (0,1,0) and (1,0,0), giving (0, 0, -1). Vertices 2 and 3 belong to one face each and take
  // its normal. Vertices 0 and 1 belong to both, and the sum (0, 1, -1) is normalised.
  m.indices = {0, 2, 1, 0, 3, 1};
  m.RecalculateNormals();
  EXPECT_NEAR(Vector3::Distance(m.normals[2], Vector3::Up()), 0, 1e-5f);
  EXPECT_NEAR(Vector3::Distance(m.normals[3], Vector3::Back()), 0, 1e-5f);
  Vector3 edge = Vector3{0, 1, -1}.Normalized();
  EXPECT_NEAR(Vector3::Distance(m.normals[0], edge), 0, 1e-5f);
  EXPECT_NEAR(Vector3::Distance(m.normals[1], edge), 0, 1e-5f);
}

TEST(Mesh, ConsistencyCheckNamesWhatDoesNotAgree) {
  struct Case {
    const char* what;
    void (*breakIt)(Mesh&);
    const char* expect;
  };
  // The quad has 4 vertices and 6 indices. The extra index makes 7, which 3 does not divide; 99
  // lies outside 0..3; and the shape brings one delta where four are needed. The lambdas capture
  // nothing, so they convert to the plain function pointer.
  const Case cases[] = {
      {"short normals", [](Mesh& m) { m.normals.pop_back(); }, "normals"},
      {"short uvs", [](Mesh& m) { m.uvs.pop_back(); }, "texture coordinates"},
      {"stray index", [](Mesh& m) { m.indices.push_back(0); }, "whole number of triangles"},
      {"index out of range", [](Mesh& m) { m.indices[0] = 99; }, "out of range"},
      {"short blend shape", [](Mesh& m) { m.blendShapes.push_back({"Bend", {{0, 1, 0}}, {}}); }, "Bend"},
  };
  for (const Case& c : cases) {
    auto m = Primitives::Quad();
    c.breakIt(*m);
    std::string why;
    EXPECT_FALSE(m->IsConsistent(why)) << c.what;
    EXPECT_NE(why.find(c.expect), std::string::npos) << c.what << ": " << why;
  }
}

}  // namespace
