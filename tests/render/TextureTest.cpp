/*
 * Checks textures from image files, from gen: names and from render textures, down to single
 * pixels. Row 0 is the bottom row in memory, and the file tests follow that rule through loading,
 * writing and sampling. Generated textures are checked by probing chosen pixels for shape and by
 * checksums for exact content. File tests write into a directory of their own, which is removed
 * when the test ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

using namespace hf;

namespace {

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Records a failure but does not end the test, and still returns the null pointer.
std::shared_ptr<Texture> GenerateTextureOrDie(const char* name) {
  std::string err;
  auto t = GenerateTexture(name, err);
  EXPECT_TRUE(t) << name << ": " << err;
  return t;
}

// The default tolerance is one step of an 8-bit channel, enough for a value that was rounded when
// stored as a byte.
void ExpectColor(Color got, Color want, const std::string& where, float eps = 1.0f / 255) {
  EXPECT_NEAR(got.r, want.r, eps) << where;
  EXPECT_NEAR(got.g, want.g, eps) << where;
  EXPECT_NEAR(got.b, want.b, eps) << where;
  EXPECT_NEAR(got.a, want.a, eps) << where;
}

class TextureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::SetContentRoot(HOMEFIX_TEST_FIXTURES "/render");
    // The test's name is part of the path, so two tests of this fixture do not write into the same
    // directory.
    dir = std::filesystem::temp_directory_path() /
          ("hf_texture_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(TextureFiles, PngLoadsWithRowZeroAtTheBottom) {
  // The file's top row is red, green; its bottom row blue, half-clear white.
  auto t = Assets::Load<Texture>("textures/corners.png");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->width, 2);
  ASSERT_EQ(t->height, 2);
  ExpectColor(t->GetPixel(0, 0), kBlue, "bottom left");
  // The alpha byte is 128, which as a fraction is 128 / 255, a little over one half.
  ExpectColor(t->GetPixel(1, 0), {1, 1, 1, 128 / 255.0f}, "bottom right");
  ExpectColor(t->GetPixel(0, 1), kRed, "top left");
  ExpectColor(t->GetPixel(1, 1), kGreen, "top right");
  ExpectColor(t->GetPixel(2, 0), Color::Clear(), "outside");
  // Texture coordinate (0, 1) is the top left, as a renderer samples it.
  ExpectColor(t->Sample({0, 1}), kRed, "sample top left");
  // Two texels across have their centres at 0.25 and 0.75, so 0.5 is an equal mix. The height 1
  // lies above the top row's centre and takes that row alone.
  ExpectColor(t->Sample({0.5f, 1}), Color::Lerp(kRed, kGreen, 0.5f), "between the top texels", 0.01f);
}

TEST_F(TextureFiles, WrittenPngReadsBackTheSamePixels) {
  // A width and height that differ, both odd, would expose swapped dimensions or padded rows, and
  // noise leaves few equal neighbours to hide a shifted pixel.
  auto t = GenerateTextureOrDie("gen:noise:#102030:#f0e0d0:4:7@5x3");
  std::string path = (dir / "round.png").string();
  ASSERT_TRUE(WritePng(path, *t));
  std::string err;
  auto back = LoadImageFile(path, err);
  ASSERT_TRUE(back) << err;
  EXPECT_EQ(back->width, 5);
  EXPECT_EQ(back->height, 3);
  // PNG loses nothing, so the bytes must match exactly. This also shows that writing a Texture and
  // loading it again turn the rows over consistently.
  EXPECT_EQ(back->pixels, t->pixels);
}

TEST_F(TextureFiles, WritePngFlipsOnlyWhenRowZeroIsTheBottom) {
  // Two rows: red (row 0), blue (row 1).
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 255};
  for (bool flip : {false, true}) {
    std::string path = (dir / (flip ? "flip.png" : "noflip.png")).string();
    // A PNG stores its top row first. Unflipped, red goes on top and loading puts blue in row 0;
    // flipped, the rows are turned over on writing and red comes back as row 0.
    ASSERT_TRUE(WritePng(path, 1, 2, rgba.data(), flip));
    std::string err;
    auto back = LoadImageFile(path, err);
    ASSERT_TRUE(back) << err;
    // Read back with row 0 at the bottom: a flipped write keeps red at the bottom.
    ExpectColor(back->GetPixel(0, 0), flip ? kRed : kBlue, flip ? "flipped" : "as given");
  }
}

TEST_F(TextureFiles, UnreadableFilesFailWithThePathNamed) {
  std::vector<std::string> logged;
  // Takes all lines, errors or not, so the count below shows that the two failed loads, given a
  // string for their error, logged nothing and only the failed write did.
  Log::SetSink([&](bool, std::string_view l) { logged.emplace_back(l); });
  std::string err;
  EXPECT_FALSE(Assets::Load<Texture>("textures/broken.png", &err));
  EXPECT_NE(err.find("textures/broken.png: not a readable image"), std::string::npos) << err;
  EXPECT_FALSE(Assets::Load<Texture>("textures/nowhere.png", &err));
  EXPECT_NE(err.find("textures/nowhere.png: cannot open the file"), std::string::npos) << err;
  // The folders in the path do not exist, and writing is expected to fail, not create them. The
  // temporary vector lives until the call has returned.
  EXPECT_FALSE(WritePng((dir / "no/such/dir/x.png").string(), 1, 1, std::vector<uint8_t>(4).data(), false));
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("x.png: cannot write"), std::string::npos) << logged[0];
  Log::SetSink(nullptr);
}

TEST(GeneratedTexture, NamesDescribeSizeAndPattern) {
  struct Probe {
    int x, y;
    Color want;
  };
  struct Case {
    const char* name;
    int w, h;
    std::vector<Probe> probes;
  };
  // A name may end in @N for a square or @WxH; without it these rows expect 4 x 4 for solid and
  // 256 x 256 for checker. With 8 cells over 256 pixels a square is 32 wide, so pixel 32 is the
  // second colour, and pixel (255, 255) lies in cell (7, 7), whose even sum gives the first.
  const Case cases[] = {
      {"gen:solid:#ff0000", 4, 4, {{0, 0, kRed}, {3, 3, kRed}}},
      {"gen:solid:#0000ff80@2x1", 2, 1, {{1, 0, {0, 0, 1, 128 / 255.0f}}}},
      // 4 x 4 squares of 2 pixels; the first colour at the bottom left.
      {"gen:checker:#ff0000:#0000ff:4@8", 8, 8, {{0, 0, kRed}, {1, 1, kRed}, {2, 0, kBlue}, {0, 2, kBlue}, {2, 2, kRed}}},
      {"gen:checker:#ff0000:#0000ff:8", 256, 256, {{0, 0, kRed}, {32, 0, kBlue}, {255, 255, kRed}}},
      // Stripes run up the texture by default: colour changes along x only.
      {"gen:stripes:#ff0000:#00ff00:4@8", 8, 8, {{0, 0, kRed}, {0, 7, kRed}, {2, 0, kGreen}, {4, 7, kRed}}},
      {"gen:stripes:#ff0000:#00ff00:2:h@4", 4, 4, {{3, 0, kRed}, {0, 2, kGreen}, {3, 3, kGreen}}},
  };
  for (const Case& c : cases) {
    std::string err;
    auto t = GenerateTexture(c.name, err);
    ASSERT_TRUE(t) << c.name << ": " << err;
    EXPECT_EQ(t->width, c.w) << c.name;
    EXPECT_EQ(t->height, c.h) << c.name;
    for (const Probe& p : c.probes)
      ExpectColor(t->GetPixel(p.x, p.y), p.want, std::string(c.name) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
}

// Rounded squares for sliced panels: white everywhere, the shape in the alpha, the edge
// one pixel in from the texture's edge (two and a softness in for a shadow).
TEST(GeneratedTexture, RoundedSquaresKeepTheirShapeInsideTheSliceBorder) {
  struct Probe {
    const char* where;
    int x, y;
    // Bounds are inclusive. Equal ones ask for a fixed alpha, while a range leaves room for how a
    // partly covered pixel is smoothed.
    float lo, hi;  // alpha
  };
  struct Case {
    const char* name;
    // Without a given size the side is 2 * border + 2, which leaves two pixels to stretch between
    // the borders: 2 * 9 + 2 = 20 and 2 * 17 + 2 = 36. With @64 only the side changes, and the
    // border stays 9.
    int side, border;
    std::vector<Probe> probes;
  };
  // For radius 8 the edge is at 1, so the corner's arc is centred on (9, 9). Pixel (3, 3) has its
  // centre at 3.5, about 7.78 away, and is partly covered; (1, 1) is about 10.6 away and clear;
  // (5, 5) is about 4.95 away and solid. In the ring the band runs from 5 to 8 pixels from that
  // centre, so (3, 3) falls in it too.
  const Case cases[] = {
      // Radius 8: border 9, a 20-pixel square with the edge between pixels 0 and 1.
      {"gen:round:8", 20, 9,
       {{"middle", 10, 10, 1, 1},
        {"outer column", 0, 10, 0, 0},
        {"inner column", 1, 10, 1, 1},
        {"corner, outside the arc", 1, 1, 0, 0},
        {"on the arc", 3, 3, 0.4f, 0.95f},
        {"inside the arc", 5, 5, 1, 1},
        {"top right corner", 19, 19, 0, 0}}},
      // Softness 4: the edge 5 pixels in, faded from 1 four pixels inside to 0 four outside.
      {"gen:round:8:4", 36, 17,
       {{"middle", 18, 18, 1, 1},
        {"texture edge", 0, 18, 0, 0},
        {"just inside the edge", 5, 18, 0.5f, 0.7f},
        {"just outside the edge", 4, 18, 0.3f, 0.5f},
        {"past the fade", 9, 18, 1, 1}}},
      {"gen:round:8@64", 64, 9, {{"middle", 32, 32, 1, 1}, {"inner column", 1, 32, 1, 1}}},
      {"gen:round:8:0", 20, 9, {{"outer column", 0, 10, 0, 0}}},
      // An outline 3 pixels wide: opaque from pixel 1 to 3, clear farther in.
      {"gen:ring:8:3", 20, 9,
       {{"outer column", 0, 10, 0, 0},
        {"in the band", 2, 10, 1, 1},
        {"inside the band", 6, 10, 0, 0},
        {"middle", 10, 10, 0, 0},
        {"band round the corner", 3, 3, 0.4f, 0.95f}}},
  };
  for (const Case& c : cases) {
    // Adds the name to failures reported from inside the helper, which would otherwise not show
    // the row.
    SCOPED_TRACE(c.name);
    auto t = GenerateTextureOrDie(c.name);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, c.side);
    EXPECT_EQ(t->height, c.side);
    EXPECT_EQ(t->sliceBorder, c.border);
    EXPECT_EQ(t->wrap, TextureWrap::Clamp) << "a sliced edge must not pick up the far side";
    for (const Probe& p : c.probes) {
      Color px = t->GetPixel(p.x, p.y);
      EXPECT_GE(px.a, p.lo - 1e-3f) << p.where;
      EXPECT_LE(px.a, p.hi + 1e-3f) << p.where;
      // Holds for clear pixels as well: sampling between texels mixes their colour in, and a dark
      // one would leave a dark rim.
      EXPECT_EQ(px.r, 1.0f) << p.where << ": white, so the image's colour shows as authored";
    }
  }
}

TEST(GeneratedTexture, NoiseIsSeededTilesAndStaysBetweenItsColours) {
  std::string err;
  // The last number before the size is the seed. The same seed must give the same bytes, and the
  // next one must not.
  auto a = GenerateTexture("gen:noise:#000000:#ffffff:4:42@64", err);
  auto same = GenerateTexture("gen:noise:#000000:#ffffff:4:42@64", err);
  auto other = GenerateTexture("gen:noise:#000000:#ffffff:4:43@64", err);
  ASSERT_TRUE(a && same && other) << err;
  EXPECT_EQ(a->pixels, same->pixels);
  EXPECT_NE(a->pixels, other->pixels);
  // lo and hi start at opposite ends so that the first pixel replaces both. seam and inner keep
  // the largest step found across the wrap and between neighbours in a row.
  float lo = 1, hi = 0, seam = 0, inner = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      float v = a->GetPixel(x, y).r;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      if (x > 0) inner = std::max(inner, std::fabs(v - a->GetPixel(x - 1, y).r));
    }
    // Across the wrap the step is no larger than between inner neighbours.
    seam = std::max(seam, std::fabs(a->GetPixel(0, y).r - a->GetPixel(63, y).r));
  }
  // The colours are black and white, so a spread of 1 would mean that both extremes were reached.
  EXPECT_LT(hi - lo, 1.0f);
  EXPECT_GT(hi - lo, 0.2f) << "it is not flat";
  // Each stored value may be off by half a step, so a difference may be off by a whole one; 1.5
  // steps leave a little room.
  EXPECT_LE(seam, inner + 1.5f / 255) << "the texture tiles";
}

// Generated textures are content: their pixels must not change when the generator
// is reworked. Each row pins a checksum of every byte.
uint64_t Checksum(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  // Multiplying after each byte makes the result depend on the bytes' order as well as their
  // values. Overflow of an unsigned number wraps by definition, so the result is the same on all
  // platforms. The pinned values depend on both constants, and changing either would invalidate
  // them.
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

TEST(GeneratedTexture, PixelsStayTheSameForTheSameName) {
  struct Case {
    const char* name;
    uint64_t checksum;
  };
  // Several sizes do not divide evenly, such as 6 cells over 100 x 60 or 5 stripes, so the
  // rounding at cell borders is pinned too. Other rows cover colours with an alpha and a negative
  // seed.
  const Case cases[] = {
      {"gen:solid:#3a7bd5", 0xc724287ad7459803ull},
      {"gen:solid:#0000ff80@3x2", 0xdfc097fe039d10d3ull},
      {"gen:checker:#f4f1ea:#7a5231:6@100x60", 0xcba85b673fdd7423ull},
      {"gen:stripes:#a3b0cc:#8391b3:5", 0xca6ca8e74a064f83ull},
      {"gen:stripes:#a3b0cc:#8391b3:7:h@33x17", 0x85283b6a503dcdddull},
      {"gen:noise:#a3b0cc:#8391b3:16:3", 0x377e68c035be3ea4ull},
      {"gen:noise:#D9A384:#B86B4B80:24:3@200x120", 0xe5eaa3f71c74dfaull},
      {"gen:noise:#000000:#ffffff:3:-5@7", 0x573295c95c89f53dull},
      {"gen:noise:#000000:#ffffff:300:9@64x32", 0xa59f61d668ec7b32ull},  // a lattice finer than the texture
      {"gen:round:24", 0x354c13c0dd7c2023ull},
      {"gen:round:24:12", 0x33d0e3589812ded3ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = GenerateTextureOrDie(c.name);
    ASSERT_TRUE(t);
    // Only the pixel bytes are summed, so a swapped width and height on a plain colour would not
    // show here.
    EXPECT_EQ(Checksum(t->pixels), c.checksum);
  }
}

TEST(GeneratedTexture, BadNamesSayWhatIsWrong) {
  struct Case {
    const char* name;
    const char* error;
  };
  // A missing part is answered with the whole form of the name, a bad value with the part at fault
  // and the text that was found. Sizes are refused both when zero and when half written, as in 4x.
  const Case cases[] = {
      {"gen:solid:red", "expected a colour \"#RRGGBB\", found \"red\""},
      {"gen:checker:#ffffff:#000000", "expected gen:checker:#A:#B:CELLS"},
      {"gen:checker:#ffffff:#000000:0", "expected CELLS (a whole number above 0), found \"0\""},
      {"gen:stripes:#ffffff:#000000:3:d", "stripe direction is v or h, found \"d\""},
      {"gen:noise:#ffffff:#000000:4:seed", "expected SEED (a whole number), found \"seed\""},
      {"gen:plaid:#ffffff", "unknown kind \"plaid\""},
      {"gen:solid:#ffffff@0", "bad size \"0\""},
      {"gen:solid:#ffffff@4x", "bad size \"4x\""},
      {"gen:round:0", "expected RADIUS (a whole number above 0), found \"0\""},
      {"gen:round:8:soft", "expected SOFTNESS (a whole number above 0), found \"soft\""},
      {"gen:round", "expected gen:round:RADIUS[:SOFTNESS]"},
      {"gen:ring:8", "expected gen:ring:RADIUS:WIDTH"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(GenerateTexture(c.name, err)) << c.name;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.name << ": " << err;
  }
  std::string err;
  EXPECT_FALSE(Assets::Load<Texture>("gen:solid:red", &err));
  // Loading through Assets puts the texture's name before the generator's message, so the start is
  // checked this time.
  EXPECT_EQ(err.rfind("texture \"gen:solid:red\": ", 0), 0u) << err;
}

TEST(TextureSample, ClampsAtTheEdgesAndBlendsBetweenTexelCentres) {
  Texture t;
  // A texture two wide and one high has its centres at u = 0.25 and 0.75. The wrap mode is left at
  // its default, and under it coordinates as far out as -3 and 7 take the nearest edge texel.
  t.Resize(2, 1, Color::Black());
  t.SetPixel(1, 0, Color::White());
  ExpectColor(t.Sample({0.25f, 0.5f}), Color::Black(), "centre of texel 0");
  ExpectColor(t.Sample({0.5f, 0.5f}), {0.5f, 0.5f, 0.5f, 1}, "halfway", 0.01f);
  ExpectColor(t.Sample({-3, 0.5f}), Color::Black(), "clamped left");
  ExpectColor(t.Sample({7, 0.5f}), Color::White(), "clamped right");
}

}  // namespace

namespace {

// Headless nothing draws into a render texture: it holds no pixels until something
// reads or writes them, and then reads as cleared.
TEST_F(TextureFiles, ARenderTextureAllocatesItsPixelsOnlyWhenTheyAreUsed) {
  RenderTexture photo(64, 32);
  EXPECT_TRUE(photo.pixels.empty()) << "no memory for pixels nobody reads";
  ExpectColor(photo.GetPixel(3, 4), Color::Clear(), "read before any pixel exists");
  ExpectColor(photo.Sample({0.5f, 0.5f}), Color::Clear(), "sampled before any pixel exists");
  EXPECT_TRUE(photo.pixels.empty()) << "reading one pixel allocates nothing";
  std::string path = (dir / "photo.png").string();
  // Writing must cope with a texture that has no pixels yet and still produce a full 64 x 32
  // image.
  ASSERT_TRUE(WritePng(path, photo));
  std::string err;
  auto back = LoadImageFile(path, err);
  ASSERT_TRUE(back) << err;
  EXPECT_EQ(back->width, 64);
  ExpectColor(back->GetPixel(10, 10), Color::Clear(), "saved as cleared");

  // Asking for the whole buffer gives four bytes per pixel, 64 * 32 * 4 = 8192, so the checks that
  // the list is empty have to come before this call.
  EXPECT_EQ(photo.Pixels().size(), 64u * 32u * 4u);
  EXPECT_EQ(photo.Pixels()[100], 0);
  RenderTexture painted(8, 8);
  // The first write has to create and clear the whole buffer, not just the one pixel, or the
  // neighbour read below would hold no defined colour.
  painted.SetPixel(2, 3, kRed);
  ExpectColor(painted.GetPixel(2, 3), kRed, "written");
  ExpectColor(painted.GetPixel(3, 3), Color::Clear(), "the rest cleared");
}

}  // namespace
