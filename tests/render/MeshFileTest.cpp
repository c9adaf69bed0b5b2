/*
 * Checks the binary mesh format from three sides: damaged files, meshes written and read back, and
 * files made outside the engine. The damage tests start from one small valid quad, spoil its
 * bytes, and expect both Assets::Load and ReadMeshFile to refuse the result. The other tests pass
 * meshes through WriteMeshFile, ReadMeshFile and ParseObj and compare them bit for bit with one
 * shared helper. The content root is shared by the whole process, so a test that needs another
 * root sets it before asking Assets for a path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "engine/data/Asset.h"
#include "engine/data/JsonFile.h"
#include "engine/render/Mesh.h"
#include "support/Cases.h"

using namespace hf;

namespace {

// A unit quad facing -Z: 4 vertices, 2 triangles; its file is 28 + 4 * 32 + 6 * 2 = 168 bytes.
Mesh Quad() {
  Mesh m;
  m.positions = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
  // With normals and texture coordinates both present a vertex takes 12 + 12 + 8 = 32 bytes.
  // Positions then start at byte 28, normals at 76, texture coordinates at 124 and indices at 156;
  // the damage rows depend on these offsets.
  m.normals.assign(4, Vector3::Back());
  m.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

// Overwrites four bytes in place, in the machine's own byte order. The string must already hold at
// least at + 4 bytes, as nothing here checks or grows it.
void SetU32(std::string& bytes, size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, sizeof v); }

// Bitwise, so that a -0 for a 0 or a last-bit difference shows.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  // The empty case is settled before memcmp, because data() of an empty vector may be null.
  // Comparing raw bytes also means T must have no padding.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Uses EXPECT throughout, so one call reports all the lists that differ. Indices are integers, for
// which plain equality is already exact.
void ExpectSameMesh(const Mesh& a, const Mesh& b, const std::string& what) {
  EXPECT_TRUE(SameBits(a.positions, b.positions)) << what << ": positions";
  EXPECT_TRUE(SameBits(a.normals, b.normals)) << what << ": normals";
  EXPECT_TRUE(SameBits(a.uvs, b.uvs)) << what << ": texture coordinates";
  EXPECT_EQ(a.indices, b.indices) << what << ": indices";
  Vector3 loA, hiA, loB, hiB;
  a.Bounds(loA, hiA);
  b.Bounds(loB, hiB);
  EXPECT_EQ(loA, loB) << what << ": bounds";
  EXPECT_EQ(hiA, hiB) << what << ": bounds";
}

// One way to spoil the quad's file. The inner braces in the rows fill the base, whose name also
// becomes the name of the file on disk.
struct Damage : hftest::Case {
  std::function<void(std::string&)> damage;
  const char* error;  // after "<path>: "
};

// Gives each damage row a content root of its own in the temporary directory. The process id keeps
// test processes running side by side from deleting each other's files.
class DamagedMeshFile : public ::testing::TestWithParam<Damage> {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("homefix-meshfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "meshes");
    Assets::SetContentRoot(root_.string());
  }
  void TearDown() override {
    // The root outlives the fixture, so it is pointed back at the fixtures before the temporary
    // directory goes away.
    Assets::SetContentRoot(HOMEFIX_TEST_FIXTURES "/render");
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
};

TEST_P(DamagedMeshFile, FailsWithOneLineNamingTheFileAndTheFault) {
  std::string bytes = WriteMeshFile(Quad());
  // The rows patch fixed offsets, so a quad of any other size would be damaged in the wrong place;
  // the test stops here instead.
  ASSERT_EQ(bytes.size(), 168u);
  GetParam().damage(bytes);
  const std::string name = std::string("meshes/") + GetParam().name + ".mesh";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load opens it.
  std::ofstream(root_ / name, std::ios::binary) << bytes;
  std::string error;
  EXPECT_FALSE(Assets::Load<Mesh>(name, &error));
  // The whole message is compared, not a part of it, so extra text or a second line fails as well.
  EXPECT_EQ(error, Assets::PathOf(name) + ": " + GetParam().error);

  // Starts as a filled mesh, so a reader that cleared its output before finding the fault would be
  // caught.
  Mesh untouched = Quad();
  std::string problem;
  EXPECT_FALSE(ReadMeshFile(bytes, untouched, problem));
  ExpectSameMesh(untouched, Quad(), "a failed read leaves the mesh as it was");
}

const float kNan = std::nanf("");

// Fields are patched at 8 (version), 12 (flags), 16 (vertex count), 20 (index count) and 24 (bytes
// per index). Flag 1 stands for normals and 2 for texture coordinates: with only 2 set the
// expected size is 28 + 4 * 20 + 12 = 120. Byte 166 is the low byte of the sixth index, at 156 + 5
// * 2, hence triangle 1. The NaN rows hit y of vertex 2 (byte 56), x of normal 3 (byte 112) and
// the first coordinate of vertex 1 (byte 132).
INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedMeshFile,
    ::testing::Values(
        Damage{{"Empty"}, [](std::string& b) { b.clear(); }, "empty file"},
        Damage{{"TruncatedHeader"}, [](std::string& b) { b.resize(20); }, "truncated header (20 of 28 bytes)"},
        Damage{{"WrongMagic"}, [](std::string& b) { b[1] = 'X'; }, "not a binary mesh file (wrong magic)"},
        Damage{{"ObjTextUnderTheBinaryName"}, [](std::string& b) { b = "v 0 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\n"; },
               "not a binary mesh file (wrong magic)"},
        Damage{{"WrongVersion"}, [](std::string& b) { SetU32(b, 8, 2); }, "version 2, this build reads version 1"},
        Damage{{"UnknownFlags"}, [](std::string& b) { SetU32(b, 12, 3 | 8); }, "unknown flags 11"},
        Damage{{"IndexWidthNeitherTwoNorFour"}, [](std::string& b) { SetU32(b, 24, 3); },
               "3 bytes per index (expected 2 or 4)"},
        Damage{{"NoTriangles"}, [](std::string& b) { SetU32(b, 20, 0); }, "0 indices, not whole triangles"},
        Damage{{"IndicesNotWholeTriangles"}, [](std::string& b) { SetU32(b, 20, 5); },
               "5 indices, not whole triangles"},
        Damage{{"VertexCountBeyondTheFile"}, [](std::string& b) { SetU32(b, 16, 1000); },
               "1000 vertices and 6 indices take 32040 bytes, the file has 168"},
        Damage{{"IndexCountBeyondTheFile"}, [](std::string& b) { SetU32(b, 20, 600); },
               "4 vertices and 600 indices take 1356 bytes, the file has 168"},
        // 28 + (2^32 - 1) * 32 + 12 bytes: wrapped to 32 bits it would be 0 vertices' worth.
        Damage{{"HugeVertexCountDoesNotWrapAround"}, [](std::string& b) { SetU32(b, 16, 0xFFFFFFFFu); },
               "4294967295 vertices and 6 indices take 137438953480 bytes, the file has 168"},
        Damage{{"TruncatedData"}, [](std::string& b) { b.pop_back(); },
               "4 vertices and 6 indices take 168 bytes, the file has 167"},
        Damage{{"TrailingBytes"}, [](std::string& b) { b += "junk"; },
               "4 vertices and 6 indices take 168 bytes, the file has 172"},
        Damage{{"NoNormalsFlaggedButPresent"}, [](std::string& b) { SetU32(b, 12, 2); },
               "4 vertices and 6 indices take 120 bytes, the file has 168"},
        Damage{{"IndexOutOfRange"}, [](std::string& b) { b[166] = 4; },
               "index 4 of triangle 1 is out of range (4 vertices)"},
        Damage{{"PositionNotFinite"}, [](std::string& b) { std::memcpy(b.data() + 28 + 12 * 2 + 4, &kNan, 4); },
               "position of vertex 2 is not a finite number"},
        Damage{{"NormalNotFinite"}, [](std::string& b) { std::memcpy(b.data() + 28 + 48 + 12 * 3, &kNan, 4); },
               "normal of vertex 3 is not a finite number"},
        Damage{{"TextureCoordinateNotFinite"},
               [](std::string& b) { std::memcpy(b.data() + 28 + 96 + 8, &kNan, 4); },
               "texture coordinate of vertex 1 is not a finite number"}),
    hftest::CaseName());

TEST(MeshFile, ReadsBackWhatWasWrittenWithTwoByteIndicesUpTo65536Vertices) {
  // The two large counts sit on either side of the switch. With 65536 vertices the largest index
  // is 65535, which still fits two bytes; with 65537 it is 65536, which cut to two bytes would
  // become 0.
  for (uint32_t count : {3u, 65536u, 65537u}) {
    Mesh m;
    // Multiples of 0.1f are mostly inexact in binary, so a detour through text or a rounding step
    // would change their bits.
    for (uint32_t i = 0; i < count; ++i) m.positions.push_back({float(i), float(i % 7) * 0.1f, -0.25f});
    // Uses the last vertex, so the largest possible index really goes through the file.
    m.indices = {0, count - 2, count - 1};
    std::string bytes = WriteMeshFile(m);
    size_t indexBytes = count > 65536 ? 4 : 2;
    // For 3 vertices this is 28 + 36 + 6 = 70 bytes, and for 65537 it is 28 + 786444 + 12 =
    // 786484.
    EXPECT_EQ(bytes.size(), 28 + count * 12 + 3 * indexBytes) << count << " vertices, positions only";
    Mesh back;
    std::string problem;
    ASSERT_TRUE(ReadMeshFile(bytes, back, problem)) << problem;
    ExpectSameMesh(back, m, std::to_string(count) + " vertices");
    EXPECT_TRUE(back.normals.empty() && back.uvs.empty()) << "absent lists stay absent";
  }
}

// The hand-made meshes are edited as OBJ (tools/handmade/meshes); content/ ships them in the binary
// form scripts/content converts them to. Loaded either way they are the same mesh, bit for bit, and
// the engine writes the very bytes the tools wrote.
class ShippedHandMadeMesh : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedHandMadeMesh, IsTheMeshItsObjSourceReadsAs) {
  const std::string stem = GetParam();
  std::string text, bytes;
  ASSERT_TRUE(ReadTextFile(HOMEFIX_TEST_FIXTURES "/../../tools/handmade/meshes/" + stem + ".obj", text));
  Mesh fromObj;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseObj(text, stem + ".obj", fromObj, errors));
  // The streamed part is evaluated only when the check fails, so errors[0] is not touched while
  // the list is empty.
  EXPECT_TRUE(errors.empty()) << errors[0];
  // Has to come before PathOf below, which resolves the name against the current root.
  Assets::SetContentRoot(HOMEFIX_TEST_FIXTURES "/../../content");
  ASSERT_TRUE(ReadTextFile(Assets::PathOf("meshes/" + stem + ".mesh"), bytes));
  Mesh shipped;
  std::string problem;
  ASSERT_TRUE(ReadMeshFile(bytes, shipped, problem)) << problem;
  ExpectSameMesh(shipped, fromObj, stem);
  // Equal meshes alone would not show a different header or index width; equal bytes do.
  EXPECT_TRUE(WriteMeshFile(fromObj) == bytes) << stem << ": the engine's writer and the tools' agree";
  Assets::SetContentRoot(HOMEFIX_TEST_FIXTURES "/render");
}

// The stem doubles as the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fridge, ShippedHandMadeMesh,
                         ::testing::Values("FridgeCrate", "FridgeDrawer", "FridgeDrawerWide", "FridgeSlot",
                                           "FridgeSlotWide"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

namespace {

// The tools write the binary form without the engine (tools/meshgen.py): from OBJ text, and
// straight from a generated shape. Both must give the mesh the engine's OBJ reader makes of
// that text, to the last bit of every float (normalised normals included).
TEST(MeshFileFromTheTools, IsTheMeshTheObjReaderMakesOfTheSameText) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser build's tests run no Python";
#else
  // The shell's own lookup exits with a non-zero status when there is no python3, and the test is
  // then skipped, not failed.
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  const std::string tools = HOMEFIX_TEST_FIXTURES "/../../tools";
  const std::string src = HOMEFIX_TEST_FIXTURES "/render/meshes/awkward.obj";
  const auto out = std::filesystem::temp_directory_path() / ("homefix-meshtools-" + std::to_string(::getpid()));
  std::filesystem::create_directories(out);
  const std::string o = out.string();
  // Both sphere files come from the same m, one as text and one as binary, so a difference between
  // them lies in the writing or reading and not in the shape. The paths are pasted between single
  // quotes, so they must not contain one.
  const std::string script =
      "import sys; sys.path.insert(0, '" + tools + "'); import meshgen\n"
      "open('" + o + "/awkward.mesh', 'wb').write(meshgen.obj_bytes(open('" + src + "').read(), 'awkward.obj'))\n"
      "m = meshgen.sphere(0.3, 12, 8, squash=(1, 0.7, 1.35)).moved((0.1, 0.2, 0.3), rot=(10, 20, 30))\n"
      "open('" + o + "/sphere.obj', 'w').write(meshgen.obj_text(m))\n"
      "open('" + o + "/sphere.mesh', 'wb').write(meshgen.mesh_bytes(m))\n";
  std::ofstream(out / "write.py") << script;
  // A Python exception gives a non-zero exit status, which stops the test before it looks for
  // files that were not written.
  ASSERT_EQ(std::system(("python3 '" + o + "/write.py'").c_str()), 0);
  struct Pair {
    std::string obj, mesh;
  };
  // The first pair checks the conversion from OBJ text against the fixture itself, the second the
  // direct route from a generated shape.
  for (const Pair& p : {Pair{src, o + "/awkward.mesh"}, Pair{o + "/sphere.obj", o + "/sphere.mesh"}}) {
    std::string text, bytes, problem;
    ASSERT_TRUE(ReadTextFile(p.obj, text) && ReadTextFile(p.mesh, bytes)) << p.mesh;
    Mesh fromObj, fromTools;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseObj(text, p.obj, fromObj, errors));
    ASSERT_TRUE(ReadMeshFile(bytes, fromTools, problem)) << problem;
    ExpectSameMesh(fromTools, fromObj, p.mesh);
    EXPECT_TRUE(WriteMeshFile(fromObj) == bytes) << p.mesh << ": the engine's writer and the tools' agree";
  }
  std::filesystem::remove_all(out);
#endif
}

}  // namespace
