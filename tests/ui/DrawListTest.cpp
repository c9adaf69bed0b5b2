/*
 * Checks what the interface hands to the renderer: which items are listed, in what order, and with
 * which corners, colours, texts and triangles. Scene tests build canvases, call BuildDrawList and
 * look items up by node name; the fill and slice tables call the triangle builders directly with a
 * given rectangle. Two measures recur: the summed triangle area, which shows gaps and overlaps,
 * and the distinct cut positions along an axis. Items are read through pointers into the list, so
 * the list has to stay alive and unchanged while they are used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "ui/UiTestScene.h"
#include "support/Cases.h"

using namespace hf;
using hftest::AddButton;
using hftest::AddImage;
using hftest::AddRect;
using hftest::MakeCanvas;

namespace {

std::vector<std::string> Names(const UiDrawList& list) {
  std::vector<std::string> out;
  for (auto& i : list.items) out.push_back(i.node->Name());
  return out;
}

// Gives the first item of that name, or null. The pointer leads into the list, so callers that
// read the item hold the list in a variable and look the item up again after rebuilding it.
const UiDrawItem* ItemOf(const UiDrawList& list, const std::string& name) {
  for (auto& i : list.items)
    if (i.node->Name() == name) return &i;
  return nullptr;
}

TEST(DrawList, BackToFrontWorldSpaceFirstThenCanvasesBySortOrderThenHierarchy) {
  Engine engine;
  Node* camNode = engine.CreateNode("Camera");
  camNode->SetTag(Camera::kMainCameraTag);
  camNode->AddComponent<Camera>();
  Canvas* main = MakeCanvas(engine, "Main", 0);
  Canvas* below = MakeCanvas(engine, "Below", -1);
  Canvas* world = MakeCanvas(engine, "World", 50, CanvasRenderMode::WorldSpace);
  Image* a1 = AddImage(main->GetNode(), "A1", {0, 0}, {100, 100});
  AddImage(a1->GetNode(), "A1Child", {0, 0}, {50, 50});
  AddImage(main->GetNode(), "A2", {0, 0}, {100, 100});
  AddImage(below->GetNode(), "B1", {0, 0}, {100, 100});
  AddImage(world->GetNode(), "W1", {0, 0}, {100, 100});

  UiDrawList list = UiSystem::Get().BuildDrawList();
  // W1 comes first although its canvas has the highest sort order, 50, because world space goes
  // before sort order. B1 follows at -1, then the canvas at 0 in tree order.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"W1", "B1", "A1", "A1Child", "A2"}));
  EXPECT_EQ(list.firstScreenItem, 1u);
  EXPECT_TRUE(list.items[0].worldSpace);
  EXPECT_FALSE(list.items[1].worldSpace);

  // Moving a sibling changes the order; raising a canvas's sort order puts it on top.
  a1->GetNode()->SetSiblingIndex(1);
  below->sortingOrder = 10;
  EXPECT_EQ(Names(UiSystem::Get().BuildDrawList()), (std::vector<std::string>{"W1", "A2", "A1", "A1Child", "B1"}));
}

TEST(DrawList, AWorldCanvasPlacedOnTheScreenIsDrawnAndHitWithTheInterfaceBelowEveryScreenCanvas) {
  Engine engine;
  Node* camNode = engine.CreateNode("Camera");
  camNode->SetTag(Camera::kMainCameraTag);
  camNode->AddComponent<Camera>();
  Canvas* below = MakeCanvas(engine, "Below", -5);
  AddImage(below->GetNode(), "B1", {0, 0}, {100, 100});
  Canvas* label = MakeCanvas(engine, "Label", 50, CanvasRenderMode::WorldSpace);
  label->GetNode()->GetComponent<RectTransform>()->sizeDelta = {200, 50};
  Image* plate = AddImage(label->GetNode(), "Plate", {0, 0}, {200, 50});
  Text* text = AddRect(label->GetNode(), "Text", {})->GetNode()->AddComponent<Text>();
  text->SetText("Fix it");

  // 200 x 50 units at two pixels a unit is 400 x 100 pixels around (300, 400), hence x 100 to 500
  // and y 350 to 450.
  label->PlaceOnScreen({300, 400}, 2);
  EXPECT_FALSE(label->IsWorldSpace());
  UiDrawList list = UiSystem::Get().BuildDrawList();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Plate", "Text", "B1"}));
  EXPECT_EQ(list.firstScreenItem, 0u);
  const UiDrawItem* p = ItemOf(list, "Plate");
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->worldSpace);
  EXPECT_EQ(p->corners[0], (Vector3{100, 350, 0})) << "its own size, at its pivot, two pixels a unit";
  EXPECT_EQ(p->corners[2], (Vector3{500, 450, 0}));
  EXPECT_NEAR(ItemOf(list, "Text")->pixelScale, 2, 1e-5f) << "text is laid out in screen pixels";
  EXPECT_EQ(plate->GetRectTransform()->ScreenRect(), (UiRect{100, 350, 400, 100}));
  EXPECT_EQ(label->GetNode()->GetComponent<RectTransform>()->ScreenRect(), (UiRect{100, 350, 400, 100}))
      << "the canvas keeps its own size rather than covering the screen";
  // (450, 440) lies on the plate only at its doubled size; at one pixel a unit the plate would end
  // at (400, 425).
  EXPECT_EQ(hftest::HitNames({450, 440}), (std::vector<std::string>{"Plate"}));

  // Back in the room it is drawn with the 3D view again.
  label->ReturnToRoom();
  // Replaces the list p points into, so p must not be used from here on.
  list = UiSystem::Get().BuildDrawList();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Plate", "Text", "B1"}));
  // Plate and Text are world items again, so the screen items start at B1.
  EXPECT_EQ(list.firstScreenItem, 2u);
  EXPECT_TRUE(ItemOf(list, "Plate")->worldSpace);
}

TEST(DrawList, AlphaMultipliesDownTheTree) {
  Engine engine;
  Canvas* canvas = MakeCanvas(engine, "Canvas");
  Node* panel = AddRect(canvas->GetNode(), "Panel", {})->GetNode();
  auto* outer = panel->AddComponent<CanvasGroup>();
  outer->alpha = 0.5f;
  Node* inner = AddRect(panel, "Inner", {})->GetNode();
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  innerGroup->alpha = 0.5f;
  Image* image = AddImage(inner, "Image", {0, 0}, {10, 10});
  image->SetColor({1, 0, 0, 0.8f});
  Text* label = AddRect(inner, "Label", {})->GetNode()->AddComponent<Text>();
  label->SetText("Hi");

  // Builds a fresh list on each call, so changes made in between count. It returns the number and
  // not the item, whose list ends with the call; -1 stands for not listed, a value no alpha takes.
  auto alphaOf = [](const std::string& name) {
    UiDrawList list = UiSystem::Get().BuildDrawList();
    const UiDrawItem* i = ItemOf(list, name);
    return i ? i->color.a : -1.0f;
  };
  // 0.5 * 0.5 from the two groups times the image's own 0.8 gives 0.2; the label has alpha 1 of
  // its own and gets 0.25.
  EXPECT_NEAR(alphaOf("Image"), 0.2f, 1e-5f);
  EXPECT_NEAR(alphaOf("Label"), 0.25f, 1e-5f);
  EXPECT_NEAR(image->FinalColor().a, 0.2f, 1e-5f);
  EXPECT_EQ(image->FinalColor().r, 1);

  innerGroup->ignoreParentGroups = true;
  // The outer group's 0.5 drops out: 0.5 * 0.8 = 0.4.
  EXPECT_NEAR(alphaOf("Image"), 0.4f, 1e-5f);
  innerGroup->ignoreParentGroups = false;

  // Canvas groups, images and labels fade through the same interface.
  for (AlphaTarget* t : std::vector<AlphaTarget*>{outer, image, label}) t->SetAlpha(1);
  // The inner group was left out of the loop and still holds 0.5.
  EXPECT_NEAR(alphaOf("Image"), 0.5f, 1e-5f);
  outer->SetAlpha(0);
  EXPECT_EQ(alphaOf("Image"), -1) << "nothing to draw at alpha 0";
}

TEST(DrawList, ItemsCarryWhatTheRendererNeeds) {
  Engine engine;
  engine.SetScreenSize(540, 960);  // half the reference resolution
  Canvas* canvas = MakeCanvas(engine, "Canvas");
  Node* root = canvas->GetNode();

  Text* label = AddRect(root, "Title", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 80}})
                    ->GetNode()
                    ->AddComponent<Text>();
  label->SetText("设置");
  label->SetFontSize(48);
  label->SetAlignment(TextAnchor::UpperLeft);

  auto photo = std::make_shared<RenderTexture>(64, 64);
  RawImage* raw = AddRect(root, "Photo", {})->GetNode()->AddComponent<RawImage>();
  raw->SetTexture(photo);
  raw->SetUvRect({0.25f, 0, 0.5f, 1});

  Button* off = AddButton(root, "Off", {0, -300}, {100, 100});
  off->SetInteractable(false);

  UiDrawList list = UiSystem::Get().BuildDrawList();
  const UiDrawItem* t = ItemOf(list, "Title");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->kind, UiDrawKind::Text);
  EXPECT_EQ(t->text, "设置");
  EXPECT_TRUE(t->needsCjkFont);
  EXPECT_EQ(t->fontSize, 48);
  EXPECT_NEAR(t->pixelScale, 0.5f, 1e-5f) << "48 canvas units are 24 pixels on this screen";
  EXPECT_EQ(t->localSize, (Vector2{400, 80}));
  EXPECT_EQ(t->alignment, TextAnchor::UpperLeft);
  // The 400 x 80 box is 200 x 40 pixels here around the screen's centre (270, 480), so its left
  // edge is at 170 and its top at 500. localSize stays in canvas units.
  EXPECT_NEAR(t->corners[0].x, 270 - 100, 1e-3f);
  EXPECT_NEAR(t->corners[2].y, 480 + 20, 1e-3f);
  EXPECT_FALSE(Text::NeedsCjkFont("Next 100%"));

  const UiDrawItem* p = ItemOf(list, "Photo");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->texture, photo);
  EXPECT_EQ(p->uvRect, (UiRect{0.25f, 0, 0.5f, 1}));
  ASSERT_EQ(p->vertices.size(), 6u);
  // The start values are the wrong way round on purpose, so the first vertex replaces both. u
  // should run from 0.25 to 0.25 + 0.5 = 0.75.
  float minU = 1, maxU = 0;
  for (auto& v : p->vertices) {
    minU = std::min(minU, v.uv.x);
    maxU = std::max(maxU, v.uv.x);
  }
  EXPECT_FLOAT_EQ(minU, 0.25f);
  EXPECT_FLOAT_EQ(maxU, 0.75f);

  const UiDrawItem* b = ItemOf(list, "Off");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->color, off->disabledColor) << "a disabled button is drawn tinted";
}

// --- fills

struct FillCase : hftest::Case {
  bool filled;
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float area;  // share of the rectangle covered
  // For a full fill the outside point is (2, 2), off the rectangle, and for an empty one neither
  // point is used.
  Vector2 inside, outside;  // points of the unit square over the rectangle
};

// Half the absolute cross product, so the winding of a triangle makes no difference.
float TriangleArea(Vector2 a, Vector2 b, Vector2 c) {
  return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}
// A point is inside when the three triangles it makes with the corners add up to the whole. For
// (0, 0), (1, 0), (0, 1) with area 0.5, the point (0.25, 0.25) gives 0.25 + 0.125 + 0.125 = 0.5,
// while (1, 1) gives 1.5. Slivers are skipped, as a point in line with one could pass the sum
// without being covered.
bool InTriangles(const std::vector<UiVertex>& v, Vector2 p) {
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    float whole = TriangleArea(v[i].uv, v[i + 1].uv, v[i + 2].uv);
    float parts = TriangleArea(p, v[i + 1].uv, v[i + 2].uv) + TriangleArea(v[i].uv, p, v[i + 2].uv) +
                  TriangleArea(v[i].uv, v[i + 1].uv, p);
    if (whole > 1e-7f && std::fabs(parts - whole) < 1e-5f) return true;
  }
  return false;
}

class FillCases : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillCases, TrianglesCoverTheFilledShare) {
  const FillCase& c = GetParam();
  std::vector<UiVertex> v;
  // A wide rectangle: the fill is a share of the sweep, not of a circle.
  Matrix4 surface = Matrix4::TRS({1000, 500, 0}, Quaternion::Identity(), {1, 1, 1});
  // The rectangle is 400 x 100 and its centre moves to (1000, 500), so it spans 800 to 1200 and
  // 450 to 550. Texture coordinates run 0 to 1 over it, which makes their triangle areas shares of
  // the rectangle.
  BuildImageTriangles({-200, -50, 400, 100}, {0, 0, 1, 1}, c.filled, c.method, c.origin, c.amount, c.clockwise,
                      surface, true, v);
  ASSERT_EQ(v.size() % 3, 0u);
  float area = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) area += TriangleArea(v[i].uv, v[i + 1].uv, v[i + 2].uv);
  EXPECT_NEAR(area, c.area, 1e-4f);
  if (c.area > 0) {
    EXPECT_TRUE(InTriangles(v, c.inside)) << "(" << c.inside.x << ", " << c.inside.y << ") should be filled";
    EXPECT_FALSE(InTriangles(v, c.outside)) << "(" << c.outside.x << ", " << c.outside.y << ") should be empty";
  }
  // Positions follow the texture coordinates across the rectangle.
  for (auto& p : v) {
    EXPECT_NEAR(p.position.x, 800 + p.uv.x * 400, 1e-2f);
    EXPECT_NEAR(p.position.y, 450 + p.uv.y * 100, 1e-2f);
  }
}

constexpr FillMethod H = FillMethod::Horizontal, V = FillMethod::Vertical, R90 = FillMethod::Radial90,
                     R180 = FillMethod::Radial180, R360 = FillMethod::Radial360;

// Clockwise from the bottom heads left: a quarter fills the lower left part around (0.25, 0.25).
// An eighth ends at the corner (0, 0) and is the triangle (0.5, 0.5), (0.5, 0), (0, 0) with area
// 0.125, whatever the rectangle's proportions.
INSTANTIATE_TEST_SUITE_P(
    Fill, FillCases,
    ::testing::Values(FillCase{"simple ignores the amount", false, H, 0, true, 0.3f, 1, {0.9f, 0.9f}, {2, 2}},
                      FillCase{"horizontal from the left", true, H, 0, true, 0.3f, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
                      FillCase{"horizontal from the right", true, H, 1, true, 0.3f, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
                      FillCase{"vertical from the bottom", true, V, 0, true, 0.6f, 0.6f, {0.5f, 0.2f}, {0.5f, 0.8f}},
                      FillCase{"vertical from the top", true, V, 1, true, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.5f}},
                      FillCase{"nothing at zero", true, V, 0, true, 0, 0, {}, {}},
                      FillCase{"full circle", true, R360, 0, true, 1, 1, {0.1f, 0.9f}, {2, 2}},
                      FillCase{"quarter circle clockwise from the bottom", true, R360, 0, true, 0.25f, 0.25f,
                               {0.25f, 0.25f}, {0.75f, 0.25f}},
                      FillCase{"quarter circle the other way", true, R360, 0, false, 0.25f, 0.25f, {0.75f, 0.25f},
                               {0.25f, 0.25f}},
                      FillCase{"an eighth reaches the corner", true, R360, 0, true, 0.125f, 0.125f, {0.3f, 0.1f},
                               {0.1f, 0.3f}},
                      FillCase{"half circle clockwise from the top", true, R360, 2, true, 0.5f, 0.5f, {0.75f, 0.5f},
                               {0.25f, 0.5f}},
                      FillCase{"corner wedge clockwise from the left edge", true, R90, 0, true, 0.5f, 0.5f,
                               {0.2f, 0.8f}, {0.8f, 0.2f}},
                      FillCase{"corner wedge from the bottom edge", true, R90, 0, false, 0.5f, 0.5f, {0.8f, 0.2f},
                               {0.2f, 0.8f}},
                      FillCase{"top-right corner wedge", true, R90, 2, true, 0.5f, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
                      FillCase{"half wedge from the bottom edge", true, R180, 0, true, 0.5f, 0.5f, {0.25f, 0.5f},
                               {0.75f, 0.5f}},
                      FillCase{"half wedge from the left edge", true, R180, 1, true, 0.5f, 0.5f, {0.5f, 0.75f},
                               {0.5f, 0.25f}}),
    [](const auto& info) {
      // GoogleTest accepts letters, digits and underscores in these names, so "top-right corner
      // wedge" becomes "top_right_corner_wedge". Names must still differ after the change.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(DrawList, AnImageFilledToNothingIsNotListed) {
  Engine engine;
  Canvas* canvas = MakeCanvas(engine, "Canvas");
  Image* bar = AddImage(canvas->GetNode(), "Bar", {0, 0}, {400, 40});
  bar->SetType(ImageType::Filled);
  bar->SetFillAmount(0);
  EXPECT_EQ(ItemOf(UiSystem::Get().BuildDrawList(), "Bar"), nullptr);
  // Amounts above 1 are clamped, so 1.7 reads back as 1; the image keeps its filled type and is
  // listed with that flag.
  bar->SetFillAmount(1.7f);
  EXPECT_EQ(bar->FillAmount(), 1);
  const UiDrawList list = UiSystem::Get().BuildDrawList();
  ASSERT_NE(ItemOf(list, "Bar"), nullptr);
  EXPECT_TRUE(ItemOf(list, "Bar")->filled);
}

}  // namespace

namespace {

struct SliceCase {
  const char* name;
  UiRect rect;
  // Left, bottom, right, top: in the uneven case (10, 30, 40, 20) on a 200 square at (10, 10) cuts
  // x at 20 and 170 and y at 40 and 190.
  Vector4 border;
  std::vector<float> xs, ys;  // where the slices fall
};

// Distinct coordinates along one axis, in order.
std::vector<float> Cuts(const std::vector<UiVertex>& v, bool alongX) {
  std::vector<float> out;
  for (const UiVertex& p : v) {
    float c = alongX ? p.position.x : p.position.y;
    // Neighbouring triangles share corners, so positions closer than 0.001 count as one cut.
    if (std::none_of(out.begin(), out.end(), [c](float o) { return std::fabs(o - c) < 1e-3f; })) out.push_back(c);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// GoogleTest finds this by its argument type and prints the name when a case fails; it has to stay
// in the namespace of SliceCase.
void PrintTo(const SliceCase& c, std::ostream* os) { *os << c.name; }

class SliceCases : public ::testing::TestWithParam<SliceCase> {};

TEST_P(SliceCases, CornersKeepTheirSizeAndTheRestStretches) {
  const SliceCase& c = GetParam();
  std::vector<UiVertex> v;
  // A sprite whose border is a quarter of it on every side.
  const Vector4 uvBorder{0.25f, 0.25f, 0.25f, 0.25f};
  BuildSlicedTriangles(c.rect, {0, 0, 1, 1}, c.border, uvBorder, Matrix4::Identity(), true, v);
  ASSERT_EQ(v.size() % 3, 0u);
  EXPECT_EQ(Cuts(v, true), c.xs);
  EXPECT_EQ(Cuts(v, false), c.ys);
  float area = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vector2 a{v[i].position.x, v[i].position.y}, b{v[i + 1].position.x, v[i + 1].position.y},
        d{v[i + 2].position.x, v[i + 2].position.y};
    area += TriangleArea(a, b, d);
  }
  EXPECT_NEAR(area, c.rect.width * c.rect.height, 0.5f) << "the parts cover the rectangle once";
  // The corners show the sprite's corners: the first cut in from each edge is a quarter of the sprite.
  for (const UiVertex& p : v) {
    // With three cuts the middle one is both the end of the left border and the start of the
    // right, so it carries two texture positions and the check is left out.
    if (c.xs.size() == 4 && std::fabs(p.position.x - c.xs[1]) < 1e-3f) {
      EXPECT_NEAR(p.uv.x, 0.25f, 1e-5f);
    }
    if (std::fabs(p.position.x - c.rect.x) < 1e-3f) {
      EXPECT_NEAR(p.uv.x, 0, 1e-5f);
    }
    // The third cut is where the top border starts, 1 - 0.25 = 0.75 up the sprite.
    if (c.ys.size() == 4 && std::fabs(p.position.y - c.ys[2]) < 1e-3f) {
      EXPECT_NEAR(p.uv.y, 0.75f, 1e-5f);
    }
  }
}

// In the narrow bar, borders of 20 + 20 exceed the width of 30, so they shrink by 30 / 40 to 15.
// The top and bottom borders shrink by the same factor, though the height had room for them.
INSTANTIATE_TEST_SUITE_P(
    Sliced, SliceCases,
    ::testing::Values(SliceCase{"wide panel", {0, 0, 400, 100}, {20, 20, 20, 20}, {0, 20, 380, 400}, {0, 20, 80, 100}},
                      SliceCase{"uneven borders", {10, 10, 200, 200}, {10, 30, 40, 20}, {10, 20, 170, 210},
                                {10, 40, 190, 210}},
                      // Borders wider than the bar shrink together: round ends, no middle column.
                      SliceCase{"narrow bar", {0, 0, 30, 100}, {20, 20, 20, 20}, {0, 15, 30}, {0, 15, 85, 100}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(DrawList, ASlicedImageKeepsTheSpritesBorderTimesItsScale) {
  Engine engine;
  Canvas* canvas = MakeCanvas(engine, "Canvas");
  Image* panel = AddImage(canvas->GetNode(), "Panel", {0, 0}, {400, 200});
  std::string err;
  panel->SetSprite(LoadSprite("gen:round:8", err));  // 20 pixels, border 9
  ASSERT_TRUE(panel->GetSprite()) << err;
  EXPECT_EQ(panel->GetSprite()->border, (Vector4{9, 9, 9, 9}));
  panel->SetType(ImageType::Sliced);
  panel->sliceScale = 2;
  // The list is kept: the item points into it.
  UiDrawList list = UiSystem::Get().BuildDrawList();
  const UiDrawItem* item = ItemOf(list, "Panel");
  ASSERT_NE(item, nullptr);
  // The panel spans 340..740 x 860..1060 on screen; its corners are 18 units.
  EXPECT_EQ(Cuts(item->vertices, true), (std::vector<float>{340, 358, 722, 740}));
  EXPECT_EQ(Cuts(item->vertices, false), (std::vector<float>{860, 878, 1042, 1060}));

  // Filled to 40 % from the left, it is the same shape cut at 340 + 160 (the rounded start kept).
  panel->SetType(ImageType::Filled);
  panel->SetFillMethod(FillMethod::Horizontal);
  panel->SetFillAmount(0.4f);
  list = UiSystem::Get().BuildDrawList();
  item = ItemOf(list, "Panel");
  ASSERT_NE(item, nullptr);
  // The fill ends at 500, before the right border at 722, so no cut falls there.
  EXPECT_EQ(Cuts(item->vertices, true), (std::vector<float>{340, 358, 500}));
  EXPECT_EQ(Cuts(item->vertices, false), (std::vector<float>{860, 878, 1042, 1060}));
  // From the right: the rounded end is the right one.
  panel->SetFillOrigin(1);
  list = UiSystem::Get().BuildDrawList();
  item = ItemOf(list, "Panel");
  ASSERT_NE(item, nullptr);
  // 40 % of 400 is 160, and 740 - 160 = 580; the left border's cut at 358 is gone.
  EXPECT_EQ(Cuts(item->vertices, true), (std::vector<float>{580, 722, 740}));

  // A simple image of the same sprite is one stretched quad.
  panel->SetType(ImageType::Simple);
  list = UiSystem::Get().BuildDrawList();
  item = ItemOf(list, "Panel");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->vertices.size(), 6u);
}

}  // namespace
