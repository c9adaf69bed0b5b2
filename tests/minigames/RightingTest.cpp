// Picture righting through the real pointer path, in the small level with the
// real Righting and RightingModel prefabs: the straight window, the tilt limits,
// where the first move starts, the hand taking and letting go of the frame (also
// after an early skip), the done look on reload, the scene checks and the autoplay.

#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/righting/Righting.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

// On the back wall, facing the room camera, so the tests can tap it without a swipe.
const Placement kRighting{"Righting", "RightingModel", {3.95f, 1.6f, 0}, {0, 90, 0}};

class RightingTest : public FamilyTest<Righting> {
 protected:
  RightingTest() : FamilyTest(kRighting, "Righting") {}
  void Loaded() override {
    frame = Find("/RightingModel/Mount/Frame");
    ASSERT_TRUE(frame);
  }
  /// Taps the task and waits for the hand to take the frame.
  void StartRighting() { TapAndWaitForPlay(200); }
  /// A horizontal drag of `pixels` (right is positive), 10 pixels a frame, then the release.
  void DragBy(float pixels, bool release = true, float startX = 540) {
    hf::Vector2 at{startX, 1100};
    Down(at);
    float left = pixels;
    while (std::abs(left) > 0.001f) {
      float step = std::clamp(left, -10.0f, 10.0f);
      at.x += step;
      left -= step;
      MoveTo(at);
    }
    if (release) Up(at);
  }
  hf::Node* Hint() { return Find("/LevelBase/Level/Righting/DottedLine"); }
  hf::Node* RightHand() { return game->RightHand(); }
  hf::Node* RigParent() { return Find("/LevelBase/Main Camera"); }

  hf::Node* frame = nullptr;
};

// ------------------------------------------------------------------ the straight window

TEST(RightingAngleTest, AnglesReadBackIntoMinus180To180) {
  // The range includes -180 but not 180, hence 180 reads back as -180. The last case takes off two
  // full turns: 684 - 720 = -36.
  struct Case {
    float in, out;
  } cases[] = {{330, -30}, {0, 0}, {35, 35}, {180, -180}, {179.5f, 179.5f}, {-190, 170}, {720 - 36, -36}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Righting::SignedAngle(c.in), c.out) << c.in;
}

struct ReleaseCase : Case {
  float pixels;  // from the starting tilt of -14: 10 pixels turn one degree toward negative
  bool won;
};

using RightingReleaseTest = Rows<RightingTest, ReleaseCase>;

TEST_P(RightingReleaseTest, ReleaseWithinFiveDegreesWinsAndSnapsStraight) {
  const ReleaseCase& c = GetParam();
  LoadTask();
  StartRighting();
  DragBy(c.pixels);
  Frames(2);
  EXPECT_EQ(HasTrace("task Righting won"), c.won);
  EXPECT_EQ(hf::Prefs::HasKey(Key()), c.won);
  if (c.won) {
    EXPECT_NEAR(task->CurrentTilt(), -36, 0.01f);
    EXPECT_FALSE(task->IsPlay());
    EXPECT_FALSE(Hint()->ActiveSelf());
    EXPECT_EQ(RightHand()->Parent(), RigParent());
    EXPECT_EQ(Find("/LevelBase/Level/Righting/DonePosition")->ChildCount(), 1);
    EXPECT_EQ(hf::Prefs::GetString(Key()), R"({"levelType":0,"isDone":true,"chooseIndex":0})");
  } else {
    // Nothing changes: the frame stays where it was let go and can be turned again.
    EXPECT_NEAR(task->CurrentTilt(), -14 - c.pixels * 0.1f, 0.01f);
    EXPECT_TRUE(task->IsPlay());
    EXPECT_TRUE(Hint()->ActiveSelf());
    EXPECT_EQ(RightHand()->Parent(), frame);
    DragBy((-36 - task->CurrentTilt()) / -0.1f);
    EXPECT_TRUE(HasTrace("task Righting won"));
  }
}

INSTANTIATE_TEST_SUITE_P(Window, RightingReleaseTest,
                         ::testing::Values(ReleaseCase{"AtMinus31", 170, true}, ReleaseCase{"AtMinus36", 220, true},
                                           ReleaseCase{"AtMinus41", 270, true}, ReleaseCase{"AtMinus30", 160, false},
                                           ReleaseCase{"AtMinus42", 280, false}, ReleaseCase{"Untouched", 0, false}),
                         CaseName());

// ------------------------------------------------------------------ turning

TEST_F(RightingTest, TiltStopsAtItsLimits) {
  LoadTask();
  StartRighting();
  DragBy(900, false, 100);  // 90 degrees toward negative
  EXPECT_NEAR(task->CurrentTilt(), -55, 0.01f);
  MoveTo({1000, 1100});
  EXPECT_NEAR(task->CurrentTilt(), -55, 0.01f);
  // Back from the limit at once, without first unwinding what was cut off.
  MoveTo({990, 1100});
  EXPECT_NEAR(task->CurrentTilt(), -54, 0.01f);
  MoveTo({100, 1100});
  EXPECT_NEAR(task->CurrentTilt(), 35, 0.01f);
  Up({100, 1100});
  EXPECT_FALSE(HasTrace("task Righting won"));
}

