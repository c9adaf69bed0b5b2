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
// Every hold presses this one point, for tearing and brushing alike, with no dragging.
const hf::Vector2 kAnywhere{540, 900};

class WallpaperTest : public MiniGameTest {
 protected:
  // The task pointer belongs to the level loaded here; after a second Load() the nodes are looked
  // up by path instead.
  void LoadWallpaper() {
    Load({kWallpaper});
    wallpaper = Task<Wallpaper>("Wallpaper");
    ASSERT_TRUE(wallpaper);
  }
  void StartTearing() {
    Tap(wallpaper->GetNode());
    // Input opens some frames after the tap. The bound of 300 frames turns a task that never opens
    // into a failed assert instead of a hang.
    for (int i = 0; i < 300 && !wallpaper->IsPlay(); ++i) engine.Step();
    ASSERT_TRUE(wallpaper->IsPlay());
    ASSERT_EQ(wallpaper->NowProgress(), 1);
  }
  void Hold(double seconds) {
    Down(kAnywhere);
    Seconds(seconds);
    Up(kAnywhere);
  }
  // Input is closed while the tools change between tearing and brushing, so a test calls this
  // before its next Hold().
  void WaitForInput() {
    for (int i = 0; i < 400 && !wallpaper->IsPlay(); ++i) engine.Step();
    ASSERT_TRUE(wallpaper->IsPlay());
  }

  Wallpaper* wallpaper = nullptr;
};

TEST_F(WallpaperTest, TearWeightRisesFiveAtThePressAndFiveATenthWhileHeld) {
  LoadWallpaper();
  StartTearing();
  EXPECT_EQ(wallpaper->TearWeight(), 0);
  Down(kAnywhere);
  EXPECT_EQ(wallpaper->TearWeight(), 5);
  // Two whole tenths fit into 0.25 s, so the weight is 5 + 2 x 5 = 15; the started third tenth
  // adds nothing.
  Seconds(0.25);
  EXPECT_EQ(wallpaper->TearWeight(), 15);
  Up(kAnywhere);
  // Released: it stays where it was.
  Seconds(0.5);
  EXPECT_EQ(wallpaper->TearWeight(), 15);
  EXPECT_FALSE(wallpaper->IsTearing());
  Down(kAnywhere);
  EXPECT_EQ(wallpaper->TearWeight(), 20);
  Up(kAnywhere);
}

TEST_F(WallpaperTest, TearWeightStopsAtEightyEvenWhileHeldAndAFurtherPressAddsNothing) {
  LoadWallpaper();
  StartTearing();
  Down(kAnywhere);
  Seconds(2.5);  // past the end of the tear, the finger still down
  // Without the stop, 2.5 s of holding would have given 5 + 25 x 5 = 130.
  EXPECT_EQ(wallpaper->TearWeight(), Wallpaper::kTearStop);
  EXPECT_FALSE(wallpaper->IsTearing());
  Up(kAnywhere);
  // The release during the tool change is ignored; brushing takes input once the hand is there.
  EXPECT_EQ(wallpaper->NowProgress(), 2);
  WaitForInput();
  EXPECT_EQ(wallpaper->TearWeight(), Wallpaper::kTearStop);
}

TEST_F(WallpaperTest, PressAtEightyOrMoreDuringTheTearAddsNothing) {
  LoadWallpaper();
  StartTearing();
  for (float start : {80.0f, 85.0f}) {
    SCOPED_TRACE(start);
    // The weight is set directly, at the limit and above it; 85 must stay 85 and not be pulled
    // back to 80. Two holds of 0.3 s are too short to finish the tear, so both starts are tried
    // while it is still going on.
    wallpaper->wallpaperModel->SetBlendShapeWeight(0, start);
    Down(kAnywhere);
    Seconds(0.3);
    EXPECT_EQ(wallpaper->TearWeight(), start);
    Up(kAnywhere);
  }
}

// `phase` is the NowProgress() expected after the holds: 1 while still tearing, 2 once the tear is
// done.
struct PressCase {
  const char* name;
  std::vector<double> holds;
  int phase;
};

class WallpaperPressTest : public WallpaperTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(WallpaperPressTest, TearingTakesOnePointFourSecondsOfHoldingInAll) {
  LoadWallpaper();
  StartTearing();
  // Holding time adds up over presses: 0.5 + 0.5 + 0.45 = 1.45 s passes 1.4 s just as one long
  // press does, while 1.0 s does not.
  for (double s : GetParam().holds) Hold(s);
  EXPECT_EQ(wallpaper->NowProgress(), GetParam().phase);
}

