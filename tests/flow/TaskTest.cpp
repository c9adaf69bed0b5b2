// The mini-game base: the tap, the start, winning, losing, skipping, the
// stored record per cycle, and how the other tasks are blocked and released.

#include <gtest/gtest.h>

#include <ostream>

#include "engine/camera/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/FlowSupport.h"
#include "support/Cases.h"

namespace hftest {
namespace {

// Plays tasks in a loaded level through taps, menu clicks and direct Win or Lose calls, then reads
// the outcome from the trace, the stored records and the task's own state. SetUp loads the level
// and clears the trace, so a test sees only the lines it caused. A won task is stored at once but
// is done only after Next and a wait of about two seconds, while a skipped one is done within the
// click. Time passes only when frames are run, so checks placed straight after a call prove that
// its effect needs no frame.
class TaskTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    LoadLevel();
    ClearTrace();
  }
  // Half a second passes before the click, so a Seconds call after this helper measures from the
  // click and not from the win.
  void ClickNext() {
    menu->ShowNextBtn();
    Seconds(0.5);
    Menu("GameOver/Btn/NextBtn")->GetComponent<hf::Button>()->Click();
  }
};

TEST_F(TaskTest, ATapStartsTheTaskAndBlocksEveryOther) {
  Tap(fridge->GetNode());
  EXPECT_EQ(TraceOf("sound"), std::vector<std::string>{"sound Check"});
  // An assertion that stops the test, because the next line reads element 0 and would run past the
  // end of an empty list.
  ASSERT_GE(TraceOf("task").size(), 1u);
  EXPECT_EQ(TraceOf("task")[0], "task Fridge start");
  EXPECT_EQ(TraceOf("event"), std::vector<std::string>{"event OnPlayGame"});
  EXPECT_FALSE(fridge->IsTappable());
  EXPECT_FALSE(stove->IsTappable());
  EXPECT_FALSE(Menu("Build")->ActiveSelf());
  EXPECT_EQ(game->CurGameName(), "Fridge");
  EXPECT_TRUE(game->IsPlay());
  hf::Node* cam = game->GameCamera();
  EXPECT_EQ(cam->Parent(), fridge->GetNode()->Find("CameraPoint"));
  EXPECT_FLOAT_EQ(cam->GetComponent<hf::VirtualCamera>()->FieldOfView(), 40);

  // By 0.55 seconds after the tap the tool must be out and the skip button fully opaque; neither
  // is checked at the moment of the tap.
  Seconds(0.55);
  EXPECT_TRUE(Level("Tools/Rag")->ActiveSelf());  // its tool
  EXPECT_FLOAT_EQ(menu->SkipBtn()->GetComponent<hf::CanvasGroup>()->alpha, 1);

  Tap(stove->GetNode());  // blocked: its collider is off
  EXPECT_EQ(TraceOf("task").size(), 1u);
}

TEST_F(TaskTest, ATaskWithoutAToolLeavesTheHandAsItIs) {
  // Switched on by hand so there is something to disturb: starting a task that has no tool must
  // not clear what is already held.
  Level("Tools/Mop")->SetActive(true);
  Tap(stove->GetNode());
  Seconds(1);
  EXPECT_TRUE(Level("Tools/Mop")->ActiveSelf());
  EXPECT_FLOAT_EQ(stove->GetNode()->Find("CameraPoint")->Position().y, game->GameCamera()->Position().y);
}

TEST_F(TaskTest, ATapThroughTheUiStartsNothing) {
  hf::Vector2 at = ScreenPointOf(fridge->GetNode());
  hf::Node* cover = engine.ActiveScene().Find("/Canvas")->CreateChild("Cover");
  auto* rect = cover->AddComponent<hf::RectTransform>();
  rect->sizeDelta = {300, 300};
  // The tap point is measured from the screen's corner and the anchored position from the canvas
  // centre, so half of 1080 x 1920 is taken off. A tap at (700, 960) puts the cover at (160, 0).
  rect->anchoredPosition = {at.x - 540, at.y - 960};
  cover->AddComponent<hf::Image>();
  Tap(at);
  EXPECT_TRUE(TraceOf("task").empty());
  EXPECT_TRUE(TraceOf("sound").empty());
  EXPECT_TRUE(fridge->IsTappable());
  EXPECT_FALSE(game->IsPlay());
}

