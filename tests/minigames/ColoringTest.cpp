// Wall painting through the real pointer path, in the small level with the real
// Coloring and ColoringModel prefabs on a side wall: the release threshold, the
// bar over the damaged wall, a wall with nothing to paint, brushing the strips,
// the win, the done look after a reload and a skip, the scene checks, autoplay.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/storage/Prefs.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/painting/Coloring.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

const Placement kColoring{"Coloring", "ColoringModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}};
// Nothing of the small level lies under this corner of the screen.
const hf::Vector2 kOffWall{5, 5};

class ColoringTest : public FamilyTest<Coloring> {
 protected:
  ColoringTest() : FamilyTest(kColoring, "/Coloring") {}
  /// Taps the task and waits until the patches can be painted.
  void StartPainting() {
    Tap(task->GetNode());
    for (int i = 0; i < 300 && !(task->IsPlay() && task->NowProgress() == 1); ++i) engine.Step();
    ASSERT_TRUE(task->IsPlay());
    ASSERT_EQ(task->NowProgress(), 1);
    Seconds(0.3);  // the rest of the camera's blend
  }
  /// One zig-zag over what is left to paint, finger up at its end.
  void Rub() {
    std::vector<hf::Vector2> stroke = autoplay::RubStroke(*task->wallPaintable, 28);
    ASSERT_FALSE(stroke.empty());
    Down(stroke.front());
    for (size_t i = 1; i < stroke.size(); ++i)
      for (int k = 1; k <= 4; ++k) MoveTo(stroke[i - 1] + (stroke[i] - stroke[i - 1]) * (float(k) / 4));
    Up(stroke.back());
  }
  /// Ends the painting with a release at the threshold, then waits until a strip can be brushed.
  void StartBrushing() {
    StartPainting();
    task->coloringCurrentProgress->SetFillAmount(0.85f);
    Tap(kOffWall);
    ASSERT_EQ(task->NowProgress(), 2);
    for (int i = 0; i < 300 && !task->IsPlay(); ++i) engine.Step();
    ASSERT_TRUE(task->IsPlay());
  }
  void Hold(double seconds) {
    Down(kOffWall);
    Seconds(seconds);
    Up(kOffWall);
  }
  hf::Node* Strip(int i) { return task->fixWall->GetChild(i); }
  float Bar() const { return task->coloringCurrentProgress->FillAmount(); }
};

// ------------------------------------------------------------------ painting the patches

struct ReleaseCase : Case {
  float bar;
  int phase;
};

using ColoringReleaseTest = Rows<ColoringTest, ReleaseCase>;

TEST_P(ColoringReleaseTest, ReleaseEndsPaintingFromEightyFivePercentOn) {
  LoadTask();
  StartPainting();
  task->coloringCurrentProgress->SetFillAmount(GetParam().bar);
  // Off the damaged wall: the release tests the bar as it was last shown.
  Tap(kOffWall);
  EXPECT_EQ(task->NowProgress(), GetParam().phase);
  EXPECT_EQ(task->wallPaintable->Enabled(), GetParam().phase == 1);
  if (GetParam().phase == 2) {
    EXPECT_EQ(Bar(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Bounds, ColoringReleaseTest,
                         ::testing::Values(ReleaseCase{"JustBelow", 0.849f, 1}, ReleaseCase{"At", 0.85f, 2},
                                           ReleaseCase{"Above", 0.93f, 2}),
                         CaseName());

TEST_F(ColoringTest, BarFollowsThePaintOnlyWhileTheFingerIsOverTheDamagedWall) {
  LoadTask();
  StartPainting();
  EXPECT_EQ(Bar(), 0);
  Rub();
  const float raw = task->coloringDefaultProgress->FillAmount();
  ASSERT_GT(raw, task->Progress().DefaultProgressNum());
  EXPECT_GT(Bar(), 0);
  EXPECT_NEAR(Bar(), task->Progress().Bar(raw), 0.02f);
  // The hand holds the filler on the wall's own plane, in the task's frame.
  hf::Vector3 hand = task->GetNode()->InverseTransformPoint(game->RightHand()->Position());
  EXPECT_NEAR(hand.z, task->paintHandZ + task->checkOffset.z, 1e-3f);
  // A press elsewhere moves neither the hand nor the bar.
  const float shown = Bar();
  const hf::Vector3 at = game->RightHand()->Position();
  Down(kOffWall);
  Seconds(0.2);
  EXPECT_EQ(Bar(), shown);
  EXPECT_LT(hf::Vector3::Distance(game->RightHand()->Position(), at), 1e-4f);
  Up(kOffWall);
}

TEST_F(ColoringTest, WallWithNothingToPaintIsReportedAndNeverEndsByItself) {
  LoadTask(WithPrefab([](hf::Json& prefab) {
    for (hf::Json& c : NodeAt(prefab, "Wall")["components"])
      if (c["type"] == "PaintSurface") c["mask"] = "gen:solid:#000000";
  }));
  bool reported = false;
  for (const std::string& f : Faults()) reported = reported || f.find("nothing to paint") != std::string::npos;
  EXPECT_TRUE(reported);

  StartPainting();
  EXPECT_TRUE(task->Progress().NothingToPaint());
  // Nothing counts, so rub straight across the middle of the wall.
  const hf::Vector2 mid = ScreenPointOf(task->wallPaintable->GetNode());
  Down(mid + hf::Vector2{-150, 0});
  for (int i = 1; i <= 10; ++i) MoveTo(mid + hf::Vector2{-150.0f + 30.0f * float(i), 0});
  Up(mid + hf::Vector2{150, 0});
  ASSERT_TRUE(task->wallPaintable->IsPaintedAt({0.5f, 0.5f}));
  EXPECT_FALSE(std::isnan(Bar()));
  EXPECT_EQ(Bar(), 0);
  EXPECT_EQ(task->NowProgress(), 1);
  EXPECT_FALSE(HasTrace("task Coloring won"));
}

// ------------------------------------------------------------------ brushing the strips

TEST_F(ColoringTest, StripNeedsOneAndAHalfSecondsOfHoldingInAnyNumberOfPresses) {
  LoadTask();
  StartBrushing();
  const int n = task->fixWall->ChildCount();
  Hold(0.5);
  Hold(0.5);
  EXPECT_EQ(task->NowBrushWallIndex(), 0);
  EXPECT_LT(Strip(0)->LocalScale().y, 1);
  Hold(0.55);
  EXPECT_EQ(task->NowBrushWallIndex(), 1);
  EXPECT_EQ(Strip(0)->LocalScale(), (hf::Vector3{1, 1, 1}));
  EXPECT_NEAR(task->progressBrush->FillAmount(), 1.0f / float(n), 1e-4f);
}

TEST_F(ColoringTest, FingerHeldAcrossTheHandsArrivalDoesNotBrushTheNextStrip) {
  LoadTask();
  StartBrushing();
  const float before = Strip(1)->LocalScale().y;
  Down(kOffWall);
  Seconds(1.55 + 1.0);  // strip 0, then the hand reaches strip 1 while the finger stays down
  EXPECT_EQ(task->NowBrushWallIndex(), 1);
  EXPECT_TRUE(task->IsPlay());
  EXPECT_EQ(Strip(1)->LocalScale().y, before);
  Up(kOffWall);
}

TEST_F(ColoringTest, LastStripWinsAndTheWallStaysFinishedAfterAReload) {
  LoadTask();
  StartBrushing();
  const int n = task->fixWall->ChildCount();
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    for (int f = 0; f < 120 && !task->IsPlay(); ++f) engine.Step();
    Hold(1.6);
    EXPECT_NEAR(task->progressBrush->FillAmount(), float(i + 1) / float(n), 1e-4f);
  }
  EXPECT_TRUE(HasTrace("task Coloring won"));
  EXPECT_FALSE(task->coloringUi->ActiveSelf());
  EXPECT_TRUE(hf::Prefs::HasKey("MiniLevelColoring_0"));

  Reload();
  // Paint is not stored: the damaged wall goes with the task, the strips stand in full.
  for (int i = 0; i < Find("/ColoringModel/FixWall")->ChildCount(); ++i)
    EXPECT_EQ(Find("/ColoringModel/FixWall")->GetChild(i)->LocalScale(), (hf::Vector3{1, 1, 1}));
}

TEST_F(ColoringTest, SkipWhilePaintingShowsTheFinishedWallAndNothingOfThePlay) {
  LoadTask();
  StartPainting();
  Rub();
  BaseAction::SkipGame("Coloring");
  Seconds(0.5);
  EXPECT_TRUE(HasTrace("task Coloring skipped"));
  EXPECT_FALSE(task->coloringUi->ActiveSelf());
  EXPECT_FALSE(task->GetNode()->ActiveSelf());
  for (int i = 0; i < task->fixWall->ChildCount(); ++i) EXPECT_EQ(Strip(i)->LocalScale(), (hf::Vector3{1, 1, 1}));
  EXPECT_TRUE(hf::Prefs::HasKey("MiniLevelColoring_0"));
}

// ------------------------------------------------------------------ the hands

TEST_F(ColoringTest, RightHandHoldsTheFillingKnifeOnlyWhileTheFillerIsRubbed) {
  LoadTask();
  hf::Node* putty = game->RightHand()->Find("Putty");
  ASSERT_NE(putty, nullptr);
  EXPECT_FALSE(putty->ActiveSelf()) << "other tasks use the right hand bare";
  StartPainting();
  EXPECT_TRUE(putty->ActiveSelf());
  task->coloringCurrentProgress->SetFillAmount(0.85f);
  Tap(kOffWall);
  for (int i = 0; i < 300 && !task->IsPlay(); ++i) engine.Step();
  EXPECT_FALSE(putty->ActiveSelf()) << "the strips are brushed without it";
}

TEST_F(ColoringTest, SkipWhileRubbingTakesTheKnifeFromTheRightHand) {
  LoadTask();
  StartPainting();
  BaseAction::SkipGame("Coloring");
  Seconds(0.5);
  EXPECT_FALSE(game->RightHand()->Find("Putty")->ActiveSelf());
}

TEST_F(ColoringTest, RightHandHoldsTheRollerWhileTheStripsAreBrushedAndPutsItAwayAfterTheWin) {
  LoadTask();
  hf::Node* roller = game->RightHand()->Find("Roller");
  ASSERT_NE(roller, nullptr);
  StartPainting();
  EXPECT_FALSE(roller->ActiveSelf()) << "the filler is rubbed in with the knife";
  task->coloringCurrentProgress->SetFillAmount(0.85f);
  Tap(kOffWall);
  for (int i = 0; i < 300 && !task->IsPlay(); ++i) engine.Step();
  EXPECT_TRUE(roller->ActiveSelf());
  for (int i = 0; i < task->fixWall->ChildCount(); ++i) {
    for (int f = 0; f < 120 && !task->IsPlay(); ++f) engine.Step();
    Hold(1.6);
  }
  ASSERT_TRUE(HasTrace("task Coloring won"));
  Seconds(2);  // the hand has left the view
  EXPECT_FALSE(roller->ActiveSelf()) << "other tasks use the right hand bare";
}

TEST_F(ColoringTest, RightHandIsTurnedToTheWallWhileItWorksAndTurnedBackAfterASkip) {
  LoadTask();
  hf::Node* hand = game->RightHand();
  const hf::Quaternion rest = hand->LocalRotation();
  StartPainting();
  Seconds(0.6);
  EXPECT_GT(hf::Quaternion::Angle(hand->LocalRotation(), rest), 10) << "held as it rests, its face away from the light";
  BaseAction::SkipGame("Coloring");
  Seconds(0.5);
  EXPECT_NEAR(hf::Quaternion::Angle(hand->LocalRotation(), rest), 0, 0.01f) << "the next task gets it turned as before";
}

TEST_F(ColoringTest, PlayersHandLeavesTheViewWhileTheRightHandWorks) {
  LoadTask();
  const float rest = game->PlayerHand()->GetNode()->LocalPosition().z;
  StartPainting();
  Seconds(0.5);
  EXPECT_LT(game->PlayerHand()->GetNode()->LocalPosition().z, rest - 1.5f) << "behind the camera, out of view";
}

// ------------------------------------------------------------------ scene checks

TEST_F(ColoringTest, PrefabsPassTheirSceneChecks) {
  LoadTask();
  EXPECT_EQ(OwnFaults(), std::vector<std::string>{});
}

using ColoringBrokenTest = Rows<ColoringTest, BrokenScene>;

TEST_P(ColoringBrokenTest, ReportsWhatTheSceneGotWrong) { ExpectReported(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Faults, ColoringBrokenTest,
    ::testing::Values(
        BrokenScene{"WallNotBroken", {{"Wall", {{"tag", "Untagged"}}}}, "tagged \"Broken\""},
        BrokenScene{"WallPaintableAtLoad", {{"Wall", {{"components", {{"PaintSurface", {{"enabled", true}}}}}}}},
                   "wallPaintable must start disabled"},
        BrokenScene{"CounterOnAtLoad", {{"Wall", {{"components", {{"PaintCoverage", {{"enabled", true}}}}}}}},
                   "PaintCoverage must start disabled"},
        BrokenScene{"NothingToPaint",
                   {{"Wall", {{"components", {{"PaintSurface", {{"mask", "gen:solid:#000000"}}}}}}}},
                   "nothing to paint"},
        BrokenScene{"UiShown", {{"ColoringUi", {{"active", true}}}}, "coloringUi must start hidden"},
        BrokenScene{"PanelOpaque", {{"ColoringUi/BrushPanel", {{"components", {{"CanvasGroup", {{"alpha", 1}}}}}}}},
                   "alpha 0"},
        BrokenScene{"ToolShown", {{"Tool", {{"active", true}}}}, "\"Tool\" must start hidden"},
        // The panels taken for strips have no end points either.
        BrokenScene{"StripsInsideTheTask",
                   {{".", {{"components", {{"Coloring", {{"fixWall", "ColoringUi"}}}}}}}},
                   "must lie outside the task node", false}),
    CaseName());

// ------------------------------------------------------------------ autoplay

using ColoringAutoplayTest = AtScreenSize<ColoringTest>;

TEST_P(ColoringAutoplayTest, PaintsThePatchesAndBrushesEveryStrip) {
  LoadTask();
  ASSERT_TRUE(AutoplayWins(task, 60));
  EXPECT_GE(task->Progress().Bar(task->coloringDefaultProgress->FillAmount()), 0.85f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ColoringAutoplayTest, PhoneScreens(), ScreenName());

}  // namespace
