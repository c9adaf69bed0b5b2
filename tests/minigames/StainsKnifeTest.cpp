// Knife cleaning through the real pointer path, in the small level with the real
// StainsKnife and StainsKnifeModel prefabs: the choice of tool, the wrong tool
// losing and the right one winning at the threshold, the water sound, the skip
// clearing the choice panel, the done look, the scene checks and autoplay.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/painting/StainsKnife.h"
#include "game/services/AudioManager.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

// Stands in for the game's audio settings while it is in scope: the constructor registers it and
// the destructor takes it out again, so the setting ends with the test that declares it. The flag
// can be changed in the middle of a test.
class Switch : public AudioSettings {
 public:
  bool sound = true;
  bool MusicAllowed() const override { return true; }
  bool SoundAllowed() const override { return sound; }
  Switch() { AudioSettings::Register(this); }
  ~Switch() { AudioSettings::Unregister(this); }
};

const Placement kKnife{"StainsKnife", "StainsKnifeModel", {1.2f, 0.785f, 0}, {0, 90, 0}};
// A screen point in the corner, away from the knife, so a tap there gives the task a release
// without scrubbing any dirt.
const hf::Vector2 kOffKnife{5, 5};

class StainsKnifeTest : public FamilyTest<StainsKnife> {
 protected:
  StainsKnifeTest() : FamilyTest(kKnife, "/StainsKnife") {}
  hf::Button* ToolButton(int i) { return task->switchTools->GetChild(i)->GetComponent<hf::Button>(); }
  /// Taps the task and waits until the choice can be clicked.
  void OpenChoice() {
    ASSERT_NO_FATAL_FAILURE(TapAndWaitForPlay());
    Seconds(0.4);
  }
  void Choose(int i) {
    // The assertion below ends only this helper, not the test that calls it. The wait then gives
    // the choice panel time to fade out and be switched off before anything else is tapped.
    Click(ToolButton(i));
    ASSERT_TRUE(task->IsSwitchTool());
    Seconds(1);
  }
  /// Releases with the bar at `bar`.
  void ReleaseAt(float bar) {
    // Writing the bar directly makes the threshold exact and independent of how much dirt a stroke
    // removes. The bar alone ends nothing: the task judges it on the release that the tap brings.
    task->currentProgress->SetFillAmount(bar);
    Tap(kOffKnife);
  }
  hf::AudioSource* Water() { return task->GetComponent<hf::AudioSource>(); }
};

// One row of the tool table. The base holds the row's name, which is the first value in each
// initializer.
struct ToolCase : Case {
  int tool;
  float bar;
  const char* trace;  // null: still cleaning
};

using StainsKnifeToolTest = Rows<StainsKnifeTest, ToolCase>;

// Each tool is tried just under and exactly at the threshold. With the rag at 0.8 the play ends,
// the win is traced and stored, and the blade is not rusty; with the pipe at 0.8 the play ends in
// a loss, nothing is stored and the blade wears the rust material. At 0.799 both are still
// playing.
TEST_P(StainsKnifeToolTest, RagWinsWaterLosesBothOnTheReleaseThatReachesEightyPercent) {
  const ToolCase& c = GetParam();
  LoadTask();
  OpenChoice();
  Choose(c.tool);
  ReleaseAt(c.bar);
  const bool ended = c.trace != nullptr;
  EXPECT_EQ(task->IsPlay(), !ended);
  // The unfinished case compares the whole list of task lines, so a result of either kind after
  // the start line fails it.
  if (ended) EXPECT_TRUE(HasTrace(c.trace)) << ::testing::PrintToString(TraceOf("task"));
  else EXPECT_EQ(TraceOf("task"), std::vector<std::string>{"task StainsKnife start"});
  // Only the win leaves a record; a loss must not, or the next load would take the knife as done.
  EXPECT_EQ(hf::Prefs::HasKey("MiniLevelStainsKnife_0"), ended && c.tool == StainsKnife::kRag);
  const bool rusty = task->knifeModel->GetMaterial() == task->rust;
  EXPECT_EQ(rusty, ended && c.tool == StainsKnife::kWaterPipe);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, StainsKnifeToolTest,
    ::testing::Values(ToolCase{"RagJustBelow", StainsKnife::kRag, 0.799f, nullptr},
                      ToolCase{"RagAt", StainsKnife::kRag, 0.8f, "task StainsKnife won"},
                      ToolCase{"WaterJustBelow", StainsKnife::kWaterPipe, 0.799f, nullptr},
                      ToolCase{"WaterAt", StainsKnife::kWaterPipe, 0.8f, "task StainsKnife lost"}),
    CaseName());