INSTANTIATE_TEST_SUITE_P(Presses, WallpaperPressTest,
                         ::testing::Values(PressCase{"OneLong", {1.45}, 2},
                                           PressCase{"ThreeShort", {0.5, 0.5, 0.45}, 2},
                                           PressCase{"NotEnough", {0.5, 0.5}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WallpaperTest, NewPaperOnWinsAndStaysOnAfterAReloadWithoutTheOldOne) {
  LoadWallpaper();
  StartTearing();
  Hold(1.45);
  WaitForInput();
  // This hold does not win and the next one is shorter, so the win can only come from their sum of
  // 1.55 s.
  Hold(0.8);
  EXPECT_FALSE(HasTrace("task Wallpaper won"));
  Hold(0.75);
  EXPECT_TRUE(HasTrace("task Wallpaper won"));
  EXPECT_EQ(wallpaper->fixWall->LocalScale(), (hf::Vector3{1, 1, 1}));
  EXPECT_EQ(wallpaper->progressBrush->FillAmount(), 1);
  EXPECT_FALSE(wallpaper->wallpaperUi->ActiveSelf());

  // The win was saved, so the reloaded task is no longer counted and its node is off, taking
  // OldPaper with it. FixWall sits under WallpaperModel, outside that node, and stays visible.
  Load({kWallpaper});
  Frames(2);
  EXPECT_EQ(game->CurLevelGameCount(), 0);
  EXPECT_FALSE(Find("/LevelBase/Level/Wallpaper")->ActiveSelf());
  EXPECT_FALSE(Find("/LevelBase/Level/Wallpaper/OldPaper")->ActiveInHierarchy());
  EXPECT_EQ(Find("/WallpaperModel/FixWall")->LocalScale(), (hf::Vector3{1, 1, 1}));
}

TEST_F(WallpaperTest, SkipMidTearShowsTheNewPaper) {
  LoadWallpaper();
  StartTearing();
  Down(kAnywhere);
  Seconds(0.3);
  // The skip comes with the finger still down, so the release reaches a task that is already over.
  BaseAction::SkipGame("Wallpaper");
  Up(kAnywhere);
  Seconds(1);
  EXPECT_TRUE(HasTrace("task Wallpaper skipped"));
  EXPECT_FALSE(wallpaper->GetNode()->ActiveSelf());
  EXPECT_EQ(wallpaper->fixWall->LocalScale(), (hf::Vector3{1, 1, 1}));
  EXPECT_TRUE(hf::Prefs::HasKey("MiniLevelWallpaper_0"));
}

// ------------------------------------------------------------------ scene checks

std::vector<std::string> OwnFaults(const std::vector<std::string>& faults) {
  // Keeps the faults that mention "/Wallpaper", which also matches paths under "/WallpaperModel";
  // faults elsewhere in the level do not count here.
  std::vector<std::string> out;
  for (const std::string& f : faults)
    if (f.find("/Wallpaper") != std::string::npos) out.push_back(f);
  return out;
}

TEST_F(WallpaperTest, PrefabsPassTheirSceneChecks) {
  LoadWallpaper();
  EXPECT_EQ(OwnFaults(Faults()), std::vector<std::string>{});
}

struct BrokenCase {
  const char* name;
  hf::Json set;
  const char* fault;
};

class WallpaperBrokenTest : public WallpaperTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(WallpaperBrokenTest, ReportsWhatTheSceneGotWrong) {
  hf::Json scene = SceneJson({kWallpaper});
  // The wallpaper is the only placement, so it is the first child of "Level". Its "set" block
  // changes prefab values by node path, with "." for the task node itself.
  for (hf::Json& base : scene["nodes"][0]["children"])
    if (base["name"] == "Level") base["children"][0]["set"] = GetParam().set;
  LoadJson(scene);
  std::vector<std::string> faults = OwnFaults(Faults());
  bool found = false;
  for (const std::string& f : faults) found = found || f.find(GetParam().fault) != std::string::npos;
  EXPECT_TRUE(found) << ::testing::PrintToString(faults);
}

// Each case breaks one rule: a weight of 90 at load is past the stop at 80, the UI is already
// shown, or fixWall names OldPaper. The last matters because the task node is hidden once done,
// and new paper inside it would vanish too.
INSTANTIATE_TEST_SUITE_P(
    Faults, WallpaperBrokenTest,
    ::testing::Values(
        BrokenCase{"TornAtLoad",
                   {{"OldPaper", {{"components", {{"SkinnedMeshRenderer", {{"blendShapeWeights", {90}}}}}}}}},
                   "must start below 80"},
        BrokenCase{"UiShown", {{"WallpaperUi", {{"active", true}}}}, "wallpaperUi must start hidden"},
        BrokenCase{"NewPaperInsideTheTask",
                   {{".", {{"components", {{"Wallpaper", {{"fixWall", "OldPaper"}}}}}}}},
                   "must lie outside the task node"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ autoplay

struct ScreenCase {
  int width, height;
};

class WallpaperAutoplayTest : public WallpaperTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(WallpaperAutoplayTest, TearsAndHangsThePaper) {
  // Set before loading, so the level already sees this screen size while it is built.
  engine.SetScreenSize(GetParam().width, GetParam().height);
  LoadWallpaper();
  ASSERT_TRUE(Autoplay(wallpaper, "task Wallpaper won", 30)) << ::testing::PrintToString(TraceOf("task"));
}

INSTANTIATE_TEST_SUITE_P(Screens, WallpaperAutoplayTest,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1080, 2400}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
