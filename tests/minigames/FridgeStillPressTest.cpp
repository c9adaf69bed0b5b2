// A finger's tap on an item box of the fridge's list selects it however long the
// finger stays down, as long as it stays put (a trembling pixel or two included);
// a press that drags the list for more than 0.1 s never selects.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/physics/Physics.h"
#include "game/minigames/fridge/FridgeCommon.h"
#include "minigames/FridgePlaySupport.h"

using namespace hftest;

namespace {

struct PressCase {
  const char* name;
  double seconds;  // from the down frame to the up frame
  float pixelsPerFrame;
  bool tremble;  // back and forth by pixelsPerFrame instead of along
  bool selects;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class FridgeStillPressTest : public FridgePlayTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(FridgeStillPressTest, SelectsOnReleaseUnlessTheListWasDragged) {
  const PressCase& c = GetParam();
  LoadFridge("FridgeTwoDoor");
  Start();
  FridgeItemParent* crate = Crate(1);
  hf::Vector2 at = ScreenPointOf(crate->GetNode());
  const int frames = static_cast<int>(std::lround(c.seconds / frameTime));
  Down(at);
  for (int i = 1; i < frames; ++i) {
    float dx = c.tremble ? (i % 2 ? c.pixelsPerFrame : 0.0f) : c.pixelsPerFrame * static_cast<float>(i);
    MoveTo(at + hf::Vector2{dx, 0});
  }
  hf::Vector2 end = engine.GetInput().PointerPosition();
  hf::RaycastHit under;
  ASSERT_TRUE(hf::Physics::RaycastFromScreen(end, under, 1000, fridge::kItemBoxMask)) << "released over an item box";
  Up(end);
  Seconds(0.3);
  FridgeItemParent* selected = fridge->CurSwitchItemBox();
  if (c.selects) {
    EXPECT_EQ(selected, under.node->GetComponent<FridgeItemParent>());
    EXPECT_TRUE(selected && selected->IsOpen()) << "raised";
  } else {
    EXPECT_EQ(selected, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, FridgeStillPressTest,
    ::testing::Values(PressCase{"StillForThreeHundredths", 0.03, 0, false, true},
                      PressCase{"StillForFifteenHundredths", 0.15, 0, false, true},
                      PressCase{"StillForAQuarterSecond", 0.25, 0, false, true},
                      PressCase{"TremblingAPixelForAFifthOfASecond", 0.2, 1, true, true},
                      PressCase{"DraggedForThreeTenths", 0.3, 5, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
