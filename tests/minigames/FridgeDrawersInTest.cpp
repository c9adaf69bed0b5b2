// Every drawer of a won fridge ends inside, in each fridge layout: once the win's
// looks have played (the swell of the fridge must not hold a drawer out), and when
// the doors close after Next. The fridge is won by its autoplay, the last drawer
// still out; the task points its winModel at the fridge as a level does.

#include <gtest/gtest.h>

#include <string>

#include "minigames/FridgePlaySupport.h"

using namespace hftest;

namespace {

class FridgeDrawersInTest : public FridgePlayTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void LoadAsALevelDoes(const std::string& layout) {
    hf::Json task = PrefabJson(layout);
    for (hf::Json& c : task["components"])
      if (c["type"] == "Fridge") c["winModel"] = "/" + layout + "Model";
    LoadFridge(layout, task);
  }
  /// The boxes that are not home, by name.
  std::string Out() const {
    std::string out;
    for (int i = 0; i < fridge->fridgeBox->ChildCount(); ++i)
      if (!Box(i)->IsHome()) out += fridge->fridgeBox->GetChild(i)->Name() + " ";
    return out;
  }
};

TEST_P(FridgeDrawersInTest, EveryDrawerIsInAfterTheWinAndWhenTheDoorsClose) {
  const std::string layout = GetParam();
  LoadAsALevelDoes(layout);
  ASSERT_TRUE(Autoplay(fridge, "task " + layout + " won", 180));
  if (engine.GetInput().Pointer()) Up(engine.GetInput().PointerPosition());
  ASSERT_FALSE(Out().empty()) << "the last drawer is out at the win";
  Seconds(2.5);  // the push-back at 1.5 s, then the done effect and the swell
  EXPECT_EQ(Out(), "") << "after the win's looks";

  menu->ShowNextBtn();  // what the reward panel does
  Seconds(0.5);
  Click(menu->GetNode()->Find("GameOver/Btn/NextBtn")->GetComponent<hf::Button>());
  Seconds(2.8);  // OnOverGame 2 s after Next; the doors take 0.5 s
  ASSERT_FALSE(fridge->GetNode()->ActiveSelf()) << "the task is done and gone";
  EXPECT_EQ(Out(), "") << "with the doors closed";
}

INSTANTIATE_TEST_SUITE_P(Layouts, FridgeDrawersInTest, ::testing::Values("FridgeOneDoor", "FridgeTwoDoor", "FridgeWide"),
                         [](const auto& info) { return info.param; });

}  // namespace
