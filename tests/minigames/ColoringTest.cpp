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

class ColoringTest : public MiniGameTest {
 protected:
  void LoadColoring(const Placement& p = kColoring) {
    Load({p});
    coloring = Task<Coloring>("Coloring");
    ASSERT_TRUE(coloring);
  }
  /// Taps the task and waits until the patches can be painted.
  void StartPainting() {
    Tap(coloring->GetNode());
    for (int i = 0; i < 300 && !(coloring->IsPlay() && coloring->NowProgress() == 1); ++i) engine.Step();
    ASSERT_TRUE(coloring->IsPlay());
    ASSERT_EQ(coloring->NowProgress(), 1);
    Seconds(0.3);  // the rest of the camera's blend
  }
  /// One zig-zag over what is left to paint, finger up at its end.
  void Rub() {
    std::vector<hf::Vector2> stroke = autoplay::RubStroke(*coloring->wallPaintable, 28);
    ASSERT_FALSE(stroke.empty());
    Down(stroke.front());
    for (size_t i = 1; i < stroke.size(); ++i)
      for (int k = 1; k <= 4; ++k) MoveTo(stroke[i - 1] + (stroke[i] - stroke[i - 1]) * (float(k) / 4));
    Up(stroke.back());
  }
  /// Ends the painting with a release at the threshold, then waits until a strip can be brushed.
  void StartBrushing() {
    StartPainting();
    coloring->coloringCurrentProgress->SetFillAmount(0.85f);
    Tap(kOffWall);
    ASSERT_EQ(coloring->NowProgress(), 2);
    for (int i = 0; i < 300 && !coloring->IsPlay(); ++i) engine.Step();
    ASSERT_TRUE(coloring->IsPlay());
  }
  void Hold(double seconds) {
    Down(kOffWall);
    Seconds(seconds);
    Up(kOffWall);
  }
  hf::Node* Strip(int i) { return coloring->fixWall->GetChild(i); }
  float Bar() const { return coloring->coloringCurrentProgress->FillAmount(); }

  Coloring* coloring = nullptr;
};

// ------------------------------------------------------------------ painting the patches

struct ReleaseCase {
  const char* name;
  float bar;
  int phase;
};

