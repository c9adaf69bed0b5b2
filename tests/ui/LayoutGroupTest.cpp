/*
 * Builds small canvases, hangs image children under a LayoutGroup and compares the screen
 * rectangles it gives them with positions worked out by hand. Children are added at position zero,
 * so the offsets found come from the group's padding, spacing, alignment and line count. Expected
 * values are screen pixels with y growing upwards, so a column or a new line moves towards smaller
 * y.
 */
#include <gtest/gtest.h>

#include "engine/ui/LayoutGroup.h"
#include "ui/UiTestScene.h"

using namespace hf;

namespace {

TEST(LayoutGroup, ARowOfItemsInChildOrderWithPaddingAndSpacing) {
  Engine engine;
  Canvas* canvas = hftest::MakeCanvas(engine, "Canvas");
  // A 600 x 200 list whose bottom-left corner is at (100, 300) on screen.
  RectTransform* list = hftest::AddRect(canvas->GetNode(), "Content", {{0, 0}, {0, 0}, {0, 0}, {100, 300}, {600, 200}});
  auto* row = list->GetNode()->AddComponent<LayoutGroup>();
  row->spacing = 10;
  row->paddingLeft = 20;
  row->childAlignment = TextAnchor::MiddleLeft;
  Image* a = hftest::AddImage(list->GetNode(), "A", {0, 0}, {100, 80});
  Image* hidden = hftest::AddImage(list->GetNode(), "Hidden", {0, 0}, {100, 80});
  Image* b = hftest::AddImage(list->GetNode(), "B", {0, 0}, {50, 120});
  // Hidden stays between A and B in child order, so B's expected x shows that an inactive child
  // takes neither width nor spacing.
  hidden->GetNode()->SetActive(false);
  // The copy goes in after B, which makes it the last item of the row.
  Node* copy = Instantiate(a->GetNode(), list->GetNode());

  struct Want {
    RectTransform* rt;
    UiRect rect;
  };
  // Along the row: 100 + 20 padding = 120 for A, 120 + 100 + 10 = 230 for B, 230 + 50 + 10 = 290
  // for the copy. Across it, items centre on y = 400, so the 80 high ones start at 360 and the 120
  // high one at 340.
  for (const Want& w : std::vector<Want>{{a->GetRectTransform(), {120, 360, 100, 80}},
                                         {b->GetRectTransform(), {230, 340, 50, 120}},
                                         {RectTransform::Of(copy), {290, 360, 100, 80}}}) {
    UiRect r = w.rt->ScreenRect();
    EXPECT_NEAR(r.x, w.rect.x, 0.01f) << w.rt->GetNode()->Name();
    EXPECT_NEAR(r.y, w.rect.y, 0.01f) << w.rt->GetNode()->Name();
    EXPECT_NEAR(r.width, w.rect.width, 0.01f) << w.rt->GetNode()->Name();
  }
}

TEST(LayoutGroup, AColumnThatFitsItsContent) {
  Engine engine;
  Canvas* canvas = hftest::MakeCanvas(engine, "Canvas");
  RectTransform* list = hftest::AddRect(canvas->GetNode(), "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  auto* column = list->GetNode()->AddComponent<LayoutGroup>();
  column->axis = LayoutAxis::Vertical;
  column->spacing = 5;
  column->paddingTop = 10;
  column->paddingBottom = 10;
  column->childAlignment = TextAnchor::UpperCenter;
  // The list starts with a height of 0, so the height checked below can only come from fitting.
  // Its pivot is at the top, which keeps the top edge at 1920 while it grows downwards.
  column->fitToContent = true;
  for (int i = 0; i < 3; ++i) hftest::AddImage(list->GetNode(), "Item" + std::to_string(i), {0, 0}, {200, 100});
  // Size() is read next, so the layout pass has to run first to have the fitted height in place.
  UiSystem::Get().Layout();
  EXPECT_FLOAT_EQ(list->Size().y, 10 + 3 * 100 + 2 * 5 + 10);
  UiRect last = RectTransform::Of(list->GetNode()->GetChild(2))->ScreenRect();
  EXPECT_NEAR(last.x, 440, 0.01f) << "centred across the column";
  EXPECT_NEAR(last.y, 1920 - 10 - 300 - 10, 0.01f) << "third from the top edge";
}

}  // namespace

namespace {

// Tabs in a grid of lines: hidden ones take no place, each line is centred on its own.
TEST(LayoutGroup, ChildrenWrapIntoCentredLinesOfTheirCount) {
  Engine engine;
  Canvas* canvas = hftest::MakeCanvas(engine, "Canvas");
  // 1000 x 400, its top-left corner at (40, 1800) on screen.
  RectTransform* grid = hftest::AddRect(canvas->GetNode(), "Tabs", {{0, 0}, {0, 0}, {0, 1}, {40, 1800}, {1000, 400}});
  auto* layout = grid->GetNode()->AddComponent<LayoutGroup>();
  layout->perLine = 4;
  layout->spacing = 10;
  layout->lineSpacing = 20;
  layout->paddingTop = 5;
  layout->childAlignment = TextAnchor::UpperCenter;
  std::vector<Image*> tabs;
  for (int i = 0; i < 7; ++i) tabs.push_back(hftest::AddImage(grid->GetNode(), "Tab" + std::to_string(i), {0, 0}, {100, 150}));
  tabs[1]->GetNode()->SetActive(false);

  struct Want {
    int tab;
    float x, y;  // bottom-left corner on screen
  };
  // Six shown: four in the first line (430 wide, from 285), two in the second (210 wide, from 395).
  const float firstTop = 1800 - 5, secondTop = firstTop - 150 - 20;
  // Tab 1 is hidden, so the first line holds tabs 0, 2, 3 and 4 at steps of 110: 285, 395, 505,
  // 615. Tabs 5 and 6 start the second line at 395 and 505.
  for (const Want& w : std::vector<Want>{{0, 40 + 285, firstTop - 150},
                                         {2, 40 + 395, firstTop - 150},
                                         {4, 40 + 615, firstTop - 150},
                                         {5, 40 + 395, secondTop - 150},
                                         {6, 40 + 505, secondTop - 150}}) {
    UiRect r = tabs[static_cast<size_t>(w.tab)]->GetRectTransform()->ScreenRect();
    EXPECT_NEAR(r.x, w.x, 0.01f) << "tab " << w.tab;
    EXPECT_NEAR(r.y, w.y, 0.01f) << "tab " << w.tab;
  }

  // Showing the hidden tab pushes the others along, into the next line too.
  tabs[1]->GetNode()->SetActive(true);
  UiSystem::Get().Layout();
  // Tabs 0 to 3 now fill the first line, so tab 4 opens the second and drops from 1645 to 1475.
  EXPECT_NEAR(tabs[4]->GetRectTransform()->ScreenRect().y, secondTop - 150, 0.01f);
}

}  // namespace
