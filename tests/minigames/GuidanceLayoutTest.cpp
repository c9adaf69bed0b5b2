// Screen layout of what guides the player, on a 9:16 and a taller 9:20 phone:
// the gauge's hint lies where its arrow never passes, and the reward card
// leaves the victory banner in view.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "game/minigames/gauge/PowerGauge.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: one spanning 0
// to 10 and one starting at 10 are apart.
bool Overlap(const hf::UiRect& a, const hf::UiRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Show(const hf::UiRect& r) {
  return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + "]";
}

struct GaugeCase {
  // Serves as the prefab to load, the node name under Level and the first half of the test's name,
  // so all three have to agree.
  const char* task;
  const char* model;
  const char* storage;  // the gauge panel below the task node
  friend std::ostream& operator<<(std::ostream& os, const GaugeCase& c) { return os << c.task; }
};

using GaugeHintTest = Rows<MiniGameTest, std::tuple<GaugeCase, ScreenSize>>;

TEST_P(GaugeHintTest, TheArrowNeverPassesOverTheHint) {
  const auto& [gauge, screen] = GetParam();
  // Set before the load, so the level comes up at the size being tested.
  engine.SetScreenSize(screen.width, screen.height);
  Load({{gauge.task, gauge.model, {3.4f, 0, 0}, {0, 90, 0}}});
  hf::Node* storage = Find(std::string("/LevelBase/Level/") + gauge.task + "/" + gauge.storage);
  ASSERT_TRUE(storage);
  // The gauge starts hidden, and a node only shows when all its parents are active, so the whole
  // chain up to the root is switched on.
  for (hf::Node* n = storage; n; n = n->Parent()) n->SetActive(true);
  engine.Step();
  // Read once: the hint is not under the arrow, so moving the arrow leaves it where it is.
  hf::UiRect hint = hf::RectTransform::Of(storage->Find("Hint"))->ScreenRect();
  auto* arrow = hf::RectTransform::Of(storage->Find("Bar/Arrow"));
  // A child of the arrow, so it moves along, but the arrow's own rectangle does not take it in. It
  // needs its own check.
  auto* tip = hf::RectTransform::Of(storage->Find("Bar/Arrow/Tip"));
  // Kept from before the loop, which overwrites the arrow's position.
  const float from = arrow->AnchoredPosition().x;
  // Gives 21 evenly spaced positions with both ends included: step 0 is the start, step 10 halfway
  // and step 20 kSweepTo. No frame runs in between, so the sweep is stepped by hand and does not
  // depend on timing.
  for (int step = 0; step <= 20; ++step) {
    float x = from + (PowerGauge::kSweepTo - from) * static_cast<float>(step) / 20;
    arrow->SetAnchoredPosition({x, arrow->AnchoredPosition().y});
    SCOPED_TRACE("arrow at " + std::to_string(x));
    EXPECT_FALSE(Overlap(arrow->ScreenRect(), hint)) << Show(arrow->ScreenRect()) << " over " << Show(hint);
    EXPECT_FALSE(Overlap(tip->ScreenRect(), hint)) << Show(tip->ScreenRect()) << " over " << Show(hint);
  }
}

INSTANTIATE_TEST_SUITE_P(Gauges, GaugeHintTest,
                         ::testing::Combine(::testing::Values(GaugeCase{"Microwave", "MicrowaveModel", "MicrowaveUi/Storage"},
                                                              GaugeCase{"Coffee", "CoffeeModel", "CoffeeUi/Storage"}),
                                            PhoneScreens()),
                         [](const auto& info) {
                           // Joins both parameters, since googletest needs a distinct name for
                           // each combination of gauge and screen.
                           return std::string(std::get<0>(info.param).task) + "_" + std::get<1>(info.param).Name();
                         });

/// The real level base, as a level scene has it (its menu and reward panel are what is laid
/// out), with the microwave in front of the room camera.
class RealMenuTest : public AtScreenSize<MiniGameTest> {
 protected:
  void LoadRealLevel() {
    hf::Json scene = {{"nodes", hf::Json::array()}};
    // The task is put in as a child of the level base's own Level node, which is why the test
    // finds it at /LevelBase/Level/Microwave.
    scene["nodes"].push_back({{"prefab", "LevelBase"},
                              {"set", {{"Level", {{"children", {{{"prefab", "Microwave"},
                                                                  {"position", {0, 0.9, 3.9}},
                                                                  {"rotation", {0, 0, 0}}}}}}}}}});
    // The model is a separate root node, so it repeats the task's position and rotation to line up
    // with it.
    scene["nodes"].push_back({{"prefab", "MicrowaveModel"}, {"position", {0, 0.9, 3.9}}, {"rotation", {0, 0, 0}}});
    LoadJson(scene);
  }
  // Touching the screen's edge still counts as on screen. The size comes from the test's
  // parameter, the same phone the level is laid out for.
  bool OnScreen(const hf::UiRect& r) const {
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= static_cast<float>(GetParam().width) &&
           r.y + r.height <= static_cast<float>(GetParam().height);
  }
};

using RewardCardTest = RealMenuTest;

TEST_P(RealMenuTest, TheTaskLineStaysClearOfTheSettingsButton) {
  LoadRealLevel();
  // Starting the task is what brings up the line to be measured.
  Tap(Find("/LevelBase/Level/Microwave"));
  hf::Node* line = menu->GetNode()->Find("TaskHint");
  ASSERT_TRUE(line && line->ActiveInHierarchy());
  hf::UiRect l = hf::RectTransform::Of(line)->ScreenRect();
  hf::UiRect settings = hf::RectTransform::Of(menu->GetNode()->Find("Settings"))->ScreenRect();
  EXPECT_FALSE(Overlap(l, settings)) << Show(l) << " over " << Show(settings);
  EXPECT_TRUE(OnScreen(l)) << Show(l);
}

INSTANTIATE_TEST_SUITE_P(Screens, RealMenuTest, PhoneScreens(), ScreenName());

TEST_P(RewardCardTest, TheCardLeavesTheVictoryBannerInViewAndStaysOnScreen) {
  LoadRealLevel();
  // Called directly, so the end screens can be measured without playing the task through.
  menu->GameOver(true);
  Seconds(3);  // the banner is in by 1.5 s, the card by 1.5 s
  hf::Node* banner = menu->GetNode()->Find("GameOver/Title/Victory");
  hf::Node* card = menu->GetNode()->Find("LevelReward/RewardContent");
  // Stops here if either node is missing, before their rectangles are read.
  ASSERT_TRUE(banner && card);
  ASSERT_TRUE(banner->ActiveInHierarchy());
  hf::UiRect b = hf::RectTransform::Of(banner)->ScreenRect();
  hf::UiRect c = hf::RectTransform::Of(card)->ScreenRect();
  EXPECT_FALSE(Overlap(b, c)) << Show(c) << " over " << Show(b);
  EXPECT_TRUE(OnScreen(b)) << Show(b);
  EXPECT_TRUE(OnScreen(c)) << Show(c);
  // The next button stays clear of the card too.
  hf::UiRect next = hf::RectTransform::Of(menu->GetNode()->Find("GameOver/Btn"))->ScreenRect();
  EXPECT_FALSE(Overlap(next, c)) << Show(c) << " over " << Show(next);
}

// RewardCardTest is a second name for the RealMenuTest fixture. googletest goes by the suite's
// name, so the screens given to RealMenuTest do not reach these tests and have to be given again.
INSTANTIATE_TEST_SUITE_P(Screens, RewardCardTest, PhoneScreens(), ScreenName());

}  // namespace
