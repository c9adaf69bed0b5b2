// The cabinet in the small level with the real Cabinet and CabinetModel
// prefabs: holding in one or several presses, a release that pauses, presses
// during the intro, skips mid-hold that leave the cabinet exactly in its place,
// the done look on reload, the scene checks and the autoplay.

#include <gtest/gtest.h>

#include <numeric>

#include "engine/storage/Prefs.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/cabinet/Cabinet.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

// Plays the cabinet task in a loaded level by sending pointer input and stepping time, then reads
// the model's pose, the task's trace lines and the saved key. The fixture keeps pointers to the
// task and the model and records where the model stood. LoadCabinet has to come before Start, and
// Start before a Hold that is meant to count. Poses are judged against the recorded start plus the
// task's own constants. Holding, skipping, broken scenes and screen sizes run as parameterized
// suites over the same fixture.
const Placement kCabinet{"Cabinet", "CabinetModel", {3.4f, 0, 0}, {0, 90, 0}};

class CabinetTest : public FamilyTest<Cabinet> {
 protected:
  CabinetTest() : FamilyTest(kCabinet, "Cabinet") {}
  void Loaded() override {
    model = Find("/CabinetModel/Cabinet");
    ASSERT_TRUE(model);
    start = model->LocalPosition();
  }
  /// Taps the task and waits until the hand is in place.
  void Start() {
    Tap(task->GetNode());
    Seconds(1.4);
    ASSERT_TRUE(task->IsPlay());
  }
  /// Presses anywhere for `seconds`, then lets go.
  void Hold(double seconds) {
    hf::Vector2 at{540, 900};
    Down(at);
    Seconds(seconds);
    Up(at);
  }
  /// The cabinet stands straight against the wall: its tidy pose, nothing more.
  void ExpectTidy() {
    EXPECT_NEAR(hf::Quaternion::Angle(model->LocalRotation(), hf::Quaternion::Euler(Cabinet::kTidyRotation)), 0, 0.05f);
    EXPECT_LT(hf::Vector3::Distance(model->LocalPosition(), start + hf::Vector3{0, 0, Cabinet::kPushBack}), 1e-4f);
  }

  hf::Node* model = nullptr;
  hf::Vector3 start;
};

// ------------------------------------------------------------------ holding

struct HoldCase : Case {
  std::vector<double> presses;  // seconds each, with a pause after every one
  // Whether the presses together reach the 1.5 s of the tidy-up; the saved key must agree with it.
  bool won;
};

using CabinetHoldTest = Rows<CabinetTest, HoldCase>;

TEST_P(CabinetHoldTest, HoldingAddsUpAcrossPresses) {
  LoadTask();
  Start();
  for (double s : GetParam().presses) {
    Hold(s);
    Seconds(0.4);
  }
  const double held = std::accumulate(GetParam().presses.begin(), GetParam().presses.end(), 0.0);
  EXPECT_EQ(HasTrace("task Cabinet won"), GetParam().won);
  EXPECT_EQ(hf::Prefs::HasKey("MiniLevelCabinet_0"), GetParam().won);
  // Each press plays on from where the last one stopped; the pauses add nothing.
  // Give or take the press and release frames of each press.
  EXPECT_NEAR(task->TidyUpElapsed(), std::min(held, 1.5), (2.0 * GetParam().presses.size() + 0.5) / 60);
  if (GetParam().won) ExpectTidy();
}

INSTANTIATE_TEST_SUITE_P(Presses, CabinetHoldTest,
                         ::testing::Values(HoldCase{"OneLongPress", {1.6}, true},
                                           HoldCase{"ThreeHalfSecondPresses", {0.52, 0.52, 0.52}, true},
                                           HoldCase{"ShortOfTheEnd", {0.6, 0.6}, false},
                                           HoldCase{"ManyTaps", {0.1, 0.1, 0.1, 0.1, 0.1}, false}),
                         CaseName());

TEST_F(CabinetTest, ReleaseDuringTheTiltLeavesItPartWayAndTheNextPressGoesOn) {
  LoadTask();
  Start();
  const hf::Quaternion untidy = model->LocalRotation();
  Hold(0.25);
  const hf::Quaternion half = model->LocalRotation();
  EXPECT_GT(hf::Quaternion::Angle(half, untidy), 3);
  EXPECT_GT(hf::Quaternion::Angle(half, hf::Quaternion::Euler(Cabinet::kTidyRotation)), 3);
  Seconds(1);
  EXPECT_NEAR(hf::Quaternion::Angle(model->LocalRotation(), half), 0, 0.01f);
  Hold(1.4);
  EXPECT_TRUE(HasTrace("task Cabinet won"));
  ExpectTidy();
}