TEST_F(TaskTest, AWinIsStoredUnderSceneTaskAndCycleAndCountedAtOnce) {
  // Set after SetUp has loaded the level, so the "_3" in the key shows that the cycle is not fixed
  // when the scene loads.
  LocalData::levelRounds = 3;
  Tap(fridge->GetNode());
  fridge->Win();
  EXPECT_EQ(fridge->StorageKey(), "Level01Fridge_3");
  EXPECT_EQ(hf::Prefs::GetString("Level01Fridge_3"), R"({"levelType":0,"isDone":true,"chooseIndex":0})");
  // No frame runs after Win, so the count has already gone from 2 to 1 before Next is clicked.
  EXPECT_EQ(game->CurLevelGameCount(), 1);
  // There is no "done" line yet. The extra parentheses keep the comma inside the braces from
  // splitting the macro's arguments.
  EXPECT_EQ(TraceOf("task"), (std::vector<std::string>{"task Fridge start", "task Fridge won"}));
  ASSERT_EQ(fridge->GetNode()->Find("DonePosition")->ChildCount(), 1);
}

TEST_F(TaskTest, AfterNextTheWonTaskIsDoneAndTheOthersAreTappableAgain) {
  Tap(fridge->GetNode());
  fridge->Win();
  ClickNext();
  // Together with the 0.1 below this brackets the release: not yet at 1.95 seconds after the
  // click, complete by 2.05.
  Seconds(1.95);
  EXPECT_FALSE(stove->IsTappable());
  EXPECT_TRUE(fridge->GetNode()->ActiveSelf());
  Seconds(0.1);
  EXPECT_FALSE(fridge->GetNode()->ActiveSelf());
  EXPECT_EQ(fridge->gameDones, 1);
  EXPECT_TRUE(stove->IsTappable());
  EXPECT_EQ(TraceOf("task").back(), "task Fridge done");
  EXPECT_FALSE(game->IsPlay());
}

TEST_F(TaskTest, ALossStoresNothingAndTheRestartPlaysTheTaskAgain) {
  Tap(fridge->GetNode());
  fridge->Lose();
  EXPECT_EQ(TraceOf("task").back(), "task Fridge lost");
  Seconds(2.1);
  EXPECT_EQ(TraceOf("sound").back(), "sound Fail");
  Menu("GameOver/Btn/RestartBtn")->GetComponent<hf::Button>()->Click();
  WaitForScene("Level01");
  // The whole store must be empty, not just this task's key, so any other write on the way through
  // a loss fails here too.
  EXPECT_TRUE(hf::Prefs::Store().All().empty());
  EXPECT_EQ(game->CurLevelGameCount(), 2);
  EXPECT_TRUE(fridge->IsTappable());
  EXPECT_FALSE(fridge->GetLevelInfo().isDone);
}

TEST_F(TaskTest, ARestartKeepsTheTasksDoneSoFar) {
  Tap(fridge->GetNode());
  fridge->Win();
  ClickNext();
  Seconds(2.1);
  Tap(stove->GetNode());
  stove->Lose();
  Seconds(1.6);
  Menu("GameOver/Btn/RestartBtn")->GetComponent<hf::Button>()->Click();
  WaitForScene("Level01");
  // Only Stove is left: Fridge's stored win takes it out of the count again after the reload,
  // while the lost Stove has no record and stays playable.
  EXPECT_EQ(game->CurLevelGameCount(), 1);
  EXPECT_FALSE(fridge->GetNode()->ActiveSelf());
  EXPECT_TRUE(stove->IsTappable());
}

TEST_F(TaskTest, ATaskDoneThisCycleLeavesTheCountOnLoadWithoutSavingAgain) {
  // Both records are written before the load that reads them. The cycle is 0 here, so Stove's "_0"
  // counts as done and Fridge's "_1" is ignored, leaving one task of two.
  hf::Prefs::SetString("Level01Stove_0", R"({"levelType":1,"isDone":true,"chooseIndex":2})");
  hf::Prefs::SetString("Level01Fridge_1", R"({"levelType":0,"isDone":true,"chooseIndex":0})");  // another cycle
  hf::SceneManager::Get().LoadScene(1);
  // The load replaces the scene's objects, so the pointers taken in SetUp are fetched again before
  // use. The trace is cleared before the first step, which is when Stove reports itself done.
  game = GameManager::Instance();
  stove = Task("Stove");
  fridge = Task("Fridge");
  ClearTrace();
  engine.Step();
  EXPECT_EQ(game->CurLevelGameCount(), 1);
  EXPECT_EQ(stove->doneLook, "Choose");
  EXPECT_EQ(stove->GetLevelInfo().chooseIndex, 2);
  EXPECT_FALSE(stove->GetNode()->ActiveSelf());
  EXPECT_TRUE(fridge->IsTappable());
  EXPECT_EQ(TraceOf("task"), std::vector<std::string>{"task Stove done"});
  EXPECT_FALSE(hf::Prefs::HasKey("LevelIndex"));
}

