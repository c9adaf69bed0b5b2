// A slot without room for the selected item refuses it out loud: it shakes with the
// error sound, at most once per half-second shake while the finger stays on it,
// whether it is full or has less room left than the item takes. The slot that has
// just filled up under the finger keeps quiet.
//
// FridgeTwoDoor's second box has slots of 3; its list: Milk (height 2), Yogurt (height 1).

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "minigames/FridgePlaySupport.h"

using namespace hftest;

namespace {

class FridgeSlotTest : public FridgePlayTest {
 protected:
  void SetUp() override {
    FridgePlayTest::SetUp();
    AddAudio();
    LoadFridge("FridgeTwoDoor");
    Start();
    Open(1);
  }
  void Select(int crate) {
    Tap(Crate(crate)->GetNode());
    Seconds(0.3);
    ASSERT_EQ(fridge->CurSwitchItemBox(), Crate(crate));
  }
  void Press(FridgeLocation* slot) { Tap(ScreenPointOf(slot->GetNode())); }
  int Errors() const {
    int n = 0;
    for (const std::string& t : TraceOf("sound")) n += t == "sound FridgeError";
    return n;
  }
};

struct RefusalCase {
  const char* name;
  int crate;
  int fillingPresses;  // what the slot takes before it has no room for another
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class FridgeFullSlotTest : public FridgeSlotTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FridgeFullSlotTest, ASlotWithoutRoomShakesWithTheErrorSound) {
  const RefusalCase& c = GetParam();
  Select(c.crate);
  FridgeLocation* slot = Slot(1, 0);
  for (int i = 0; i < c.fillingPresses; ++i) Press(slot);
  const int items = slot->GetNode()->ChildCount();
  ASSERT_EQ(items, c.fillingPresses);
  ASSERT_EQ(Errors(), 0);

  Press(slot);
  EXPECT_TRUE(slot->IsRefusing());
  EXPECT_EQ(Errors(), 1);
  Press(slot);  // within the shake: no second sound
  EXPECT_EQ(Errors(), 1);
  Seconds(0.6);
  EXPECT_FALSE(slot->IsRefusing());
  EXPECT_NEAR(hf::Quaternion::Angle(slot->GetNode()->LocalRotation(), hf::Quaternion::Identity()), 0, 0.01f)
      << "the shake ends straight";

  // Held on it, once more each time the last shake has ended.
  hf::Vector2 at = ScreenPointOf(slot->GetNode());
  Down(at);
  Seconds(1.2);
  Up(at);
  EXPECT_EQ(Errors(), 4);
  EXPECT_EQ(slot->GetNode()->ChildCount(), items) << "nothing was put in";
}

INSTANTIATE_TEST_SUITE_P(Slots, FridgeFullSlotTest,
                         ::testing::Values(RefusalCase{"Full", 1, 3}, RefusalCase{"TooLittleRoomLeft", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FridgeSlotTest, TheSlotThatJustFilledUnderTheFingerKeepsQuiet) {
  Select(1);
  FridgeLocation* slot = Slot(1, 0);
  Press(slot);
  Press(slot);
  hf::Vector2 at = ScreenPointOf(slot->GetNode());
  Down(at);
  Seconds(0.8);
  Up(at);
  EXPECT_EQ(slot->CurRemainingHeight(), 0);
  EXPECT_EQ(Errors(), 0);
  EXPECT_FALSE(slot->IsRefusing());
}

}  // namespace
