// The skip button in the corner through the real pointer path: it stays there at
// alpha 0 between tasks (and still takes rays, so a tap there never reaches the
// room), but only a shown button skips. With no advertising manager a granted
// skip acts at once, so a click that reaches it shows as "event OnSkipGame".

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/tween/Tween.h"
#include "game/minigames/fridge/Fridge.h"
#include "game/minigames/microwave/Microwave.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

const Placement kFridge{"FridgeTwoDoor", "FridgeTwoDoorModel", {3.4f, 0, 0}, {0, 90, 0}};
const Placement kMicrowave{"Microwave", "MicrowaveModel", {3.4f, 0, 0}, {0, 90, 0}};

class SkipButtonTest : public MiniGameTest {
 public:
  using MiniGameTest::Autoplay;
  using MiniGameTest::Load;
  using MiniGameTest::Seconds;
  using MiniGameTest::Tap;
  using MiniGameTest::Task;

  /// Plays the fridge to its win; the finger is lifted.
  void WinFridge() {
    Load({kFridge});
    auto* fridge = Task<Fridge>("FridgeTwoDoor");
    ASSERT_TRUE(fridge);
    ASSERT_TRUE(Autoplay(fridge, "task FridgeTwoDoor won", 120));
    if (engine.GetInput().Pointer()) Up(engine.GetInput().PointerPosition());
  }
  /// Wins the fridge and presses Next once it has faded in.
  void WinFridgeAndPressNext() {
    WinFridge();
    ASSERT_FALSE(HasFatalFailure());
    menu->ShowNextBtn();  // what the reward panel does
    Seconds(1.6);         // the panel's buttons grow in from 1 s to 1.5 s
    Click(menu->GetNode()->Find("GameOver/Btn/NextBtn")->GetComponent<hf::Button>());
    ASSERT_EQ(TraceOf("event").back(), "event OnLevelDone false");
  }

  /// Starts the microwave, stops the arrow at `x`, and waits for the reveal's door to start opening.
  void HeatUntilTheDoorOpens(float x) {
    Load({kMicrowave});
    auto* microwave = Task<Microwave>("Microwave");
    ASSERT_TRUE(microwave);
    Tap(microwave->GetNode());
    for (int i = 0; i < 600 && !(microwave->IsPlay() && microwave->checkStorageBtn->onClick.Count() > 0); ++i)
      engine.Step();
    ASSERT_TRUE(microwave->IsPlay());
    hf::Tweens::Kill(microwave->storageArrow.Get());
    microwave->storageArrow->SetAnchoredPosition({x, 0});
    Click(microwave->checkStorageBtn.Get());
    for (int i = 0; i < 600 && microwave->IsCountdown(); ++i) engine.Step();
    ASSERT_FALSE(microwave->IsCountdown());
    Seconds(0.6);  // the door turns from 0.5 s to 1 s after the countdown; the result comes at its end
  }

  bool SkipReached() const {
    for (const std::string& e : TraceOf("event"))
      if (e.rfind("event OnSkipGame", 0) == 0) return true;
    return false;
  }
};

struct SkipCase : Case {
  std::function<void(SkipButtonTest&)> reach;
  bool skips;
};

using SkipTimingTest = Rows<SkipButtonTest, SkipCase>;

TEST_P(SkipTimingTest, OnlyAShownSkipButtonTakesAClick) {
  const SkipCase& c = GetParam();
  c.reach(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(SkipReached());
  Click(menu->SkipBtn());
  Seconds(0.1);
  EXPECT_EQ(SkipReached(), c.skips);
  EXPECT_EQ(menu->IsSkipShown(), false) << "hidden after the skip or the task's end";
}

INSTANTIATE_TEST_SUITE_P(
    Moments, SkipTimingTest,
    ::testing::Values(
        SkipCase{"WhileTheFridgeIsPlayed",
                 [](SkipButtonTest& t) {
                   t.Load({kFridge});
                   t.Tap(t.Task<Fridge>("FridgeTwoDoor")->GetNode());
                   t.Seconds(1.5);
                 },
                 true},
        SkipCase{"FridgeWonPanelUp",
                 [](SkipButtonTest& t) {
                   t.WinFridge();
                   t.Seconds(0.2);
                 },
                 false},
        SkipCase{"JustAfterNext", [](SkipButtonTest& t) { t.WinFridgeAndPressNext(); }, false},
        SkipCase{"OnePointTwoSecondsAfterNext",
                 [](SkipButtonTest& t) {
                   t.WinFridgeAndPressNext();
                   t.Seconds(1.2);
                 },
                 false},
        SkipCase{"TwoSecondsAfterNext",
                 [](SkipButtonTest& t) {
                   t.WinFridgeAndPressNext();
                   t.Seconds(2.0);
                 },
                 false},
        SkipCase{"DuringTheLevelDoneSequence",
                 [](SkipButtonTest& t) {
                   t.WinFridgeAndPressNext();
                   t.Seconds(4);
                 },
                 false},
        SkipCase{"MicrowaveIntro",
                 [](SkipButtonTest& t) {
                   t.Load({kMicrowave});
                   t.Tap(t.Task<Microwave>("Microwave")->GetNode());
                   t.Seconds(0.8);
                 },
                 false},
        SkipCase{"MicrowaveDoorOpensAfterAGoodCountdown", [](SkipButtonTest& t) { t.HeatUntilTheDoorOpens(500); },
                 false},
        SkipCase{"MicrowaveDoorOpensAfterABadCountdown", [](SkipButtonTest& t) { t.HeatUntilTheDoorOpens(300); },
                 false}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

}  // namespace
