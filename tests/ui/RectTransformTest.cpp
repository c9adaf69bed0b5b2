#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "ui/UiTestScene.h"
#include "support/Cases.h"

using namespace hf;
using hftest::AddRect;
using hftest::MakeCanvas;
using hftest::Placement;

namespace {

void ExpectRect(const UiRect& got, const UiRect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.width, want.width, 0.01f) << what;
  EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

struct RectCase : hftest::Case {
  int screenW, screenH;
  float match;
  Placement parent;  // a child of the canvas
  bool nested;       // the element is a child of `parent` rather than of the canvas
  Placement element;
  Vector3 scale{1, 1, 1};
  float rotationZ = 0;
  UiRect expected;  // screen pixels
};

Placement At(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
  return {anchorMin, anchorMax, pivot, position, size};
}
const Vector2 kMid{0.5f, 0.5f};

class RectCases : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectCases, ScreenRectangleFollowsAnchorsPivotSizeAndScaling) {
  const RectCase& c = GetParam();
  Engine engine;
  engine.SetScreenSize(c.screenW, c.screenH);
  Canvas* canvas = MakeCanvas(engine, "Canvas");
  canvas->matchWidthOrHeight = c.match;
  Node* under = canvas->GetNode();
  if (c.nested) under = AddRect(under, "Parent", c.parent)->GetNode();
  RectTransform* rt = AddRect(under, "Element", c.element);
  rt->GetNode()->SetLocalScale(c.scale);
  rt->GetNode()->SetLocalEulerAngles({0, 0, c.rotationZ});
  ExpectRect(rt->ScreenRect(), c.expected, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, RectCases,
    ::testing::Values(
        // At the reference resolution a canvas unit is a pixel.
        RectCase{"centred", 1080, 1920, 0, {}, false, At(kMid, kMid, kMid, {0, 0}, {200, 100}), {1, 1, 1}, 0,
                 {440, 910, 200, 100}},
        RectCase{"offset from the centre", 1080, 1920, 0, {}, false, At(kMid, kMid, kMid, {100, -50}, {200, 100}),
                 {1, 1, 1}, 0, {540, 860, 200, 100}},
        // Half the reference resolution halves everything.
        RectCase{"half-size screen", 540, 960, 0, {}, false, At(kMid, kMid, kMid, {100, 0}, {200, 100}), {1, 1, 1},
                 0, {270, 455, 100, 50}},
        // A shorter screen matched on width keeps the scale; matched on height it halves.
        RectCase{"match width", 1080, 960, 0, {}, false, At(kMid, kMid, kMid, {0, 0}, {200, 100}), {1, 1, 1}, 0,
                 {440, 430, 200, 100}},
        RectCase{"match height", 1080, 960, 1, {}, false, At(kMid, kMid, kMid, {0, 0}, {200, 100}), {1, 1, 1}, 0,
                 {490, 455, 100, 50}},
        // Twice as wide and half as high: the blend at 0.5 lands on a scale of 1.
        RectCase{"blend", 2160, 960, 0.5f, {}, false, At(kMid, kMid, kMid, {0, 0}, {200, 100}), {1, 1, 1}, 0,
                 {980, 430, 200, 100}},
        // Stretched along the bottom edge with a margin, pivot at its bottom.
        RectCase{"bottom bar", 1080, 1920, 0, {}, false, At({0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 150}),
                 {1, 1, 1}, 0, {20, 20, 1040, 150}},
        RectCase{"top-right corner", 1080, 1920, 0, {}, false, At({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}),
                 {1, 1, 1}, 0, {970, 1860, 100, 50}},
        // Stretched over the whole canvas on a smaller screen.
        RectCase{"full screen", 540, 960, 0, {}, false, At({0, 0}, {1, 1}, kMid, {0, 0}, {0, 0}), {1, 1, 1}, 0,
                 {0, 0, 540, 960}},
        // Inside a 400 x 200 parent at the left middle, the element fills the parent's right half.
        RectCase{"nested stretch", 1080, 1920, 0, At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {50, 0}, {400, 200}), true,
                 At({0.5f, 0}, {1, 1}, kMid, {0, 0}, {0, 0}), {1, 1, 1}, 0, {250, 860, 200, 200}},
        // Scale and rotation of the node apply about the pivot.
        RectCase{"scaled about a corner pivot", 1080, 1920, 0, {}, false, At(kMid, kMid, {0, 0}, {0, 0}, {100, 50}),
                 {2, 2, 1}, 0, {540, 960, 200, 100}},
        RectCase{"rotated a quarter turn", 1080, 1920, 0, {}, false, At(kMid, kMid, kMid, {0, 0}, {200, 100}),
                 {1, 1, 1}, 90, {490, 860, 100, 200}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(RectTransform, NodePositionFollowsThePlacementAndMovingTheNodeMovesTheElement) {
  Engine engine;
  Canvas* canvas = MakeCanvas(engine, "Canvas");
  RectTransform* rt = AddRect(canvas->GetNode(), "Panel", At({0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}));
  // Anchored to the canvas's bottom left: the node sits that far from the canvas centre.
  EXPECT_FLOAT_EQ(rt->GetNode()->LocalPosition().x, -540 + 10);
  EXPECT_FLOAT_EQ(rt->GetNode()->LocalPosition().y, -960 + 20);

  rt->GetNode()->SetLocalPosition({-540 + 110, -960 + 20, 5});
  EXPECT_FLOAT_EQ(rt->AnchoredPosition().x, 10) << "taken over only when the element is laid out";
  UiSystem::Get().Layout();
  EXPECT_FLOAT_EQ(rt->AnchoredPosition().x, 110);
  EXPECT_FLOAT_EQ(rt->GetNode()->LocalPosition().z, 5) << "depth is the node's own";
  ExpectRect(rt->ScreenRect(), {110, 20, 100, 100}, "after moving the node");
}

TEST(RectTransform, ReparentingKeepsTheElementWhereItWasOnScreen) {
  Engine engine;
  Canvas* canvas = MakeCanvas(engine, "Canvas");
  RectTransform* holder = AddRect(canvas->GetNode(), "Holder", At({1, 1}, {1, 1}, {1, 1}, {0, 0}, {300, 300}));
  RectTransform* item = AddRect(canvas->GetNode(), "Item", At(kMid, kMid, kMid, {-200, 100}, {50, 50}));
  UiRect before = item->ScreenRect();
  item->GetNode()->SetParent(holder->GetNode(), true);
  ExpectRect(item->ScreenRect(), before, "same place under the new parent");
  EXPECT_NEAR(item->AnchoredPosition().x, -200 - 390, 0.01f) << "now measured from the holder's centre";
}

TEST(RectTransform, WorldSpaceCanvasPlacesCornersInTheRoomAndProjectsThroughItsCamera) {
  Engine engine;
  Node* camNode = engine.CreateNode("Camera");
  camNode->SetTag(Camera::kMainCameraTag);
  camNode->AddComponent<Camera>();
  Canvas* canvas = MakeCanvas(engine, "Prompt", 0, CanvasRenderMode::WorldSpace);
  canvas->GetNode()->SetPosition({0, 0, 10});
  canvas->GetNode()->SetLocalScale({0.01f, 0.01f, 0.01f});
  RectTransform::Of(canvas->GetNode())->sizeDelta = {200, 100};
  RectTransform* rt = AddRect(canvas->GetNode(), "Label", At({0, 0}, {1, 1}, kMid, {0, 0}, {0, 0}));

  auto corners = rt->SurfaceCorners();
  EXPECT_NEAR(corners[0].x, -1, 1e-4f);
  EXPECT_NEAR(corners[0].y, -0.5f, 1e-4f);
  EXPECT_NEAR(corners[2].x, 1, 1e-4f);
  EXPECT_NEAR(corners[2].z, 10, 1e-4f);
  // Straight ahead of the camera: the centre of the screen.
  Vector2 c = rt->ScreenCenter();
  EXPECT_NEAR(c.x, 540, 0.5f);
  EXPECT_NEAR(c.y, 960, 0.5f);
  EXPECT_TRUE(rt->ContainsScreenPoint({540, 960}));
  EXPECT_FALSE(rt->ContainsScreenPoint({540, 1800}));
}

}  // namespace
