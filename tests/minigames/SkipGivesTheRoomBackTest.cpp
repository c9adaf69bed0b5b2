// A skipped task gives the room back whole: what the tap on it hid (the Decorate
// button) is back once the view has returned, as after a won task, for a family
// seen through its own camera and for one seen through the level's task camera.
// With no advertising manager a granted skip acts at once.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

struct SkipCase {
  const char* name;
  Placement skipped;
  Placement other;  // a task left to play, so the level goes on after the skip
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class SkipGivesTheRoomBackTest : public MiniGameTest, public ::testing::WithParamInterface<SkipCase> {
 protected:
  hf::Node* Build() { return menu->GetNode()->Find("Build"); }
};

TEST_P(SkipGivesTheRoomBackTest, DecorateIsBackOnceTheViewHasReturned) {
  const SkipCase& c = GetParam();
  Load({c.skipped, c.other});
  LevelStatus* task = Task<LevelStatus>(c.skipped.task);
  ASSERT_TRUE(task);
  Tap(task->GetNode());
  ASSERT_TRUE(HasTrace("task " + c.skipped.task + " start"));
  ASSERT_FALSE(Build()->ActiveSelf()) << "the tap hides Decorate";
  for (int i = 0; i < 300 && !menu->IsSkipShown(); ++i) engine.Step();
  ASSERT_TRUE(menu->IsSkipShown());
  Seconds(0.6);  // the skip button's fade-in
  Click(menu->SkipBtn());
  ASSERT_TRUE(HasTrace("task " + c.skipped.task + " skipped"));
  Seconds(1.5);
  EXPECT_FALSE(Build()->ActiveSelf()) << "still away while the view turns back";
  Seconds(1.5);  // the room is back 2 s after the skip
  ASSERT_TRUE(Build()->ActiveInHierarchy());
  // And it takes a click there.
  hf::Vector2 at = hf::RectTransform::Of(Build())->ScreenCenter();
  EXPECT_EQ(hf::UiSystem::Get().ControlAt(at), Build()->GetComponent<hf::Button>());
}

INSTANTIATE_TEST_SUITE_P(
    Families, SkipGivesTheRoomBackTest,
    ::testing::Values(SkipCase{"BarbellWithItsOwnCamera", {"Barbell", "BarbellModel", {1.2f, 0, 0}, {0, 90, 0}},
                               {"Fire", "FireModel", {3.4f, 0, 3}, {0, 90, 0}}},
                      SkipCase{"FireThroughTheTaskCamera", {"Fire", "FireModel", {3.4f, 0, 0}, {0, 90, 0}},
                               {"Barbell", "BarbellModel", {3.4f, 0, 3}, {0, 90, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