TEST_F(TaskTest, ASkippedTaskFinishesAsDoneAtOnce) {
  Tap(fridge->GetNode());
  Seconds(0.6);
  ClearTrace();
  menu->SkipBtn()->Click();  // advertisements switched off: granted at once
  // Skipped and done both appear with no frame run since the click, unlike a win, where done waits
  // for Next and the delay after it.
  EXPECT_EQ(TraceOf("task"), (std::vector<std::string>{"task Fridge skipped", "task Fridge done"}));
  EXPECT_EQ(TraceOf("sound"), std::vector<std::string>{"sound Victory"});
  EXPECT_EQ(hf::Prefs::GetString("Level01Fridge_0"), R"({"levelType":0,"isDone":true,"chooseIndex":0})");
  EXPECT_EQ(game->CurLevelGameCount(), 1);
  EXPECT_EQ(fridge->doneLook, "Default");
  EXPECT_EQ(fridge->skipHooks, 1);
  EXPECT_FALSE(fridge->GetNode()->ActiveSelf());
  EXPECT_EQ(game->GameCamera()->Parent(), nullptr);  // left behind in the world, not with the task

  Seconds(2.1);
  EXPECT_EQ(fridge->gameDones, 0);  // its node is off: OnOverGame no longer reaches it
  EXPECT_TRUE(stove->IsTappable());
  EXPECT_FALSE(game->IsPlay());
}

TEST_F(TaskTest, ASkippedChooseTaskShowsItsDoneLookBeforeTheViewReturns) {
  Tap(stove->GetNode());
  menu->SkipBtn()->Click();
  EXPECT_EQ(stove->doneLook, "Choose");
  // The done look is already chosen while play is still on, so the player sees the result before
  // the room view comes back.
  EXPECT_TRUE(game->IsPlay());
}

TEST_F(TaskTest, OtherTasksComeBackTwoSecondsAfterASkipScaledToOne) {
  // A skip raised on its own, so the release cannot come from the room view's return.
  Tap(fridge->GetNode());
  // Shrunk first so that the return to full size can be seen: it must have grown past 0.5 by 1.9
  // seconds and be exactly one by 2.05.
  stove->GetNode()->SetLocalScale({0.5f, 0.5f, 0.5f});
  BaseAction::SkipGame("Fridge");
  Seconds(1.9);
  EXPECT_FALSE(stove->IsTappable());
  EXPECT_GT(stove->GetNode()->LocalScale().x, 0.5f);
  Seconds(0.15);
  EXPECT_TRUE(stove->IsTappable());
  EXPECT_EQ(stove->GetNode()->LocalScale(), hf::Vector3::One());
}

TEST_F(TaskTest, ADisabledTaskNoLongerHearsTheHub) {
  stove->SetEnabled(false);
  // Raised directly on the hub with no tap. An enabled Stove would be blocked by it, so staying
  // tappable shows that disabling cut the link; the end event for its own name is ignored
  // likewise.
  BaseAction::PlayGame();
  EXPECT_TRUE(stove->IsTappable());
  BaseAction::OverGame("Stove");
  EXPECT_EQ(stove->gameDones, 0);
}

}  // namespace
}  // namespace hftest

namespace hftest {
namespace {

struct LensCase : hftest::Case {
  int width, height;
  float designed, expected;
};


class TaskLensTest : public ::testing::TestWithParam<LensCase> {};

// Tasks are framed on a 9:16 screen; a taller one widens the lens so the sides stay in view.
TEST_P(TaskLensTest, ATallerScreenKeepsTheWidthOfTheView) {
  const LensCase& c = GetParam();
  hf::Engine engine;
  // FieldOfViewForScreen takes only the designed angle and gets the screen from the running
  // engine, so the size must be set first.
  engine.SetScreenSize(c.width, c.height);
  EXPECT_NEAR(TestTask::FieldOfViewForScreen(c.designed), c.expected, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TaskLensTest,
    ::testing::Values(LensCase{"NineBySixteenAsDesigned", 1080, 1920, 60, 60},
                      LensCase{"NineByTwentyWider", 1080, 2400, 60, 71.64f},
                      LensCase{"NineByTwentyTwoWiderStill", 1080, 2640, 45, 59.33f},
                      LensCase{"LandscapeKeepsTheHeight", 1920, 1080, 60, 60}),
    [](const ::testing::TestParamInfo<LensCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hftest
