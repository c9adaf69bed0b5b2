// A task finishes once: however its win, loss, save and skip arrive, it is
// counted at most once, and the level advances only when every task is done.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "flow/FlowSupport.h"
#include "support/Cases.h"

namespace hftest {
namespace {

enum class Act { Win, Lose, Save, Skip };

struct FinishCase : hftest::Case {
  std::vector<Act> acts;
  bool counted;                 // the fridge counts as done
  std::vector<std::string> ends;  // its "won" / "lost" / "skipped" trace lines, in order
};


class FinishOnceTest : public FlowTest, public ::testing::WithParamInterface<FinishCase> {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    LoadLevel();
    ClearTrace();
  }
  void Do(TestTask* task, Act act) {
    switch (act) {
      case Act::Win: task->Win(); break;
      case Act::Lose: task->Lose(); break;
      case Act::Save: task->SaveData(); break;
      // What the menu raises once the skip's advertisement is earned.
      case Act::Skip: BaseAction::SkipGame(task->GetNode()->Name()); break;
    }
  }
  std::vector<std::string> Ends(const std::string& task) {
    std::vector<std::string> out;
    for (const std::string& line : TraceOf("task"))
      if (line == "task " + task + " won" || line == "task " + task + " lost" || line == "task " + task + " skipped")
        out.push_back(line);
    return out;
  }
  /// How far the progression has moved since the test began.
  int Advanced() const { return LocalData::curLevelIndex - startIndex; }
  int startIndex = LocalData::curLevelIndex;
};

TEST_P(FinishOnceTest, TheTaskEndsAndCountsOnce) {
  const FinishCase& c = GetParam();
  Tap(fridge->GetNode());
  for (Act act : c.acts) {
    Do(fridge, act);
    Seconds(0.1);
  }
  EXPECT_EQ(Ends("Fridge"), c.ends);
  EXPECT_EQ(game->CurLevelGameCount(), c.counted ? 1 : 2);
  EXPECT_EQ(hf::Prefs::HasKey(fridge->StorageKey()), c.counted);
  // The stove is still to play, so the level has not advanced.
  EXPECT_EQ(Advanced(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, FinishOnceTest,
    ::testing::Values(
        FinishCase{"WonTwice", {Act::Win, Act::Win}, true, {"task Fridge won"}},
        FinishCase{"WonThenSavedAgain", {Act::Win, Act::Save}, true, {"task Fridge won"}},
        FinishCase{"SkippedAfterAWin", {Act::Win, Act::Skip}, true, {"task Fridge won"}},
        FinishCase{"WonAfterASkip", {Act::Skip, Act::Win}, true, {"task Fridge skipped"}},
        FinishCase{"SkippedTwice", {Act::Skip, Act::Skip}, true, {"task Fridge skipped"}},
        FinishCase{"LostThenWon", {Act::Lose, Act::Win}, false, {"task Fridge lost"}},
        FinishCase{"WonThenLost", {Act::Win, Act::Lose}, true, {"task Fridge won"}}),
    [](const ::testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

TEST_F(FinishOnceTest, TheLevelAdvancesOnceWhenItsLastTaskIsCounted) {
  Tap(fridge->GetNode());
  fridge->Win();
  fridge->SaveData();
  EXPECT_EQ(Advanced(), 0);
  BaseAction::SkipGame("Stove");  // the stove's skip, which also lands on the done fridge
  stove->SaveData();
  EXPECT_EQ(game->CurLevelGameCount(), 0);
  EXPECT_EQ(Advanced(), 1);
}

TEST_F(FinishOnceTest, ASkipStopsTheTasksOwnCallbacksAndTweens) {
  Tap(fridge->GetNode());
  int late = 0;
  hf::Node* probe = engine.CreateNode("Probe");
  fridge->Invoke("Late", 1, fridge->Live([&late] { ++late; }));
  hf::Tween owned = fridge->Own(hf::Tweens::MoveLocalX(probe, 5, 2));
  hf::Tween foreign = hf::Tweens::MoveLocalY(probe, 5, 2);
  auto lateCall = fridge->Live([&late] { ++late; });
  BaseAction::SkipGame("Fridge");
  Seconds(2.5);
  lateCall();
  EXPECT_EQ(late, 0);
  EXPECT_FLOAT_EQ(probe->LocalPosition().x, 0);  // killed where it stood: it had not moved yet
  EXPECT_FLOAT_EQ(probe->LocalPosition().y, 5);  // a tween the task did not own runs on
  (void)owned;
  (void)foreign;
}

}  // namespace
}  // namespace hftest