class ColoringReleaseTest : public ColoringTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ColoringReleaseTest, ReleaseEndsPaintingFromEightyFivePercentOn) {
  LoadColoring();
  StartPainting();
  coloring->coloringCurrentProgress->SetFillAmount(GetParam().bar);
  // Off the damaged wall: the release tests the bar as it was last shown.
  Tap(kOffWall);
  EXPECT_EQ(coloring->NowProgress(), GetParam().phase);
  EXPECT_EQ(coloring->wallPaintable->Enabled(), GetParam().phase == 1);
  if (GetParam().phase == 2) {
    EXPECT_EQ(Bar(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Bounds, ColoringReleaseTest,
                         ::testing::Values(ReleaseCase{"JustBelow", 0.849f, 1}, ReleaseCase{"At", 0.85f, 2},
                                           ReleaseCase{"Above", 0.93f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColoringTest, BarFollowsThePaintOnlyWhileTheFingerIsOverTheDamagedWall) {
  LoadColoring();
  StartPainting();
  EXPECT_EQ(Bar(), 0);
  Rub();
  const float raw = coloring->coloringDefaultProgress->FillAmount();
  ASSERT_GT(raw, coloring->Progress().DefaultProgressNum());
  EXPECT_GT(Bar(), 0);
  EXPECT_NEAR(Bar(), coloring->Progress().Bar(raw), 0.02f);
  // The hand holds the filler on the wall's own plane, in the task's frame.
  hf::Vector3 hand = coloring->GetNode()->InverseTransformPoint(game->RightHand()->Position());
  EXPECT_NEAR(hand.z, coloring->paintHandZ + coloring->checkOffset.z, 1e-3f);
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
  hf::Json task = MiniGameTest::PrefabJson("Coloring");
  for (hf::Json& c : MiniGameTest::NodeAt(task, "Wall")["components"])
    if (c["type"] == "PaintSurface") c["mask"] = "gen:solid:#000000";
  Placement p = kColoring;
  p.taskNode = task;
  LoadColoring(p);
  bool reported = false;
  for (const std::string& f : Faults()) reported = reported || f.find("nothing to paint") != std::string::npos;
  EXPECT_TRUE(reported);

  StartPainting();
  EXPECT_TRUE(coloring->Progress().NothingToPaint());
  // Nothing counts, so rub straight across the middle of the wall.
  const hf::Vector2 mid = ScreenPointOf(coloring->wallPaintable->GetNode());
  Down(mid + hf::Vector2{-150, 0});
  for (int i = 1; i <= 10; ++i) MoveTo(mid + hf::Vector2{-150.0f + 30.0f * float(i), 0});
  Up(mid + hf::Vector2{150, 0});
  ASSERT_TRUE(coloring->wallPaintable->IsPaintedAt({0.5f, 0.5f}));
  EXPECT_FALSE(std::isnan(Bar()));
  EXPECT_EQ(Bar(), 0);
  EXPECT_EQ(coloring->NowProgress(), 1);
  EXPECT_FALSE(HasTrace("task Coloring won"));
}

// ------------------------------------------------------------------ brushing the strips

TEST_F(ColoringTest, StripNeedsOneAndAHalfSecondsOfHoldingInAnyNumberOfPresses) {
  LoadColoring();
  StartBrushing();
  const int n = coloring->fixWall->ChildCount();
  Hold(0.5);
  Hold(0.5);
  EXPECT_EQ(coloring->NowBrushWallIndex(), 0);
  EXPECT_LT(Strip(0)->LocalScale().y, 1);
  Hold(0.55);
  EXPECT_EQ(coloring->NowBrushWallIndex(), 1);
  EXPECT_EQ(Strip(0)->LocalScale(), (hf::Vector3{1, 1, 1}));
  EXPECT_NEAR(coloring->progressBrush->FillAmount(), 1.0f / float(n), 1e-4f);
}

TEST_F(ColoringTest, FingerHeldAcrossTheHandsArrivalDoesNotBrushTheNextStrip) {
  LoadColoring();
  StartBrushing();
  const float before = Strip(1)->LocalScale().y;
  Down(kOffWall);
  Seconds(1.55 + 1.0);  // strip 0, then the hand reaches strip 1 while the finger stays down
  EXPECT_EQ(coloring->NowBrushWallIndex(), 1);
  EXPECT_TRUE(coloring->IsPlay());
  EXPECT_EQ(Strip(1)->LocalScale().y, before);
  Up(kOffWall);
}

TEST_F(ColoringTest, LastStripWinsAndTheWallStaysFinishedAfterAReload) {
  LoadColoring();
  StartBrushing();
  const int n = coloring->fixWall->ChildCount();
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    for (int f = 0; f < 120 && !coloring->IsPlay(); ++f) engine.Step();
    Hold(1.6);
    EXPECT_NEAR(coloring->progressBrush->FillAmount(), float(i + 1) / float(n), 1e-4f);
  }
  EXPECT_TRUE(HasTrace("task Coloring won"));
  EXPECT_FALSE(coloring->coloringUi->ActiveSelf());
  EXPECT_TRUE(hf::Prefs::HasKey("MiniLevelColoring_0"));

  Load({kColoring});
  Frames(2);
  EXPECT_EQ(game->CurLevelGameCount(), 0);
  // Paint is not stored: the damaged wall goes with the task, the strips stand in full.
  EXPECT_FALSE(Find("/LevelBase/Level/Coloring")->ActiveSelf());
  for (int i = 0; i < Find("/ColoringModel/FixWall")->ChildCount(); ++i)
    EXPECT_EQ(Find("/ColoringModel/FixWall")->GetChild(i)->LocalScale(), (hf::Vector3{1, 1, 1}));
}

TEST_F(ColoringTest, SkipWhilePaintingShowsTheFinishedWallAndNothingOfThePlay) {
  LoadColoring();
  StartPainting();
  Rub();
  BaseAction::SkipGame("Coloring");
  Seconds(0.5);
  EXPECT_TRUE(HasTrace("task Coloring skipped"));
  EXPECT_FALSE(coloring->coloringUi->ActiveSelf());
  EXPECT_FALSE(coloring->GetNode()->ActiveSelf());
  for (int i = 0; i < coloring->fixWall->ChildCount(); ++i) EXPECT_EQ(Strip(i)->LocalScale(), (hf::Vector3{1, 1, 1}));
  EXPECT_TRUE(hf::Prefs::HasKey("MiniLevelColoring_0"));
}

// ------------------------------------------------------------------ scene checks

std::vector<std::string> OwnFaults(const std::vector<std::string>& faults) {
  std::vector<std::string> out;
  for (const std::string& f : faults)
    if (f.find("/Coloring") != std::string::npos) out.push_back(f);
  return out;
}

TEST_F(ColoringTest, PrefabsPassTheirSceneChecks) {
  LoadColoring();
  EXPECT_EQ(OwnFaults(Faults()), std::vector<std::string>{});
}

struct BrokenCase {
  const char* name;
  hf::Json set;
  const char* fault;
};

class ColoringBrokenTest : public ColoringTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(ColoringBrokenTest, ReportsWhatTheSceneGotWrong) {
  hf::Json scene = SceneJson({kColoring});
  for (hf::Json& base : scene["nodes"][0]["children"])
    if (base["name"] == "Level") base["children"][0]["set"] = GetParam().set;
  LoadJson(scene);
  std::vector<std::string> faults = OwnFaults(Faults());
  bool found = false;
  for (const std::string& f : faults) found = found || f.find(GetParam().fault) != std::string::npos;
  EXPECT_TRUE(found) << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ColoringBrokenTest,
    ::testing::Values(
        BrokenCase{"WallNotBroken", {{"Wall", {{"tag", "Untagged"}}}}, "tagged \"Broken\""},
        BrokenCase{"WallPaintableAtLoad", {{"Wall", {{"components", {{"PaintSurface", {{"enabled", true}}}}}}}},
                   "wallPaintable must start disabled"},
        BrokenCase{"CounterOnAtLoad", {{"Wall", {{"components", {{"PaintCoverage", {{"enabled", true}}}}}}}},
                   "PaintCoverage must start disabled"},
        BrokenCase{"NothingToPaint",
                   {{"Wall", {{"components", {{"PaintSurface", {{"mask", "gen:solid:#000000"}}}}}}}},
                   "nothing to paint"},
        BrokenCase{"UiShown", {{"ColoringUi", {{"active", true}}}}, "coloringUi must start hidden"},
        BrokenCase{"PanelOpaque", {{"ColoringUi/BrushPanel", {{"components", {{"CanvasGroup", {{"alpha", 1}}}}}}}},
                   "alpha 0"},
        BrokenCase{"ToolShown", {{"Tool", {{"active", true}}}}, "\"Tool\" must start hidden"},
        BrokenCase{"StripsInsideTheTask",
                   {{".", {{"components", {{"Coloring", {{"fixWall", "ColoringUi"}}}}}}}},
                   "must lie outside the task node"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ autoplay

struct ScreenCase {
  int width, height;
};

class ColoringAutoplayTest : public ColoringTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ColoringAutoplayTest, PaintsThePatchesAndBrushesEveryStrip) {
  engine.SetScreenSize(GetParam().width, GetParam().height);
  LoadColoring();
  ASSERT_TRUE(Autoplay(coloring, "task Coloring won", 60)) << ::testing::PrintToString(TraceOf("task"));
  EXPECT_GE(coloring->Progress().Bar(coloring->coloringDefaultProgress->FillAmount()), 0.85f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ColoringAutoplayTest,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1080, 2400}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
