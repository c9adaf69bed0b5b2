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
// Both a win and a skip store the task's result under this key.
constexpr const char* kKey = "MiniLevelRighting_0";

class RightingTest : public MiniGameTest {
 protected:
  void LoadRighting() { LoadRightingJson(SceneJson({kRighting})); }
  // Looks up the task and the frame again on each load, because a test may load twice and pointers
  // from the first scene do not belong to the second.
  void LoadRightingJson(const hf::Json& scene) {
    LoadJson(scene);
    righting = Task<Righting>("Righting");
    ASSERT_TRUE(righting);
    frame = Find("/RightingModel/Mount/Frame");
    ASSERT_TRUE(frame);
  }
  /// Taps the task and waits for the hand to take the frame.
  void StartRighting() {
    Tap(righting->GetNode());
    // Waits at most 200 frames, about 3.3 seconds at 60 frames a second, so a hand that never
    // arrives fails the assertion below instead of hanging the test.
    for (int i = 0; i < 200 && !righting->IsPlay(); ++i) engine.Step();
    ASSERT_TRUE(righting->IsPlay());
  }
  /// A horizontal drag of `pixels` (right is positive), 10 pixels a frame, then the release.
  void DragBy(float pixels, bool release = true, float startX = 540) {
    // For 25 pixels the moves are 10, 10 and 5, one frame each. Zero pixels gives a press and a
    // release with no move between them. Without `release` the finger stays down, so a test can
    // look at the tilt in the middle of a drag.
    hf::Vector2 at{startX, 1100};
    Down(at);
    float left = pixels;
    // The small tolerance keeps a rounding remainder of the float subtraction from causing one
    // more tiny move.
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
  // The node the right hand hangs under while it is not holding the frame.
  hf::Node* RigParent() { return Find("/LevelBase/Main Camera"); }

  Righting* righting = nullptr;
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

struct ReleaseCase {
  const char* name;
  float pixels;  // from the starting tilt of -14: 10 pixels turn one degree toward negative
  bool won;
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class RightingReleaseTest : public RightingTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(RightingReleaseTest, ReleaseWithinFiveDegreesWinsAndSnapsStraight) {
  const ReleaseCase& c = GetParam();
  LoadRighting();
  StartRighting();
  DragBy(c.pixels);
  Frames(2);
  EXPECT_EQ(HasTrace("task Righting won"), c.won);
  EXPECT_EQ(hf::Prefs::HasKey(kKey), c.won);
  // A win sets the tilt to the target of -36 wherever in the window the finger let go, so releases
  // at -31 and -41 end at the same angle.
  if (c.won) {
    EXPECT_NEAR(righting->CurrentTilt(), -36, 0.01f);
    EXPECT_FALSE(righting->IsPlay());
    EXPECT_FALSE(Hint()->ActiveSelf());
    EXPECT_EQ(RightHand()->Parent(), RigParent());
    EXPECT_EQ(Find("/LevelBase/Level/Righting/DonePosition")->ChildCount(), 1);
    EXPECT_EQ(hf::Prefs::GetString(kKey), R"({"levelType":0,"isDone":true,"chooseIndex":0})");
  } else {
    // Nothing changes: the frame stays where it was let go and can be turned again.
    EXPECT_NEAR(righting->CurrentTilt(), -14 - c.pixels * 0.1f, 0.01f);
    EXPECT_TRUE(righting->IsPlay());
    EXPECT_TRUE(Hint()->ActiveSelf());
    EXPECT_EQ(RightHand()->Parent(), frame);
    // Turns the remaining angle back into pixels. From -30 it is -6 / -0.1 = 60 pixels to the
    // right, from -42 it is 60 to the left.
    DragBy((-36 - righting->CurrentTilt()) / -0.1f);
    EXPECT_TRUE(HasTrace("task Righting won"));
  }
}

// The window is -36 plus or minus 5 with both ends included. 170 pixels give -14 - 17 = -31, which
// wins, while 160 give -30, which does not.
INSTANTIATE_TEST_SUITE_P(Window, RightingReleaseTest,
                         ::testing::Values(ReleaseCase{"AtMinus31", 170, true}, ReleaseCase{"AtMinus36", 220, true},
                                           ReleaseCase{"AtMinus41", 270, true}, ReleaseCase{"AtMinus30", 160, false},
                                           ReleaseCase{"AtMinus42", 280, false}, ReleaseCase{"Untouched", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ turning

TEST_F(RightingTest, TiltStopsAtItsLimits) {
  LoadRighting();
  StartRighting();
  // Starting at x = 100, the drag ends at x = 1000 and asks for -14 - 90 = -104, which is held at
  // -55.
  DragBy(900, false, 100);  // 90 degrees toward negative
  EXPECT_NEAR(righting->CurrentTilt(), -55, 0.01f);
  MoveTo({1000, 1100});
  EXPECT_NEAR(righting->CurrentTilt(), -55, 0.01f);
  // Back from the limit at once, without first unwinding what was cut off.
  MoveTo({990, 1100});
  EXPECT_NEAR(righting->CurrentTilt(), -54, 0.01f);
  // 890 pixels to the left are 89 degrees, which brings -54 exactly to the upper limit of 35.
  MoveTo({100, 1100});
  EXPECT_NEAR(righting->CurrentTilt(), 35, 0.01f);
  Up({100, 1100});
  EXPECT_FALSE(HasTrace("task Righting won"));
}

TEST_F(RightingTest, FirstMoveStartsFromTheScenesTiltAndKeepsTheFramesOtherTurns) {
  hf::Json scene = SceneJson({kRighting});
  // Level's first child is the placed task, and "." addresses the root of its prefab. `offs` sets
  // the starting tilt to -20, apart from the frame's own -14.
  for (hf::Json& base : scene["nodes"][0]["children"])
    if (base["name"] == "Level")
      base["children"][0]["set"] = {{".", {{"components", {{"Righting", {{"offs", {-20, 0}}}}}}}}};
  // The frame itself hangs at -14, turned 7 degrees about its other axes.
  scene["nodes"][1]["set"] = {{"Mount/Frame", {{"rotation", {-14, 0, 7}}}}};
  LoadRightingJson(scene);
  StartRighting();
  DragBy(10, false);
  // The first move counts from `offs`: -20 - 1 = -21. Counting from the frame's own rotation would
  // give -15.
  EXPECT_NEAR(righting->CurrentTilt(), -21, 0.01f);
  EXPECT_NEAR(frame->LocalEulerAngles().z, 7, 0.01f);
  Up({550, 1100});
  // The second drag goes on from where the first one left the frame: -21 + 3 = -18.
  DragBy(-30);
  EXPECT_NEAR(righting->CurrentTilt(), -18, 0.01f);
  EXPECT_NEAR(frame->LocalEulerAngles().z, 7, 0.01f);
}

TEST_F(RightingTest, NoTurningBeforeTheHandHoldsTheFrameWithTwoFingersOrAfterTheWin) {
  LoadRighting();
  Tap(righting->GetNode());
  // The hand is still on its way: nothing turns.
  DragBy(100);
  EXPECT_FALSE(righting->IsPlay());
  EXPECT_NEAR(righting->CurrentTilt(), -14, 0.01f);
  StartRighting();
  EXPECT_EQ(RightHand()->Parent(), frame);

  // The same 220 pixels that win with one finger must do nothing while a second touch is reported.
  // The count goes back to 0 before the winning drag below.
  engine.GetInput().SetExtraTouchCount(1);
  DragBy(220);
  engine.GetInput().SetExtraTouchCount(0);
  EXPECT_NEAR(righting->CurrentTilt(), -14, 0.01f);
  EXPECT_FALSE(HasTrace("task Righting won"));

  DragBy(220);
  ASSERT_TRUE(HasTrace("task Righting won"));
  // The win has ended play, so another 10 degrees of dragging must leave the frame at -36.
  DragBy(100);
  EXPECT_NEAR(righting->CurrentTilt(), -36, 0.01f);
}

// ------------------------------------------------------------------ skip and the done look

struct SkipCase {
  const char* name;
  double after;  // seconds from the tap to the skip
};

class RightingSkipTest : public RightingTest, public ::testing::WithParamInterface<SkipCase> {};

// A skip may come while the hand is still on its way. The two seconds after it give a leftover
// pick-up time to show itself, which would put the hand under the frame or let the last drag turn
// it.
TEST_P(RightingSkipTest, SkipLeavesTheHandUnderItsUsualParentAndThePictureStraight) {
  LoadRighting();
  Tap(righting->GetNode());
  Seconds(GetParam().after);
  BaseAction::SkipGame("Righting");
  Seconds(2);  // well past the moment the hand would have reached the frame
  EXPECT_EQ(RightHand()->Parent(), RigParent());
  EXPECT_NEAR(righting->CurrentTilt(), -36, 0.01f);
  EXPECT_TRUE(hf::Prefs::HasKey(kKey));
  // The frame turns on its own no more.
  DragBy(100);
  EXPECT_NEAR(righting->CurrentTilt(), -36, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Moments, RightingSkipTest,
                         ::testing::Values(SkipCase{"WhileTheHandComes", 0.3}, SkipCase{"JustBeforeItHolds", 0.95},
                                           SkipCase{"WhileItHolds", 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RightingTest, DoneOnReloadShowsThePictureStraightWithItsOtherTurnsKept) {
  hf::Json scene = SceneJson({kRighting});
  scene["nodes"][1]["set"] = {{"Mount/Frame", {{"rotation", {-14, 4, 0}}}}};
  LoadRightingJson(scene);
  StartRighting();
  DragBy(220);
  ASSERT_TRUE(HasTrace("task Righting won"));

  // The preferences live on between the two loads, so the second one finds the stored win. The
  // JSON still hangs the frame at -14, so a tilt of -36 can only come from the done look.
  LoadRightingJson(scene);
  Frames(2);
  EXPECT_EQ(game->CurLevelGameCount(), 0);
  EXPECT_FALSE(righting->GetNode()->ActiveSelf());
  EXPECT_NEAR(righting->CurrentTilt(), -36, 0.01f);
  EXPECT_NEAR(frame->LocalEulerAngles().y, 4, 0.01f);
}

// ------------------------------------------------------------------ scene checks

std::vector<std::string> OwnFaults(const std::vector<std::string>& faults) {
  // Keeps the faults that mention "Righting" anywhere, which takes in RightingModel too, and drops
  // those of the base level's other components.
  std::vector<std::string> out;
  for (const std::string& f : faults)
    if (f.find("Righting") != std::string::npos) out.push_back(f);
  return out;
}

TEST_F(RightingTest, PrefabsPassTheirSceneChecks) {
  LoadRighting();
  EXPECT_EQ(OwnFaults(Faults()), std::vector<std::string>{});
}

// `set` holds overrides by node path for the placed task, and `fault` is a piece of the message
// they must cause.
struct BrokenCase {
  const char* name;
  hf::Json set;
  const char* fault;
};

class RightingBrokenTest : public RightingTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(RightingBrokenTest, ReportsWhatTheSceneGotWrong) {
  hf::Json scene = SceneJson({kRighting});
  for (hf::Json& base : scene["nodes"][0]["children"])
    if (base["name"] == "Level") base["children"][0]["set"] = GetParam().set;
  // LoadJson still asserts that loading gives no errors, so each broken value has to be one the
  // loader accepts and only validation reports.
  LoadJson(scene);
  std::vector<std::string> faults = OwnFaults(Faults());
  // Exactly one fault is wanted, so one wrong value must not set off further messages. The
  // assertion also guards the access to faults[0].
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find(GetParam().fault), std::string::npos) << faults[0];
}

// Wraps field values as an override of the Righting component on the prefab's root node, so a case
// only has to name the fields it breaks.
hf::Json SetRighting(hf::Json fields) { return {{".", {{"components", {{"Righting", std::move(fields)}}}}}}; }

// The numbers lie just past the rules they test: -60 is beyond the limit of -55, 40 is beyond 35,
// and -33 is only 3 degrees from the target of -36, inside the window of 5.
INSTANTIATE_TEST_SUITE_P(
    Faults, RightingBrokenTest,
    ::testing::Values(BrokenCase{"HintShown", {{"DottedLine", {{"active", true}}}}, "must start hidden"},
                      BrokenCase{"HintOutsideTheTask", SetRighting({{"dottedLineTip", "/RightingModel/Nail"}}),
                                 "dottedLineTip must lie inside"},
                      BrokenCase{"FrameInsideTheTask", SetRighting({{"photoFrameModel", "DottedLine/Dash0"}}),
                                 "photoFrameModel must lie outside"},
                      BrokenCase{"NoFrame", SetRighting({{"photoFrameModel", nullptr}}), "photoFrameModel is not set"},
                      BrokenCase{"NoHandParent", SetRighting({{"rightHandDefaultParent", nullptr}}),
                                 "rightHandDefaultParent is not set"},
                      BrokenCase{"TargetPastTheLimit", SetRighting({{"doneRotate", -60}}), "doneRotate (-60)"},
                      BrokenCase{"StartPastTheLimit", SetRighting({{"offs", {40, 0}}}), "offs.x (40) lies outside"},
                      BrokenCase{"StartsStraight", SetRighting({{"offs", {-33, 0}}}), "already hangs straight"},
                      BrokenCase{"ChooseTask", SetRighting({{"levelInfo", {{"levelType", "Choose"}}}}),
                                 "levelType must be Default"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ autoplay

struct ScreenCase {
  int width, height;
};

class RightingAutoplayTest : public RightingTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(RightingAutoplayTest, WinsWithAHorizontalDrag) {
  // The size is set before loading, so the level's first frame already runs with it.
  engine.SetScreenSize(GetParam().width, GetParam().height);
  LoadRighting();
  ASSERT_TRUE(Autoplay(righting, "task Righting won", 20)) << ::testing::PrintToString(TraceOf("task"));
  EXPECT_NEAR(righting->CurrentTilt(), -36, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, RightingAutoplayTest, ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1080, 2400}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the sizes are joined by an "x", as in 1080x1920.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