TEST_F(RightingTest, FirstMoveStartsFromTheScenesTiltAndKeepsTheFramesOtherTurns) {
  hf::Json scene = SceneJson({With(SetFields("Righting", {{"offs", {-20, 0}}}))});
  // The frame itself hangs at -14, turned 7 degrees about its other axes.
  scene["nodes"][1]["set"] = {{"Mount/Frame", {{"rotation", {-14, 0, 7}}}}};
  LoadTaskScene(scene);
  StartRighting();
  DragBy(10, false);
  EXPECT_NEAR(task->CurrentTilt(), -21, 0.01f);
  EXPECT_NEAR(frame->LocalEulerAngles().z, 7, 0.01f);
  Up({550, 1100});
  DragBy(-30);
  EXPECT_NEAR(task->CurrentTilt(), -18, 0.01f);
  EXPECT_NEAR(frame->LocalEulerAngles().z, 7, 0.01f);
}

TEST_F(RightingTest, NoTurningBeforeTheHandHoldsTheFrameWithTwoFingersOrAfterTheWin) {
  LoadTask();
  Tap(task->GetNode());
  // The hand is still on its way: nothing turns.
  DragBy(100);
  EXPECT_FALSE(task->IsPlay());
  EXPECT_NEAR(task->CurrentTilt(), -14, 0.01f);
  StartRighting();
  EXPECT_EQ(RightHand()->Parent(), frame);

  engine.GetInput().SetExtraTouchCount(1);
  DragBy(220);
  engine.GetInput().SetExtraTouchCount(0);
  EXPECT_NEAR(task->CurrentTilt(), -14, 0.01f);
  EXPECT_FALSE(HasTrace("task Righting won"));

  DragBy(220);
  ASSERT_TRUE(HasTrace("task Righting won"));
  DragBy(100);
  EXPECT_NEAR(task->CurrentTilt(), -36, 0.01f);
}

// ------------------------------------------------------------------ skip and the done look

struct SkipCase : Case {
  double after;  // seconds from the tap to the skip
};

using RightingSkipTest = Rows<RightingTest, SkipCase>;

TEST_P(RightingSkipTest, SkipLeavesTheHandUnderItsUsualParentAndThePictureStraight) {
  LoadTask();
  Tap(task->GetNode());
  Seconds(GetParam().after);
  BaseAction::SkipGame("Righting");
  Seconds(2);  // well past the moment the hand would have reached the frame
  EXPECT_EQ(RightHand()->Parent(), RigParent());
  EXPECT_NEAR(task->CurrentTilt(), -36, 0.01f);
  EXPECT_TRUE(hf::Prefs::HasKey(Key()));
  // The frame turns on its own no more.
  DragBy(100);
  EXPECT_NEAR(task->CurrentTilt(), -36, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Moments, RightingSkipTest,
                         ::testing::Values(SkipCase{"WhileTheHandComes", 0.3}, SkipCase{"JustBeforeItHolds", 0.95},
                                           SkipCase{"WhileItHolds", 1.5}),
                         CaseName());

TEST_F(RightingTest, DoneOnReloadShowsThePictureStraightWithItsOtherTurnsKept) {
  hf::Json scene = SceneJson({kRighting});
  scene["nodes"][1]["set"] = {{"Mount/Frame", {{"rotation", {-14, 4, 0}}}}};
  LoadTaskScene(scene);
  StartRighting();
  DragBy(220);
  ASSERT_TRUE(HasTrace("task Righting won"));

  Reload(scene);
  EXPECT_NEAR(task->CurrentTilt(), -36, 0.01f);
  EXPECT_NEAR(frame->LocalEulerAngles().y, 4, 0.01f);
}

// ------------------------------------------------------------------ scene checks

TEST_F(RightingTest, PrefabsPassTheirSceneChecks) {
  LoadTask();
  EXPECT_EQ(OwnFaults(), std::vector<std::string>{});
}

using RightingBrokenTest = Rows<RightingTest, BrokenScene>;

TEST_P(RightingBrokenTest, ReportsWhatTheSceneGotWrong) { ExpectReported(GetParam()); }

hf::Json SetRighting(hf::Json fields) { return SetFields("Righting", std::move(fields)); }

INSTANTIATE_TEST_SUITE_P(
    Faults, RightingBrokenTest,
    ::testing::Values(BrokenScene{"HintShown", {{"DottedLine", {{"active", true}}}}, "must start hidden"},
                      BrokenScene{"HintOutsideTheTask", SetRighting({{"dottedLineTip", "/RightingModel/Nail"}}),
                                 "dottedLineTip must lie inside"},
                      BrokenScene{"FrameInsideTheTask", SetRighting({{"photoFrameModel", "DottedLine/Dash0"}}),
                                 "photoFrameModel must lie outside"},
                      BrokenScene{"NoFrame", SetRighting({{"photoFrameModel", nullptr}}), "photoFrameModel is not set"},
                      BrokenScene{"NoHandParent", SetRighting({{"rightHandDefaultParent", nullptr}}),
                                 "rightHandDefaultParent is not set"},
                      BrokenScene{"TargetPastTheLimit", SetRighting({{"doneRotate", -60}}), "doneRotate (-60)"},
                      BrokenScene{"StartPastTheLimit", SetRighting({{"offs", {40, 0}}}), "offs.x (40) lies outside"},
                      BrokenScene{"StartsStraight", SetRighting({{"offs", {-33, 0}}}), "already hangs straight"},
                      BrokenScene{"ChooseTask", SetRighting({{"levelInfo", {{"levelType", "Choose"}}}}),
                                 "levelType must be Default"}),
    CaseName());

// ------------------------------------------------------------------ autoplay

using RightingAutoplayTest = AtScreenSize<RightingTest>;

TEST_P(RightingAutoplayTest, WinsWithAHorizontalDrag) {
  LoadTask();
  ASSERT_TRUE(AutoplayWins(task, 20));
  EXPECT_NEAR(task->CurrentTilt(), -36, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, RightingAutoplayTest, PhoneScreens(), ScreenName());

}  // namespace
