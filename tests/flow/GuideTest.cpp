// What the player is told: the first level's swipe and tap hints, the line of
// what to do while a task is played, and why a lost task was lost.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/localization/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "flow/FlowSupport.h"
#include "support/Cases.h"

namespace hftest {
namespace {

// Brings up the two-task level, acts on it with real finger input or direct calls on a task, then
// looks up menu nodes by path to see which guidance is on screen. SetUp leaves the level unloaded,
// so that a test can first choose the progression it starts from. Shown and TermOn go through the
// menu pointer that LoadLevel fills, so they are only usable after it. After a scene change
// WaitForScene fetches that pointer again.
class GuideTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // A call on the class itself, made before any menu exists, so hints used up in an earlier test
    // do not carry over into this one.
    MenuManager::ForgetFirstHints();
  }
  // A hidden parent hides its children here, so one inactive FirstHints node covers both hints. A
  // missing node also reads as not shown.
  bool Shown(const std::string& path) {
    hf::Node* n = Menu(path);
    return n && n->ActiveInHierarchy();
  }
  std::string TermOn(const std::string& path) {
    hf::Node* n = Menu(path + "/Label");
    auto* text = n ? n->GetComponent<hf::LocalizedText>() : nullptr;
    return text ? text->Term() : "";
  }
  /// One finger down in the middle of the room, moved sideways over a few frames, lifted.
  void Swipe(float dx) {
    auto& in = engine.GetInput();
    hf::Vector2 from{200, 300};
    in.QueueDown(from);
    engine.Step();
    // Step i puts the finger at i/8 of the way: a swipe of 120 moves 15 pixels a frame. The lift
    // repeats the last point and adds no movement.
    for (int i = 1; i <= 8; ++i) {
      in.QueueMove(from + hf::Vector2{dx * static_cast<float>(i) / 8, 0});
      engine.Step();
    }
    in.QueueUp(from + hf::Vector2{dx, 0});
    engine.Step();
  }
};

// ------------------------------------------------------------------ the first level's hints

struct HintCase : hftest::Case {
  int levelIndex;
  int levelRounds;
  bool shown;
};

using FirstHintsTest = hftest::Rows<GuideTest, HintCase>;

TEST_P(FirstHintsTest, OnlyTheVeryFirstLevelShowsThem) {
  // FlowTest::SetUp has zeroed both values, so they are set after it and before the level loads.
  LocalData::curLevelIndex = GetParam().levelIndex;
  LocalData::levelRounds = GetParam().levelRounds;
  LoadLevel();
  EXPECT_EQ(menu->IsSwipeHintShown(), GetParam().shown);
  EXPECT_EQ(menu->IsTapHintShown(), GetParam().shown);
  EXPECT_EQ(Shown("FirstHints/Swipe"), GetParam().shown);
  EXPECT_EQ(Shown("FirstHints/Tap"), GetParam().shown);
}

// The third row has the same index as the first and differs only in its rounds, so the index alone
// must not decide.
INSTANTIATE_TEST_SUITE_P(Levels, FirstHintsTest,
                         ::testing::Values(HintCase{"first_level", 0, 0, true},
                                           HintCase{"second_level", 1, 0, false},
                                           HintCase{"first_level_of_the_second_cycle", 0, 1, false}),
                         hftest::CaseName());

TEST_F(GuideTest, ASwipeTakesTheSwipeHintAwayAndLeavesTheTapHint) {
  LoadLevel();
  Swipe(120);
  EXPECT_FALSE(menu->IsSwipeHintShown());
  EXPECT_FALSE(Shown("FirstHints/Swipe"));
  EXPECT_TRUE(Shown("FirstHints/Tap"));
}

TEST_F(GuideTest, ATapOnATaskTakesBothAwayForTheRestOfTheLevel) {
  LoadLevel();
  Tap(fridge->GetNode());
  EXPECT_FALSE(Shown("FirstHints/Swipe"));
  EXPECT_FALSE(Shown("FirstHints/Tap"));

  // Lost, then the level again: the player knows the gestures by now.
  fridge->Lose();
  Seconds(1.5);
  menu->RestartGame();
  // WaitForScene replaces the menu pointer, so the checks below ask the reloaded level's menu and
  // not the one that was tapped.
  WaitForScene("Level01");
  EXPECT_FALSE(menu->IsSwipeHintShown());
  EXPECT_FALSE(menu->IsTapHintShown());
  EXPECT_FALSE(Shown("FirstHints"));
}