TEST_F(CabinetTest, PressDuringTheIntroChangesNothing) {
  LoadTask();
  Tap(task->GetNode());
  hf::Vector2 at{540, 900};
  Seconds(0.5);
  Down(at);
  Seconds(1.5);  // still held when the hand arrives
  Up(at);
  EXPECT_TRUE(task->IsPlay());
  EXPECT_EQ(task->TidyUpElapsed(), 0);
  EXPECT_LT(hf::Vector3::Distance(model->LocalPosition(), start), 1e-5f);
}

TEST_F(CabinetTest, HandGoesToItsTargetInTheTasksFrame) {
  LoadTask();
  Tap(task->GetNode());
  Seconds(1.4);
  hf::Vector3 target = task->GetNode()->TransformPoint(task->handTarget);
  EXPECT_LT(hf::Vector3::Distance(game->PlayerHand()->GetNode()->Position(), target), 1e-3f);
}

// ------------------------------------------------------------------ skipping and the done look

struct SkipCase : Case {
  // Seconds of holding before the skip; with 0 the finger never goes down.
  double held;
};

using CabinetSkipTest = Rows<CabinetTest, SkipCase>;

TEST_P(CabinetSkipTest, SkipPutsTheCabinetExactlyInItsPlace) {
  LoadTask();
  Start();
  hf::Vector2 at{540, 900};
  if (GetParam().held > 0) {
    Down(at);
    Seconds(GetParam().held);
  }
  BaseAction::SkipGame("Cabinet");
  ExpectTidy();
  // A finger still down and the rest of a stopped tidy-up move nothing further.
  Seconds(2);
  Up(at);
  Seconds(1);
  ExpectTidy();
  EXPECT_EQ(TraceOf("task"), (std::vector<std::string>{"task Cabinet start", "task Cabinet skipped", "task Cabinet done"}));
}

INSTANTIATE_TEST_SUITE_P(Skips, CabinetSkipTest,
                         ::testing::Values(SkipCase{"BeforeAnyHold", 0}, SkipCase{"MidTilt", 0.3},
                                           SkipCase{"MidPush", 1.0}, SkipCase{"JustBeforeTheEnd", 1.45}),
                         CaseName());

TEST_F(CabinetTest, DoneOnReloadShowsTheTidyCabinet) {
  LoadTask();
  Start();
  Hold(1.6);
  ASSERT_TRUE(HasTrace("task Cabinet won"));
  trace.clear();
  const hf::Vector3 scenePose = start;
  Reload();
  start = scenePose;
  ExpectTidy();
}

// ------------------------------------------------------------------ scene checks

TEST_F(CabinetTest, PrefabsPassTheirSceneChecks) {
  LoadTask();
  EXPECT_EQ(OwnFaults(), std::vector<std::string>{});
}

using CabinetBrokenTest = Rows<CabinetTest, BrokenScene>;

TEST_P(CabinetBrokenTest, ReportsWhatTheSceneGotWrong) { ExpectReported(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Faults, CabinetBrokenTest,
    ::testing::Values(
        BrokenScene{"NoCabinet", SetFields("Cabinet", {{"cabinetModel", nullptr}}), "cabinetModel is not set"},
        BrokenScene{"CabinetInsideTheTask", SetFields("Cabinet", {{"cabinetModel", "CameraPoint"}}), "must lie outside"},
        BrokenScene{"ChooseLevel", SetFields("Cabinet", {{"levelInfo", {{"levelType", "Choose"}}}}), "must be Default"}),
    CaseName());

// ------------------------------------------------------------------ autoplay

using CabinetAutoplayTest = AtScreenSize<CabinetTest>;

TEST_P(CabinetAutoplayTest, HoldsUntilTheCabinetIsTidy) {
  LoadTask();
  ASSERT_TRUE(AutoplayWins(task, 20));
  ExpectTidy();
}

INSTANTIATE_TEST_SUITE_P(Screens, CabinetAutoplayTest, PhoneScreens(), ScreenName());

}  // namespace