TEST_F(StainsKnifeTest, OnlyTheFirstChoiceCountsAndTheFadedPanelStopsTakingThePointer) {
  LoadTask();
  OpenChoice();
  Click(ToolButton(StainsKnife::kRag));
  // This click comes with no wait after the first, before the panel has had time to fade, and must
  // not replace the tool already chosen.
  Click(ToolButton(StainsKnife::kWaterPipe));
  EXPECT_EQ(task->NowSwitchTool(), StainsKnife::kRag);
  Seconds(1);
  EXPECT_FALSE(task->switchTools->ActiveInHierarchy());
  // The choice must also reach the player's hand, not just the task's own record of it.
  EXPECT_EQ(game->PlayerHand()->ToolNode(ToolType::Rag)->ActiveSelf(), true);
}

// Two loads in one test: first the pipe, with the setting flipped while the water runs, then the
// rag with the sound still allowed, so that its silence comes from the tool and not from the
// setting.
TEST_F(StainsKnifeTest, WaterRunsOnlyForThePipeFollowsTheSwitchAndStopsOnTheLoss) {
  Switch settings;
  LoadTask();
  OpenChoice();
  Choose(StainsKnife::kWaterPipe);
  EXPECT_TRUE(Water()->IsPlaying());
  settings.sound = false;
  // The task gets two frames to notice the changed setting.
  Frames(2);
  EXPECT_FALSE(Water()->IsPlaying());
  // Allowed again before the release, so the silence checked after the loss cannot be put down to
  // the setting.
  settings.sound = true;
  ReleaseAt(0.85f);
  EXPECT_TRUE(HasTrace("task StainsKnife lost"));
  EXPECT_FALSE(Water()->IsPlaying());

  // Drops the lines of the lost run so they cannot be mistaken for lines of the second one.
  trace.clear();
  LoadTask();
  OpenChoice();
  Choose(StainsKnife::kRag);
  EXPECT_FALSE(Water()->IsPlaying());
}

TEST_F(StainsKnifeTest, SkipDuringTheChoiceLeavesNothingOnTheScreenAnsweringThePointer) {
  // The task's UI as a root of the scene: hiding the task node no longer hides it.
  hf::Json prefab = MiniGameTest::PrefabJson("StainsKnife");
  hf::Json panel;
  for (auto it = prefab["children"].begin(); it != prefab["children"].end(); ++it)
    if ((*it)["name"] == "KnifeUi") {
      // The panel is copied out before the erase, which destroys the element and invalidates the
      // iterator; the loop therefore has to stop right after it.
      panel = *it;
      prefab["children"].erase(it);
      break;
    }
  ASSERT_FALSE(panel.is_null());
  // Relies on the StainsKnife component being the first one in the prefab. The references into the
  // panel become paths from the scene root, because the panel no longer lies under the task.
  hf::Json& knifeFields = prefab["components"][0];
  knifeFields["uiParent"] = "/KnifeUi";
  knifeFields["switchTools"] = "/KnifeUi/SwitchTools";
  knifeFields["stainsUi"] = "/KnifeUi/StainsUi";
  knifeFields["defaultProgress"] = "/KnifeUi/StainsUi/ProgressPanel/Raw";
  knifeFields["currentProgress"] = "/KnifeUi/StainsUi/ProgressPanel/Bar/Fill";
  // The link in the other direction: the progress picture counts the paint on the dirt, which
  // stays under the task, so from its new place it needs the full path through the level.
  for (hf::Json& c : MiniGameTest::NodeAt(panel, "StainsUi/ProgressPanel/Raw")["components"])
    if (c["type"] == "PaintFillLink") c["counter"] = "/LevelBase/Level/StainsKnife/Model/Dirt";
  Placement p = kKnife;
  p.taskNode = prefab;
  hf::Json scene = SceneJson({p});
  // Added as a root of its own, next to the level, where the paths set above expect to find it.
  scene["nodes"].push_back(panel);
  LoadTaskScene(scene);
  OpenChoice();
  BaseAction::SkipGame("StainsKnife");
  EXPECT_TRUE(HasTrace("task StainsKnife skipped"));
  EXPECT_FALSE(task->uiParent->ActiveInHierarchy());
  EXPECT_FALSE(task->model->ActiveInHierarchy());
  // A click where the rag button was chooses nothing.
  Tap(hf::RectTransform::Of(ToolButton(StainsKnife::kRag)->GetNode())->ScreenCenter());
  // No tool was chosen before the skip, so a true value here could come only from the tap on the
  // spot where the button had been.
  EXPECT_FALSE(task->IsSwitchTool());
}

