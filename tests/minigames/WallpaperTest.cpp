// Wallpaper through the real pointer path, in the small level with the real
// Wallpaper and WallpaperModel prefabs on a side wall: the tear weight rising
// and stopping, holding time over several presses, brushing the new paper, the
// done look after a reload and a skip, the scene checks and autoplay.

#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/wallpaper/Wallpaper.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

const Placement kWallpaper{"Wallpaper", "WallpaperModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}};
// Each press made by these tests lands on this one point, the middle of a 1080-wide screen; only
// the time held varies.
const hf::Vector2 kAnywhere{540, 900};

class WallpaperTest : public FamilyTest<Wallpaper> {
 protected:
  WallpaperTest() : FamilyTest(kWallpaper, "/Wallpaper") {}
  // Needs LoadTask() first. NowProgress() is 1 while the old paper is torn and 2 once brushing is
  // next.
  void StartTearing() {
    ASSERT_NO_FATAL_FAILURE(TapAndWaitForPlay());
    ASSERT_EQ(task->NowProgress(), 1);
  }
  void Hold(double seconds) {
    Down(kAnywhere);
    Seconds(seconds);
    Up(kAnywhere);
  }
  // Steps until the task takes presses again, as after the tool change between tearing and
  // brushing. The limit of 400 steps turns a task that never gets there into a failure instead of
  // an endless loop.
  void WaitForInput() {
    for (int i = 0; i < 400 && !task->IsPlay(); ++i) engine.Step();
    ASSERT_TRUE(task->IsPlay());
  }
};

TEST_F(WallpaperTest, TearWeightRisesFiveAtThePressAndFiveATenthWhileHeld) {
  LoadTask();
  StartTearing();
  EXPECT_EQ(task->TearWeight(), 0);
  Down(kAnywhere);
  EXPECT_EQ(task->TearWeight(), 5);
  Seconds(0.25);
  // 5 from the press and 5 each at 0.1 s and 0.2 s make 15; stopping at 0.25 s keeps the check
  // midway between two rises.
  EXPECT_EQ(task->TearWeight(), 15);
  Up(kAnywhere);
  // Released: it stays where it was.
  Seconds(0.5);
  EXPECT_EQ(task->TearWeight(), 15);
  EXPECT_FALSE(task->IsTearing());
  Down(kAnywhere);
  EXPECT_EQ(task->TearWeight(), 20);
  Up(kAnywhere);
}

TEST_F(WallpaperTest, TearWeightStopsAtEightyEvenWhileHeldAndAFurtherPressAddsNothing) {
  LoadTask();
  StartTearing();
  Down(kAnywhere);
  // At 5 on the press and 5 a tenth, 80 is due after about 1.5 s, so 2.5 s leaves a full second in
  // which a missing stop would show.
  Seconds(2.5);  // past the end of the tear, the finger still down
  EXPECT_EQ(task->TearWeight(), Wallpaper::kTearStop);
  EXPECT_FALSE(task->IsTearing());
  Up(kAnywhere);
  // The release during the tool change is ignored; brushing takes input once the hand is there.
  EXPECT_EQ(task->NowProgress(), 2);
  WaitForInput();
  EXPECT_EQ(task->TearWeight(), Wallpaper::kTearStop);
}

TEST_F(WallpaperTest, PressAtEightyOrMoreDuringTheTearAddsNothing) {
  LoadTask();
  StartTearing();
  for (float start : {80.0f, 85.0f}) {
    SCOPED_TRACE(start);
    // Sets the weight on the mesh itself, so the limit is met without the tear having run its
    // time. The two holds of 0.3 s stay well short of the 1.4 s that would end the phase.
    task->wallpaperModel->SetBlendShapeWeight(0, start);
    Down(kAnywhere);
    Seconds(0.3);
    EXPECT_EQ(task->TearWeight(), start);
    Up(kAnywhere);
  }
}

// Lengths of successive presses in seconds, and the NowProgress() expected after the last one.
struct PressCase : Case {
  std::vector<double> holds;
  int phase;
};

using WallpaperPressTest = Rows<WallpaperTest, PressCase>;

// The time held adds up over presses: 0.5 + 0.5 + 0.45 = 1.45 s passes 1.4 s just as one long hold
// does, while 0.5 + 0.5 = 1 s leaves the task tearing.
TEST_P(WallpaperPressTest, TearingTakesOnePointFourSecondsOfHoldingInAll) {
  LoadTask();
  StartTearing();
  for (double s : GetParam().holds) Hold(s);
  EXPECT_EQ(task->NowProgress(), GetParam().phase);
}

INSTANTIATE_TEST_SUITE_P(Presses, WallpaperPressTest,
                         ::testing::Values(PressCase{"OneLong", {1.45}, 2},
                                           PressCase{"ThreeShort", {0.5, 0.5, 0.45}, 2},
                                           PressCase{"NotEnough", {0.5, 0.5}, 1}),
                         CaseName());

TEST_F(WallpaperTest, NewPaperOnWinsAndStaysOnAfterAReloadWithoutTheOldOne) {
  LoadTask();
  StartTearing();
  Hold(1.45);
  WaitForInput();
  // Brushing adds up as well: 0.8 s is not enough, and the further 0.75 s, 1.55 s in all, wins.
  Hold(0.8);
  EXPECT_FALSE(HasTrace("task Wallpaper won"));
  Hold(0.75);
  EXPECT_TRUE(HasTrace("task Wallpaper won"));
  EXPECT_EQ(task->fixWall->LocalScale(), (hf::Vector3{1, 1, 1}));
  EXPECT_EQ(task->progressBrush->FillAmount(), 1);
  EXPECT_FALSE(task->wallpaperUi->ActiveSelf());

  // After the reload the nodes are looked up by path in the new scene, which has to show the
  // finished wall from the saved win alone.
  Reload();
  EXPECT_FALSE(Find("/LevelBase/Level/Wallpaper/OldPaper")->ActiveInHierarchy());
  EXPECT_EQ(Find("/WallpaperModel/FixWall")->LocalScale(), (hf::Vector3{1, 1, 1}));
}

TEST_F(WallpaperTest, SkipMidTearShowsTheNewPaper) {
  LoadTask();
  StartTearing();
  Down(kAnywhere);
  Seconds(0.3);
  BaseAction::SkipGame("Wallpaper");
  // The finger comes up only after the skip, so the late release must not disturb the finished
  // look.
  Up(kAnywhere);
  Seconds(1);
  EXPECT_TRUE(HasTrace("task Wallpaper skipped"));
  EXPECT_FALSE(task->GetNode()->ActiveSelf());
  EXPECT_EQ(task->fixWall->LocalScale(), (hf::Vector3{1, 1, 1}));
  EXPECT_TRUE(hf::Prefs::HasKey("MiniLevelWallpaper_0"));
}

// ------------------------------------------------------------------ scene checks

TEST_F(WallpaperTest, PrefabsPassTheirSceneChecks) {
  LoadTask();
  // Comparing with an empty list, rather than checking a flag, prints the faults themselves when
  // this fails.
  EXPECT_EQ(OwnFaults(), std::vector<std::string>{});
}

using WallpaperBrokenTest = Rows<WallpaperTest, BrokenScene>;

TEST_P(WallpaperBrokenTest, ReportsWhatTheSceneGotWrong) { ExpectReported(GetParam()); }

// Each row patches one node of the prefabs and gives part of the message expected. In the last,
// fixWall points at OldPaper, inside the task node: that node is switched off when the task is
// over, and the new paper would vanish with it.
INSTANTIATE_TEST_SUITE_P(
    Faults, WallpaperBrokenTest,
    ::testing::Values(
        BrokenScene{"TornAtLoad",
                   {{"OldPaper", {{"components", {{"SkinnedMeshRenderer", {{"blendShapeWeights", {90}}}}}}}}},
                   "must start below 80"},
        BrokenScene{"UiShown", {{"WallpaperUi", {{"active", true}}}}, "wallpaperUi must start hidden"},
        BrokenScene{"NewPaperInsideTheTask",
                   {{".", {{"components", {{"Wallpaper", {{"fixWall", "OldPaper"}}}}}}}},
                   "must lie outside the task node"}),
    CaseName());

// ------------------------------------------------------------------ autoplay

using WallpaperAutoplayTest = AtScreenSize<WallpaperTest>;

// Neither the opening tap nor the holds are made here; AutoplayWins has to bring the task from
// loaded to won.
TEST_P(WallpaperAutoplayTest, TearsAndHangsThePaper) {
  LoadTask();
  ASSERT_TRUE(AutoplayWins(task, 30));
}

INSTANTIATE_TEST_SUITE_P(Screens, WallpaperAutoplayTest, PhoneScreens(), ScreenName());

}  // namespace
