// The frame's layout only redoes what changed: each change that moves an element
// must still show in the node positions after the next frame, with nothing but
// the frame asking (no query on the elements, which lay themselves out).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/LayoutGroup.h"
#include "ui/UiTestScene.h"
#include "support/Cases.h"

using namespace hf;

namespace {

// A screen-space canvas of 1080 x 1920 holding a panel inset by 40 on every side
// (1000 x 1840, centred) with a 100 x 100 corner element in its top right, and a
// 200 x 400 column list (pivot at its top) of two 200 x 100 items.
struct LayoutScene {
  Engine engine;
  Canvas* canvas = hftest::MakeCanvas(engine, "Canvas");
  RectTransform* panel = hftest::AddRect(canvas->GetNode(), "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80}});
  RectTransform* corner = hftest::AddRect(panel->GetNode(), "Corner", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}});
  RectTransform* list = hftest::AddRect(canvas->GetNode(), "List", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 0}, {200, 400}});
  RectTransform* first = nullptr;
  RectTransform* second = nullptr;

  LayoutScene() {
    auto* column = list->GetNode()->AddComponent<LayoutGroup>();
    column->axis = LayoutAxis::Vertical;
    first = hftest::AddRect(list->GetNode(), "First", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    second = hftest::AddRect(list->GetNode(), "Second", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
  }
};

struct LayoutChange : hftest::Case {
  std::function<void(LayoutScene&)> change;
  std::function<Node*(LayoutScene&)> watched;
  Vector2 before, after;  // the watched node's local x and y
};

Node* Corner(LayoutScene& s) { return s.corner->GetNode(); }
Node* Second(LayoutScene& s) { return s.second->GetNode(); }

class LayoutCacheTest : public ::testing::TestWithParam<LayoutChange> {};

TEST_P(LayoutCacheTest, TheNextFrameShowsTheChange) {
  const LayoutChange& c = GetParam();
  LayoutScene s;
  s.engine.Step();
  s.engine.Step();  // settled: nothing left to lay out
  Node* n = c.watched(s);
  EXPECT_NEAR(n->LocalPosition().x, c.before.x, 0.01f);
  EXPECT_NEAR(n->LocalPosition().y, c.before.y, 0.01f);
  c.change(s);
  s.engine.Step();
  EXPECT_NEAR(n->LocalPosition().x, c.after.x, 0.01f);
  EXPECT_NEAR(n->LocalPosition().y, c.after.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutCacheTest,
    ::testing::Values(
        LayoutChange{"PanelResizedBySetter", [](LayoutScene& s) { s.panel->SetSizeDelta({-280, -80}); }, Corner,
                     {500, 920}, {400, 920}},
        LayoutChange{"PanelWrittenDirectlyAndMarked",
                     [](LayoutScene& s) {
                       s.panel->sizeDelta = {-280, -80};
                       s.panel->SetLayoutDirty();
                     },
                     Corner, {500, 920}, {400, 920}},
        LayoutChange{"ScreenShorter", [](LayoutScene& s) { s.engine.SetScreenSize(1080, 960); }, Corner, {500, 920},
                     {500, 440}},
        LayoutChange{"CanvasMatchingTheHeightOfANarrowerScreen",
                     [](LayoutScene& s) {
                       s.canvas->matchWidthOrHeight = 1;
                       s.engine.SetScreenSize(540, 1920);
                     },
                     Corner, {500, 920}, {230, 920}},
        LayoutChange{"CornerAnchoredToTheLeft",
                     [](LayoutScene& s) {
                       s.corner->SetAnchorMin({0, 1});
                       s.corner->SetAnchorMax({0, 1});
                     },
                     Corner, {500, 920}, {-500, 920}},
        LayoutChange{"PanelPivotMoved", [](LayoutScene& s) { s.panel->SetPivot({0, 0}); }, Corner, {500, 920},
                     {1000, 1840}},
        LayoutChange{"CornerMovedToTheCanvas",
                     [](LayoutScene& s) { s.corner->GetNode()->SetParent(s.canvas->GetNode(), false); }, Corner,
                     {500, 920}, {540, 960}},
        LayoutChange{"ListItemGrown", [](LayoutScene& s) { s.first->SetSizeDelta({200, 150}); }, Second, {0, -150},
                     {0, -200}},
        LayoutChange{"ListItemHidden", [](LayoutScene& s) { s.first->GetNode()->SetActive(false); }, Second,
                     {0, -150}, {0, -50}}),
    [](const ::testing::TestParamInfo<LayoutChange>& info) { return std::string(info.param.name); });

TEST(LayoutCache, DirectWritesShowInQueriesAtOnce) {
  LayoutScene s;
  s.engine.Step();
  s.panel->sizeDelta = {-280, -80};  // no setter, no mark
  EXPECT_NEAR(s.corner->Size().x, 100, 0.01f);
  UiRect r = s.corner->ScreenRect();
  EXPECT_NEAR(r.x + r.width, 540 + 400, 0.01f) << "the corner follows the narrower panel";
  EXPECT_NEAR(Corner(s)->LocalPosition().x, 400, 0.01f);
}

TEST(LayoutCache, ANodeMovedByCodeIsTakenOverWhenItsParentChangesLater) {
  LayoutScene s;
  s.engine.Step();
  Corner(s)->SetLocalPosition({450, 900, 0});  // 50 left of and 20 below the corner
  s.engine.Step();
  s.panel->SetSizeDelta({-280, -80});
  s.engine.Step();
  EXPECT_NEAR(Corner(s)->LocalPosition().x, 350, 0.01f);
  EXPECT_NEAR(Corner(s)->LocalPosition().y, 900, 0.01f);
  EXPECT_NEAR(s.corner->AnchoredPosition().x, -50, 0.01f);
}

}  // namespace