TEST_F(StainsKnifeTest, CleanKnifeStaysAndTheDirtIsGoneAfterAReload) {
  LoadTask();
  OpenChoice();
  Choose(StainsKnife::kRag);
  ReleaseAt(0.9f);
  ASSERT_TRUE(HasTrace("task StainsKnife won"));
  Reload();
  // The dirt hangs under the task and the blade under the separate model prefab, so a finished
  // task can hide the first and leave the second standing.
  EXPECT_FALSE(Find("/LevelBase/Level/StainsKnife/Model")->ActiveSelf());
  EXPECT_TRUE(Find("/StainsKnifeModel/Knife/Blade")->ActiveInHierarchy());
}

// ------------------------------------------------------------------ scene checks

TEST_F(StainsKnifeTest, PrefabsPassTheirSceneChecks) {
  LoadTask();
  EXPECT_EQ(OwnFaults(), std::vector<std::string>{});
}

using StainsKnifeBrokenTest = Rows<StainsKnifeTest, BrokenScene>;

TEST_P(StainsKnifeBrokenTest, ReportsWhatTheSceneGotWrong) { ExpectReported(GetParam()); }

// Each row patches one node of the task prefab, named by its path with "." for the task itself,
// and gives a part of the message expected. The Soap node, for example, makes three buttons where
// the check wants exactly two.
INSTANTIATE_TEST_SUITE_P(
    Faults, StainsKnifeBrokenTest,
    ::testing::Values(
        BrokenScene{"ThirdButton",
                   {{"KnifeUi/SwitchTools",
                     {{"children", {{{"name", "Soap"}, {"layer", 5},
                                     {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}},
                                                     {{"type", "Button"}}}}}}}}}},
                   "exactly two buttons"},
        BrokenScene{"AlreadyClean",
                   {{"Model/Dirt", {{"components", {{"PaintSurface", {{"mask", "gen:solid:#000000"}}}}}}}},
                   "nothing to paint"},
        BrokenScene{"ColliderOnAtLoad", {{"Model/Dirt", {{"components", {{"MeshCollider", {{"enabled", true}}}}}}}},
                   "collider must start off"},
        BrokenScene{"DefaultType",
                   {{".", {{"components", {{"StainsKnife", {{"levelInfo", {{"levelType", "Default"}}}}}}}}}},
                   "levelType must be Choose"}),
    CaseName());

// ------------------------------------------------------------------ autoplay

using StainsKnifeAutoplayTest = AtScreenSize<StainsKnifeTest>;

TEST_P(StainsKnifeAutoplayTest, ReadsTheButtonsPicksTheRagAndCleansTheKnife) {
  LoadTask();
  ASSERT_TRUE(AutoplayWins(task, 40));
  EXPECT_EQ(task->NowSwitchTool(), StainsKnife::kRag);
}

INSTANTIATE_TEST_SUITE_P(Screens, StainsKnifeAutoplayTest, PhoneScreens(), ScreenName());

}  // namespace