TEST_F(GuideTest, AFinishedRoomTakesBothAway) {
  LoadLevel();
  // Asserted first, so that the checks at the end prove a change and not hints that never
  // appeared.
  ASSERT_TRUE(Shown("FirstHints/Swipe"));
  ASSERT_TRUE(Shown("FirstHints/Tap"));
  game->LevelDoneOnLoad();
  Seconds(1.1);
  EXPECT_FALSE(menu->IsSwipeHintShown());
  EXPECT_FALSE(menu->IsTapHintShown());
  EXPECT_FALSE(Shown("FirstHints"));
}

TEST_F(GuideTest, TheTapHintFollowsATaskStillToDoAcrossTheScreen) {
  LoadLevel();
  // The task moves after loading, so a pointer placed just once at load would now miss it.
  fridge->GetNode()->SetPosition(fridge->GetNode()->Position() + hf::Vector3{0.3f, 0.2f, 0});
  engine.Step();
  auto* pointer = hf::RectTransform::Of(Menu("FirstHints/Tap/Pointer"));
  hf::Vector2 at = pointer->ScreenCenter();
  // The target is the centre of the tap collider, which need not be the node's own position.
  hf::Vector3 task = hf::Camera::Main()->WorldToScreenPoint(fridge->GetComponent<hf::BoxCollider>()->WorldCenter());
  EXPECT_NEAR(at.x, task.x, 1.5f);
  EXPECT_NEAR(at.y, task.y, 1.5f);
}

// ------------------------------------------------------------------ the line of what to do

TEST_F(GuideTest, TheTaskLineShowsWhileATaskIsPlayedInPlaceOfTheRoomLabel) {
  LoadLevel();
  EXPECT_FALSE(Shown("TaskHint"));
  Tap(stove->GetNode());
  EXPECT_TRUE(Shown("TaskHint"));
  EXPECT_EQ(TermOn("TaskHint"), "Hint/TestTask");
  EXPECT_FALSE(Shown("RoomLabel"));

  // No frame runs after the win, so the line and the room label must swap within this call.
  stove->Win();
  EXPECT_FALSE(Shown("TaskHint"));
  EXPECT_TRUE(Shown("RoomLabel"));
}

TEST_F(GuideTest, ASkippedTaskTakesItsLineAway) {
  LoadLevel();
  Tap(fridge->GetNode());
  menu->SkipBtn()->Click();  // advertisements off: the skip acts at once
  EXPECT_EQ(TraceOf("task").back(), "task Fridge done");
  EXPECT_FALSE(Shown("TaskHint"));
  EXPECT_TRUE(Shown("RoomLabel"));
}

// ------------------------------------------------------------------ why it was lost

struct ReasonCase : hftest::Case {
  const char* term;
  bool shown;
};

using LossReasonTest = hftest::Rows<GuideTest, ReasonCase>;

TEST_P(LossReasonTest, TheLosePanelSaysWhyWhenTheTaskKnows) {
  LoadLevel();
  Tap(fridge->GetNode());
  fridge->Lose(GetParam().term);
  Seconds(1.5);
  EXPECT_TRUE(Shown("GameOver/Title/Lose"));
  EXPECT_EQ(Shown("GameOver/Title/Reason"), GetParam().shown);
  // TermOn also reads hidden labels, so the term is compared only where the reason is expected on
  // screen.
  if (GetParam().shown) {
    EXPECT_EQ(TermOn("GameOver/Title/Reason"), GetParam().term);
  }
}

INSTANTIATE_TEST_SUITE_P(Reasons, LossReasonTest,
                         ::testing::Values(ReasonCase{"with_a_reason", "Lose/TestReason", true},
                                           ReasonCase{"without_one", "", false}),
                         hftest::CaseName());

}  // namespace
}  // namespace hftest
