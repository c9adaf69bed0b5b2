/*
 * Checks how OBJ text and JSON mesh descriptions become meshes, and what is reported when they are
 * faulty. Tests on ParseObj pass text in directly and read the errors from a list; tests on
 * Assets::Load use fixture files and see errors through the log sink or an error string. The rule
 * they share is that a bad line costs only that line, while a file with nothing usable fails as a
 * whole.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "support/Cases.h"

using namespace hf;

namespace {

class ObjFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::SetContentRoot(HOMEFIX_TEST_FIXTURES "/render");
    // The sink captures this, so it has to be removed before the fixture is destroyed. The line is
    // copied into a string because a string_view does not own its text.
    Log::SetSink([this](bool isError, std::string_view line) {
      if (isError) errors.emplace_back(line);
    });
  }
  void TearDown() override { Log::SetSink(nullptr); }
  std::vector<std::string> errors;
};

TEST_F(ObjFiles, PolygonWithUvsAndNormalsBecomesATriangleFanKeepingItsWinding) {
  auto m = Assets::Load<Mesh>("meshes/quad.obj");
  ASSERT_TRUE(m);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(m->VertexCount(), 4);
  EXPECT_EQ(m->TriangleCount(), 2);
  std::string why;
  ASSERT_TRUE(m->IsConsistent(why)) << why;
  for (int t = 0; t < 2; ++t) {
    // A quad as a fan gives corners 0, 1, 2 and 0, 2, 3. Both must turn the same way, so the sign
    // of z is checked for each triangle.
    Vector3 a = m->positions[m->indices[t * 3]], b = m->positions[m->indices[t * 3 + 1]],
            c = m->positions[m->indices[t * 3 + 2]];
    EXPECT_LT(Vector3::Cross(b - a, c - a).z, 0) << "the file's order faces -Z";
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m->normals[i], Vector3::Back()) << "normals are normalised";
    // Each corner kept its own texture coordinate: (x + 0.5, y + 0.5).
    EXPECT_FLOAT_EQ(m->uvs[i].x, m->positions[i].x + 0.5f);
    EXPECT_FLOAT_EQ(m->uvs[i].y, m->positions[i].y + 0.5f);
  }
}

TEST_F(ObjFiles, MissingNormalsComeFromTheFacesAndNegativeIndicesCountFromTheEnd) {
  auto m = Assets::Load<Mesh>("meshes/nonormals.obj");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->VertexCount(), 4) << "corners shared by both faces are one vertex";
  ASSERT_EQ(m->TriangleCount(), 2);
  // Skips the first triangle's three indices. The second one reuses vertices 0 and 2, which shows
  // that corners were merged and not repeated. The extra parentheses keep the commas inside the
  // braces from splitting the macro's arguments.
  EXPECT_EQ((std::vector<uint32_t>(m->indices.begin() + 3, m->indices.end())), (std::vector<uint32_t>{0, 2, 3}));
  // Normals worked out from the faces pass through arithmetic, so they get a small tolerance where
  // the file's own were compared exactly.
  for (auto& n : m->normals) EXPECT_NEAR(Vector3::Distance(n, Vector3::Back()), 0, 1e-6f);
  for (auto& uv : m->uvs) EXPECT_EQ(uv, Vector2(0, 0));
}

TEST(ObjParse, BrokenLinesAreSkippedWithOneLineNamingFileAndLine) {
  struct Case {
    const char* text;
    const char* error;  // expected, after "t.obj:"
    int triangles;      // what is left
  };
  const char* good = "v 0 0 0\nv 0 1 0\nv 1 1 0\n";
  const Case cases[] = {
      {"v 0 0\nv 0 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\n", "1: expected 3 numbers after \"v\", found 2", 1},
      {"v 0 0 zero\nv 0 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\n", "1: expected a number, found \"zero\"", 1},
      {"v 0 0 0\nv 0 1 0\nv 1 1 0\nf 1 2\nf 1 2 3\n", "4: a face needs at least 3 corners, found 2", 1},
      {"v 0 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 4\nf 1 2 3\n", "4: position index 4 is out of range (3 positions so far)", 1},
      {"v 0 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 x\nf 1 2 3\n", "4: bad position index \"x\"", 1},
      {"v 0 0 0\nv 0 1 0\nv 1 1 0\nf 1/1 2/1 3/1\nf 1 2 3\n",
       "4: texture coordinate index 1 is out of range (0 texture coordinates so far)", 1},
      {"v 0 0 0\nv 0 1 0\nv 1 1 0\nvn 0 0\nf 1 2 3\n", "4: expected 3 numbers after \"vn\", found 2", 1},
      {"v 0 0 0\nv 0 1 0\nv 1 1 0\nf -4 -2 -1\nf 1 2 3\n", "4: position index -4 is out of range", 1},
      {"v 0 0 0\r\nv 0 1 0\r\nv 1 1 0\r\nvt 0.5\r\nf 1 2 3\r\n", "4: expected 2 numbers after \"vt\", found 1", 1},
  };
  for (const Case& c : cases) {
    Mesh m;
    std::vector<std::string> errors;
    // ParseObj succeeds as long as a triangle is left, so its return value alone does not tell
    // whether lines were skipped.
    EXPECT_TRUE(ParseObj(c.text, "t.obj", m, errors)) << c.text;
    ASSERT_EQ(errors.size(), 1u) << c.text;
    // rfind with position 0 matches only at the start, so the message may go on after the expected
    // text.
    EXPECT_EQ(errors[0].rfind(std::string("t.obj:") + c.error, 0), 0u) << errors[0];
    EXPECT_EQ(m.TriangleCount(), c.triangles) << c.text;
  }
  Mesh m;
  std::vector<std::string> errors;
  // Comments, material libraries and line elements are passed over without an error, unlike a
  // malformed v or f.
  EXPECT_TRUE(ParseObj(std::string(good) + "f 1 2 3 # trailing comment\nmtllib x.mtl\nl 1 2\n", "t.obj", m, errors));
  EXPECT_TRUE(errors.empty()) << errors[0];
}

// Lines in the plain form a generator writes, and the same meaning in a form the
// plain reading does not take (counted from the end, a w, a third texture number):
// both must give the same mesh.
struct SameMeshCase : hftest::Case {
  const char* plain;
  const char* other;
};

// Runs each pair of spellings through the parser and compares the resulting meshes.
class ObjSameMesh : public ::testing::TestWithParam<SameMeshCase> {};

TEST_P(ObjSameMesh, PlainLinesMeanWhatTheirOtherSpellingsMean) {
  // With three entries of each kind, -3 means 1 and -1 means 3. The first normal has length 2, so
  // the comparison also covers normals that need scaling.
  const std::string head = "v 0 0 0\nv 0 1 0\nv 1 1 0\nvt 0.25 0.5\nvt 0.5 0.75\nvt 1 0\nvn 0 0 2\nvn 0 1 0\nvn 1 0 0\n";
  Mesh a, b;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseObj(head + GetParam().plain, "a.obj", a, errors));
  ASSERT_TRUE(ParseObj(head + GetParam().other, "b.obj", b, errors));
  EXPECT_TRUE(errors.empty()) << errors[0];
  EXPECT_EQ(a.positions, b.positions);
  EXPECT_EQ(a.uvs, b.uvs);
  EXPECT_EQ(a.normals, b.normals);
  EXPECT_EQ(a.indices, b.indices);
}

// Some rows pair numbers in opposite order, as in 1//3, so mixing up the position and normal slots
// would change the mesh. Rows that add a fourth v or vt make -1 mean 4, since counting from the
// end depends on what has been read so far.
INSTANTIATE_TEST_SUITE_P(
    Lines, ObjSameMesh,
    ::testing::Values(SameMeshCase{"AllThree", "f 1/1/1 2/2/2 3/3/3\n", "f -3/-3/-3 -2/-2/-2 -1/-1/-1\n"},
                      SameMeshCase{"NoTexture", "f 1//3 2//2 3//1\n", "f -3//-1 -2//-2 -1//-3\n"},
                      SameMeshCase{"NoNormal", "f 3/1 2/2 1/3\n", "f -1/-3 -2/-2 -3/-1\n"},
                      SameMeshCase{"PositionsOnlyAndAQuad", "v 1 0 0\nf 1 2 3 4\n", "v 1 0 0 1\nf\t1  2 3\t-1\n"},
                      SameMeshCase{"ThreeTextureNumbers", "vt 0.5 0.5\nf 1/4 2/4 3/4\n", "vt 0.5 0.5 0\nf 1/-1 2/-1 3/-1\n"}),
    hftest::CaseName());

TEST_F(ObjFiles, AFileWithBrokenLinesLoadsTheRestAndReportsEachLine) {
  auto m = Assets::Load<Mesh>("meshes/halfbroken.obj");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->TriangleCount(), 1);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("halfbroken.obj:4: expected a number, found \"one\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("halfbroken.obj:6: position index 9"), std::string::npos) << errors[1];
}

TEST_F(ObjFiles, UnusableFilesFailWithTheFileNamed) {
  struct Case {
    const char* name;
    const char* error;
  };
  // The rows cover a file without faces, a missing file, an unknown extension, and a blend shape
  // whose mesh has 24 vertices against the base's 4. Offsets are stored per vertex, so those
  // counts have to agree.
  const Case cases[] = {
      {"meshes/nofaces.obj", "nofaces.obj: no faces to draw"},
      {"meshes/nowhere.obj", "nowhere.obj: cannot open the file"},
      {"meshes/fridge.fbx", "cannot tell how to load the mesh \"meshes/fridge.fbx\""},
      {"meshes/flap_mismatch.json", "flap_mismatch.json: blendShapes: item 0: \"primitive:cube\" has 24 vertices, the base has 4"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(Assets::Load<Mesh>(c.name, &err)) << c.name;
    // Searches inside the message because the content root's path may come before the file name.
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
}

TEST_F(ObjFiles, MeshDescriptionBuildsBlendShapesFromMatchingMeshes) {
  auto m = Assets::Load<Mesh>("meshes/flap.json");
  ASSERT_TRUE(m);
  ASSERT_EQ(m->blendShapes.size(), 1u);
  EXPECT_EQ(m->FindBlendShape("Lift"), 0);
  // A name that is not there gives -1, not an error, so callers must test the result before using
  // it as an index.
  EXPECT_EQ(m->FindBlendShape("Drop"), -1);
  std::string why;
  EXPECT_TRUE(m->IsConsistent(why)) << why;
  // Loads the base the description was built from, to show that adding shapes did not alter the
  // shared copy.
  auto base = Assets::Load<Mesh>("meshes/flap.obj");
  EXPECT_TRUE(base->blendShapes.empty()) << "the cached base mesh is left as it was";
  for (int i = 0; i < m->VertexCount(); ++i) {
    // Deltas are offsets from the base, not positions: a vertex with z above 0 rises by (0, 2, 0)
    // and the others stay at zero.
    float lift = m->positions[i].z > 0 ? 2.0f : 0.0f;
    EXPECT_EQ(m->blendShapes[0].deltaPositions[i], Vector3(0, lift, 0));
  }
}

}  // namespace
