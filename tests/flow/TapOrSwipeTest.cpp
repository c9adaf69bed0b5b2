// A task opens on a tap, a press released close to where it came down; a press
// that strays farther is a swipe, turns the room and opens nothing, even when it
// began on a task.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "flow/FlowSupport.h"

namespace hftest {
namespace {

struct PressCase {
  const char* name;
  std::vector<hf::Vector2> offsets;  // from the press point, one a frame; released at the last
  bool opens;
  float yaw;  // the room's yaw after the press (90 at rest; 0.1 degrees a pixel)
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class TapOrSwipeTest : public FlowTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(TapOrSwipeTest, APressOnATaskOpensItOnlyWhenItStaysATap) {
  const PressCase& c = GetParam();
  LoadLevel();
  ClearTrace();
  const hf::Vector2 at = ScreenPointOf(fridge->GetNode());
  auto& in = engine.GetInput();
  in.QueueDown(at);
  engine.Step();
  EXPECT_TRUE(TraceOf("task").empty()) << "nothing opens while the finger is down";
  for (hf::Vector2 d : c.offsets) {
    in.QueueMove(at + d);
    engine.Step();
  }
  in.QueueUp(at + c.offsets.back());
  engine.Step();
  engine.Step();
  EXPECT_EQ(TraceOf("task"), c.opens ? std::vector<std::string>{"task Fridge start"} : std::vector<std::string>{});
  EXPECT_EQ(game->IsPlay(), c.opens);
  EXPECT_EQ(fridge->IsTappable(), !c.opens);
  EXPECT_NEAR(game->mainCamera->LocalEulerAngles().y, c.yaw, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, TapOrSwipeTest,
    ::testing::Values(PressCase{"HeldStill", {{0, 0}, {0, 0}}, true, 90},
                      PressCase{"WobbleWithinTheSlop", {{10, 6}, {-12, 4}, {0, 0}}, true, 90},
                      PressCase{"SwipeThatBeganOnTheTask", {{50, 0}, {100, 0}, {150, 0}, {200, 0}}, false, 110},
                      PressCase{"SwipeOutAndBackToWhereItBegan", {{100, 0}, {200, 0}, {100, 0}, {0, 0}}, false, 90}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hftest
