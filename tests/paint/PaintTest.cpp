/*
 * Strokes are fed in as queued pointer input, and each engine step lets the brush find the wall
 * through the main camera and paint its texture. From there the data runs one way: the surface
 * records painted texels, the coverage counter turns them into a ratio, and the fill link copies
 * that ratio to an image. The tests check each stage, what happens when one is switched off, and
 * how bad settings are reported. Surface settings changed after the fixture is set up need a
 * Rebuild() before the next stroke. The last test compares an unpainted surface with its base
 * texture byte by byte.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Validation.h"
#include "engine/paint/PaintBrush.h"
#include "engine/paint/PaintCoverage.h"
#include "engine/paint/PaintFillLink.h"
#include "engine/paint/PaintSurface.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"

using namespace hf;

namespace {

// A 4 x 4 wall at the origin facing a main camera 10 in front of it; texture
// coordinate (0, 0) at its lower left (world (-2, -2)), (1, 1) at its upper right.
class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Node* cam = engine.CreateNode("Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();

    wall = engine.CreateNode("Wall");
    auto* mc = wall->AddComponent<MeshCollider>();
    // The mesh supplies the texture coordinates that a hit on the wall is turned into, here the
    // whole texture once across the wall.
    mc->mesh = Rectangle(4, 4, {1, 1});
    surface = wall->AddComponent<PaintSurface>();
    surface->resolution = 64;
    surface->baseColor = {0.5f, 0.5f, 0.5f, 1};
    counter = wall->AddComponent<PaintCoverage>();

    Node* tool = engine.CreateNode("Tool");
    brush = tool->AddComponent<PaintBrush>();
    // The radius is in texture units: 0.05 paints a band 0.1 of the texture wide.
    brush->radius = 0.05f;
    brush->color = {1, 0, 0, 1};
  }

  static std::shared_ptr<Mesh> Rectangle(float w, float h, Vector2 uvMax) {
    auto m = std::make_shared<Mesh>();
    m->positions = {{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}};
    // A uvMax below 1 makes the mesh use only the lower left part of the texture.
    m->uvs = {{0, 0}, {uvMax.x, 0}, {uvMax.x, uvMax.y}, {0, uvMax.y}};
    // Both triangles run clockwise as seen from the camera, which looks at the wall from negative
    // z.
    m->indices = {0, 3, 2, 0, 2, 1};
    return m;
  }

  // Screen point of a texture coordinate on the wall.
  Vector2 Screen(Vector2 uv) const {
    // Maps 0..1 onto the wall's -2..2, so 0.5 lands at its centre. This matches the texture
    // coordinate only while the mesh has uvMax {1, 1}.
    Vector3 s = camera->WorldToScreenPoint({uv.x * 4 - 2, uv.y * 4 - 2, 0});
    return {s.x, s.y};
  }

  // Presses at `from`, moves to `to` in `moves` frames, and lets go.
  void Stroke(Vector2 from, Vector2 to, int moves = 10) {
    // Press, moves and release each get a frame of their own, so a stroke takes moves + 2 frames
    // and the brush sees every position.
    auto& in = engine.GetInput();
    in.QueueDown(Screen(from));
    engine.Step();
    for (int i = 1; i <= moves; ++i) {
      in.QueueMove(Screen(Vector2::Lerp(from, to, float(i) / float(moves))));
      engine.Step();
    }
    in.QueueUp(Screen(to));
    engine.Step();
  }

  Engine engine;
  Camera* camera = nullptr;
  Node* wall = nullptr;
  PaintSurface* surface = nullptr;
  PaintCoverage* counter = nullptr;
  PaintBrush* brush = nullptr;
};

TEST_F(PaintTest, ScriptedStrokeRaisesCoverageAndPaintsTheTexture) {
  const auto& tex = surface->GetTexture();
  ASSERT_EQ(tex->width, 64);
  uint64_t before = tex->version;
  EXPECT_FLOAT_EQ(counter->Ratio(), 0.0f);
  // The texture stores bytes: 0.5 x 255 = 127.5 is rounded to 128, so the grey reads back as
  // 128/255 and not as 0.5.
  EXPECT_EQ(tex->GetPixel(32, 32), Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));

  Stroke({0.2f, 0.5f}, {0.8f, 0.5f});
  float afterOne = counter->Ratio();
  // The stroke covers about 0.6 x 0.1 plus two round ends, roughly 0.068 of the texture.
  EXPECT_GT(afterOne, 0.05f);
  EXPECT_LT(afterOne, 0.2f);
  EXPECT_GT(tex->version, before);
  // Along the stroke, and only there.
  for (float u = 0.2f; u <= 0.8f; u += 0.05f) EXPECT_TRUE(surface->IsPaintedAt({u, 0.5f})) << u;
  EXPECT_FALSE(surface->IsPaintedAt({0.5f, 0.8f}));
  EXPECT_FALSE(surface->IsPaintedAt({0.1f, 0.5f}));
  EXPECT_EQ(tex->GetPixel(32, 32), Color(1, 0, 0, 1));
  // Row 55 has its centre at 55.5 / 64 = 0.87, far above the stroke at 0.5.
  EXPECT_EQ(tex->GetPixel(32, 55), Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));

  // A second stroke adds to it; one over painted texels adds nothing.
  Stroke({0.2f, 0.2f}, {0.8f, 0.2f});
  float afterTwo = counter->Ratio();
  // The new stroke is as long as the first and does not touch it, so coverage nearly doubles; 1.8
  // leaves room for texel rounding.
  EXPECT_GT(afterTwo, afterOne * 1.8f);
  Stroke({0.3f, 0.2f}, {0.7f, 0.2f});
  // A texel counts once however often it is painted, so the ratio must not move at all.
  EXPECT_FLOAT_EQ(counter->Ratio(), afterTwo);
}

TEST_F(PaintTest, FastStrokeLeavesNoGaps) {
  // The pointer jumps 0.8 in a single move, sixteen times the radius, so the brush has to fill in
  // the path between the two positions itself.
  Stroke({0.1f, 0.5f}, {0.9f, 0.5f}, 1);  // one frame from end to end
  for (float u = 0.1f; u <= 0.9f; u += 0.02f) EXPECT_TRUE(surface->IsPaintedAt({u, 0.5f})) << u;
}

TEST_F(PaintTest, OnlyTheMaskedAreaCounts) {
  // Marked (white) on the left half, unmarked (black) on the right.
  auto mask = std::make_shared<Texture>();
  mask->Resize(8, 8, Color::Black());
  // Columns 0 to 3 of 8 are white, which puts the border at u = 0.5. The first stroke starts at
  // 0.6 and reaches back to 0.55, so it stays clear of the marked half.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) mask->SetPixel(x, y, Color::White());
  surface->mask = mask;
  surface->Rebuild();

  Stroke({0.6f, 0.5f}, {0.95f, 0.5f});
  EXPECT_TRUE(surface->IsPaintedAt({0.8f, 0.5f})) << "unmarked texels take paint";
  EXPECT_FLOAT_EQ(counter->Ratio(), 0.0f) << "but do not count";
  // Seventeen strokes from v = 0.02 to 0.98, each 0.1 wide and 0.06 apart, overlap and leave no
  // gaps. Ending at 0.48 with a radius of 0.05 carries the paint past the border at 0.5.
  for (float v = 0.02f; v < 1; v += 0.06f) Stroke({0.0f, v}, {0.48f, v}, 6);
  EXPECT_NEAR(counter->Ratio(), 1.0f, 0.02f);
}

TEST_F(PaintTest, SceneFieldsNameTheMaskAsAnAsset) {
  // As a scene file would give them: two stripes, white (marked) on the left.
  const ComponentType* type = ComponentRegistry::Instance().Find("PaintSurface");
  ASSERT_NE(type, nullptr);
  Json fields = Json::parse(R"({"resolution": 32, "mask": "gen:stripes:#ffffff:#000000:2@16", "baseColor": "#000000"})");
  ReadContext ctx;
  // Goes through the registered field table, as opposed to setting the members in code, so field
  // names and the conversion of colours and mask are tested too.
  ASSERT_TRUE(ReadMembers(type->fields, surface, fields, ctx)) << ctx.error;
  surface->Rebuild();
  EXPECT_EQ(surface->GetTexture()->width, 32);
  EXPECT_EQ(surface->GetTexture()->GetPixel(3, 3), Color::Black());
  // The round start reaches back to 0.55 - 0.05 = 0.5, just up to the white stripe but not into
  // it.
  Stroke({0.55f, 0.5f}, {0.95f, 0.5f});
  EXPECT_FLOAT_EQ(counter->Ratio(), 0.0f);
  Stroke({0.05f, 0.5f}, {0.45f, 0.5f});
  EXPECT_GT(counter->Ratio(), 0.0f);
}

TEST_F(PaintTest, WithoutAMaskOnlyTexelsUnderTheMeshCount) {
  // The mesh uses the lower left quarter of the texture only.
  wall->GetComponent<MeshCollider>()->mesh = Rectangle(4, 4, {0.5f, 0.5f});
  surface->Rebuild();
  // With this mesh Stroke() is given positions on the wall, not texture coordinates: the right
  // edge, 1.0, is u = 0.5 in the texture. The ratio still reaches 1, because the three quarters
  // that the mesh never shows are left out of the count.
  for (float v = 0.02f; v < 1; v += 0.06f) Stroke({0.0f, v}, {1.0f, v}, 8);
  EXPECT_NEAR(counter->Ratio(), 1.0f, 0.02f);
}

TEST_F(PaintTest, NothingLandsWhenSurfaceOrBrushIsOff) {
  struct Case {
    const char* what;
    std::function<void()> off;
    std::function<void()> on;
  };
  const Case cases[] = {
      {"surface disabled", [&] { surface->SetEnabled(false); }, [&] { surface->SetEnabled(true); }},
      {"surface node inactive", [&] { wall->SetActive(false); }, [&] { wall->SetActive(true); }},
      {"brush node inactive", [&] { brush->GetNode()->SetActive(false); }, [&] { brush->GetNode()->SetActive(true); }},
      {"no main camera", [&] { camera->SetEnabled(false); }, [&] { camera->SetEnabled(true); }},
  };
  // Each case is switched back on before the check, so one wall serves them all. Coverage is never
  // reset, so paint let through by one case would also fail the later ones.
  for (const auto& c : cases) {
    c.off();
    Stroke({0.2f, 0.5f}, {0.8f, 0.5f});
    c.on();
    EXPECT_FLOAT_EQ(surface->Coverage(), 0.0f) << c.what;
  }
  // Moving without holding paints nothing either.
  engine.GetInput().QueueMove(Screen({0.5f, 0.5f}));
  engine.RunFrames(3);
  EXPECT_FLOAT_EQ(surface->Coverage(), 0.0f);
  // Shows that the zeros above came from the switches and not from a stroke that misses the wall.
  Stroke({0.2f, 0.5f}, {0.8f, 0.5f});
  EXPECT_GT(surface->Coverage(), 0.0f) << "all back on";
}

TEST_F(PaintTest, PaintsThroughAPatchColliderInFrontOfTheSurface) {
  // A "Broken" patch: a child box just in front of the wall, not a mesh.
  Node* patch = engine.CreateNode("Patch", wall);
  patch->SetTag("Broken");
  patch->SetLocalPosition({0, 0, -0.05f});
  // The box fills z from -0.1 to 0 and the middle half of the wall, 0.25 to 0.75 in texture units.
  // The whole stroke therefore meets the patch before the surface behind it.
  patch->AddComponent<BoxCollider>()->size = {2, 2, 0.1f};
  Stroke({0.4f, 0.5f}, {0.6f, 0.5f});
  EXPECT_TRUE(surface->IsPaintedAt({0.5f, 0.5f}));
  EXPECT_EQ(brush->CurrentSurface(), nullptr) << "the stroke is over";
}

TEST_F(PaintTest, CounterFreezesWhileDisabledAndTheFillLinkFollowsIt) {
  Node* bar = engine.CreateNode("Bar");
  auto* image = bar->AddComponent<Image>();
  image->SetFillAmount(0.3f);
  auto* link = bar->AddComponent<PaintFillLink>();
  link->counter = counter;
  // The counter was assigned after the link was added; switching the link off and on makes it copy
  // the ratio again, replacing the 0.3 with 0.
  link->SetEnabled(false);
  link->SetEnabled(true);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f) << "set on enable";

  Stroke({0.2f, 0.5f}, {0.8f, 0.5f});
  float ratio = counter->Ratio();
  EXPECT_GT(ratio, 0.0f);
  EXPECT_FLOAT_EQ(image->FillAmount(), ratio);

  counter->SetEnabled(false);
  // Paint still lands on the surface here; only the counting is paused. The step after the counter
  // is enabled again picks up the missed texels.
  Stroke({0.2f, 0.2f}, {0.8f, 0.2f});
  EXPECT_FLOAT_EQ(counter->Ratio(), ratio) << "frozen while disabled";
  EXPECT_FLOAT_EQ(image->FillAmount(), ratio);
  counter->SetEnabled(true);
  engine.Step();
  EXPECT_GT(image->FillAmount(), ratio * 1.8f) << "caught up once enabled";

  float shown = image->FillAmount();
  link->SetEnabled(false);
  Stroke({0.2f, 0.8f}, {0.8f, 0.8f});
  EXPECT_FLOAT_EQ(image->FillAmount(), shown) << "a disabled link leaves the image";
}

TEST_F(PaintTest, FillAmountIsCurrentForComponentsThatReadItInTheSameFrame) {
  // A reader at the default execution order, created before the brush and link.
  struct Reader : Component {
    Image* image = nullptr;
    std::vector<float> seen;
    void Update() override { seen.push_back(image->FillAmount()); }
  };
  Node* bar = engine.CreateNode("Bar");
  // Added before the link, so at equal execution order it would read the image before the link
  // wrote to it and be one frame behind.
  auto* reader = bar->AddComponent<Reader>();
  auto* image = bar->AddComponent<Image>();
  reader->image = image;
  bar->AddComponent<PaintFillLink>()->counter = counter;
  engine.GetInput().QueueDown(Screen({0.5f, 0.5f}));
  // A single step has to carry the press through brush, counter, link and reader; with a second
  // step a late fill would go unnoticed.
  engine.Step();
  ASSERT_FALSE(reader->seen.empty());
  EXPECT_GT(reader->seen.back(), 0.0f);
  EXPECT_FLOAT_EQ(reader->seen.back(), counter->Ratio());
}

TEST_F(PaintTest, BadDataIsReportedAndPaintingStillWorks) {
  std::vector<std::string> errors;
  // The sink writes to a local vector, so it must be removed before this test returns. That
  // happens ahead of the asserts, since a failed ASSERT leaves the test at once.
  Log::SetSink([&](bool isError, std::string_view line) {
    if (isError) errors.emplace_back(line);
  });
  // A texture that was named but never given a size plays the part of a mask that could not be
  // loaded.
  auto broken = std::make_shared<Texture>();
  broken->SetName("textures/broken.png");
  surface->mask = broken;
  surface->resolution = 5;
  surface->Rebuild();
  Stroke({0.2f, 0.5f}, {0.8f, 0.5f});
  Log::SetSink(nullptr);
  // One error for the resolution, then one for the mask, and none added by the stroke. Painting
  // goes on at a width of 8 with the mask ignored.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("/Wall"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("resolution"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("textures/broken.png"), std::string::npos) << errors[1];
  EXPECT_EQ(surface->GetTexture()->width, 8);
  EXPECT_GT(counter->Ratio(), 0.0f) << "every texel counts instead";
}

TEST_F(PaintTest, ValidationNamesWhatTheSceneMustProvide) {
  auto scene = engine.NewScene("Check", 1);
  Node* bare = scene->CreateRoot("Bare");
  bare->AddComponent<PaintSurface>();
  bare->AddComponent<PaintCoverage>();
  bare->AddComponent<PaintFillLink>();
  // A brush with no reach can paint nothing, so a radius of 0 must be reported like the missing
  // parts.
  bare->AddComponent<PaintBrush>()->radius = 0;
  ValidationReport report;
  for (auto& c : bare->Components()) c->Validate(report);
  std::string all;
  for (auto& f : report.Faults()) all += f + "\n";
  for (const char* part : {"needs a collider", "no mesh", "no coverage counter", "no Image", "radius"})
    EXPECT_NE(all.find(part), std::string::npos) << part << " in:\n" << all;
  // Each fault has to name its node, or nobody could find it in a large scene.
  for (auto& f : report.Faults()) EXPECT_NE(f.find("Bare"), std::string::npos) << f;

  ValidationReport good;
  for (auto& c : wall->Components()) c->Validate(good);
  EXPECT_TRUE(good.Ok()) << (good.Faults().empty() ? "" : good.Faults()[0]);
}

}  // namespace

namespace {

// Before anything is painted the surface shows its base: each texel the nearest
// texel of the base texture under its centre, tinted by the base colour.
TEST(PaintSurfaceBase, TheUnpaintedTextureIsTheBaseTintedTexelForTexel) {
  struct Case {
    const char* name;
    int resolution, baseWidth, baseHeight;  // no base texture when baseWidth is 0
    Color tint;
  };
  const Case cases[] = {
      {"base colour only", 37, 0, 0, {0.25f, 0.5f, 0.75f, 1}},
      {"base texture larger than the surface", 37, 100, 64, {1, 1, 1, 1}},
      {"base texture smaller, tinted", 64, 5, 3, {0.9f, 0.4f, 0.1f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    auto* surface = engine.CreateNode("Wall")->AddComponent<PaintSurface>();
    surface->resolution = c.resolution;
    surface->baseColor = c.tint;
    std::shared_ptr<Texture> base;
    if (c.baseWidth > 0) {
      base = std::make_shared<Texture>();
      base->Resize(c.baseWidth, c.baseHeight);
      // Each channel repeats at a different period (7, 5, 3 and 4), so a shifted texel or swapped
      // channels change the result.
      for (int y = 0; y < c.baseHeight; ++y)
        for (int x = 0; x < c.baseWidth; ++x)
          base->SetPixel(x, y, {float(x % 7) / 6, float(y % 5) / 4, float((x + y) % 3) / 2, float((x * y) % 4) / 3});
      surface->baseTexture = base;
    }
    const Texture& t = *surface->GetTexture();
    ASSERT_EQ(t.width, c.resolution);
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Wrong bytes are counted and checked once, so a bad lookup gives one failure per case and not
    // thousands.
    int wrong = 0;
    for (int y = 0; y < c.resolution; ++y)
      for (int x = 0; x < c.resolution; ++x) {
        Color want = c.tint;
        if (base) {
          // Samples at the texel's centre: with 64 texels over a base 5 wide, x = 12 gives 12.5 /
          // 64 x 5 = 0.98, column 0, and x = 13 gives 1.05, column 1. The min keeps rounding from
          // stepping past the last column.
          int bx = std::min(int(std::floor((x + 0.5f) / float(c.resolution) * float(c.baseWidth))), c.baseWidth - 1);
          int by = std::min(int(std::floor((y + 0.5f) / float(c.resolution) * float(c.baseHeight))), c.baseHeight - 1);
          // Read back from the base, so the tint is applied to the stored byte: 0.25 has already
          // become 64/255.
          Color b = base->GetPixel(bx, by);
          want = {want.r * b.r, want.g * b.g, want.b * b.b, want.a * b.a};
        }
        // Texels lie row by row from y = 0, four bytes each in the order red, green, blue, alpha.
        const uint8_t* p = &t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
        uint8_t w[4] = {byte(want.r), byte(want.g), byte(want.b), byte(want.a)};
        for (int k = 0; k < 4; ++k) wrong += p[k] != w[k];
      }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
