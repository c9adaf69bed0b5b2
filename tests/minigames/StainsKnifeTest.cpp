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

// Plays the knife-cleaning task from the first tap to its end and checks what is left in the
// trace, the saved prefs, the sound and the scene. The fixture's helpers build on each other: load
// the scene, open the choice, pick a tool, then set the progress bar and lift the pointer, which
// is when the task judges the result. Later tests rewrite the scene JSON before loading, to move
// the UI out of the task or to plant one mistake. A small settings object lets a test turn sound
// off while the task runs.
class Switch : public AudioSettings {
 public:
  bool sound = true;
  bool MusicAllowed() const override { return true; }
  bool SoundAllowed() const override { return sound; }
  // Registers itself for as long as the object lives, so a test declares it as a local before
  // loading the knife and the destructor takes it out again at the end.
  Switch() { AudioSettings::Register(this); }
  ~Switch() { AudioSettings::Unregister(this); }
};

const Placement kKnife{"StainsKnife", "StainsKnifeModel", {1.2f, 0.785f, 0}, {0, 90, 0}};
const hf::Vector2 kOffKnife{5, 5};

class StainsKnifeTest : public MiniGameTest {
 protected:
  void LoadKnife() {
    Load({kKnife});
    knife = Task<StainsKnife>("StainsKnife");
    ASSERT_TRUE(knife);
  }
  // The child order under switchTools has to match the tool constants, because the same number
  // picks the button here and is compared with NowSwitchTool.
  hf::Button* ToolButton(int i) { return knife->switchTools->GetChild(i)->GetComponent<hf::Button>(); }
  /// Taps the task and waits until the choice can be clicked.
  void OpenChoice() {
    Tap(knife->GetNode());
    // Gives up after 300 frames, so a task that never starts fails at the assert below instead of
    // hanging the run.
    for (int i = 0; i < 300 && !knife->IsPlay(); ++i) engine.Step();
    ASSERT_TRUE(knife->IsPlay());
    Seconds(0.4);
  }
  void Choose(int i) {
    // The assert proves that the click reached the button. The second after it lets the panel fade
    // out, so the next tap is not meant for the choice any more.
    Click(ToolButton(i));
    ASSERT_TRUE(knife->IsSwitchTool());
    Seconds(1);
  }
  /// Releases with the bar at `bar`.
  void ReleaseAt(float bar) {
    // Setting the fill by hand hits an exact value such as 0.799, which real strokes could not do
    // reliably. The tap away from the knife then supplies the release.
    knife->currentProgress->SetFillAmount(bar);
    Tap(kOffKnife);
  }
  hf::AudioSource* Water() { return knife->GetComponent<hf::AudioSource>(); }

  // Belongs to the scene loaded last, so LoadKnife fetches it anew. A test that calls Load
  // directly looks nodes up by path instead.
  StainsKnife* knife = nullptr;
};

struct ToolCase {
  const char* name;
  int tool;
  float bar;
  const char* trace;  // null: still cleaning
};

class StainsKnifeToolTest : public StainsKnifeTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(StainsKnifeToolTest, RagWinsWaterLosesBothOnTheReleaseThatReachesEightyPercent) {
  const ToolCase& c = GetParam();
  LoadKnife();
  OpenChoice();
  Choose(c.tool);
  ReleaseAt(c.bar);
  const bool ended = c.trace != nullptr;
  EXPECT_EQ(knife->IsPlay(), !ended);
  if (ended) EXPECT_TRUE(HasTrace(c.trace)) << ::testing::PrintToString(TraceOf("task"));
  else EXPECT_EQ(TraceOf("task"), std::vector<std::string>{"task StainsKnife start"});
  // Only a win is saved. With the water pipe at 0.8 the task ends too, but no key may appear and
  // the blade must show rust.
  EXPECT_EQ(hf::Prefs::HasKey("MiniLevelStainsKnife_0"), ended && c.tool == StainsKnife::kRag);
  const bool rusty = knife->knifeModel->GetMaterial() == knife->rust;
  EXPECT_EQ(rusty, ended && c.tool == StainsKnife::kWaterPipe);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, StainsKnifeToolTest,
    ::testing::Values(ToolCase{"RagJustBelow", StainsKnife::kRag, 0.799f, nullptr},
                      ToolCase{"RagAt", StainsKnife::kRag, 0.8f, "task StainsKnife won"},
                      ToolCase{"WaterJustBelow", StainsKnife::kWaterPipe, 0.799f, nullptr},
                      ToolCase{"WaterAt", StainsKnife::kWaterPipe, 0.8f, "task StainsKnife lost"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StainsKnifeTest, OnlyTheFirstChoiceCountsAndTheFadedPanelStopsTakingThePointer) {
  LoadKnife();
  OpenChoice();
  Click(ToolButton(StainsKnife::kRag));
  // Clicked with no wait after the first click, while the panel is still fading, so this shows
  // that the choice locks at once.
  Click(ToolButton(StainsKnife::kWaterPipe));
  EXPECT_EQ(knife->NowSwitchTool(), StainsKnife::kRag);
  Seconds(1);
  EXPECT_FALSE(knife->switchTools->ActiveInHierarchy());
  EXPECT_EQ(game->PlayerHand()->ToolNode(ToolType::Rag)->ActiveSelf(), true);
}

TEST_F(StainsKnifeTest, WaterRunsOnlyForThePipeFollowsTheSwitchAndStopsOnTheLoss) {
  Switch settings;
  LoadKnife();
  OpenChoice();
  Choose(StainsKnife::kWaterPipe);
  EXPECT_TRUE(Water()->IsPlaying());
  settings.sound = false;
  Frames(2);
  EXPECT_FALSE(Water()->IsPlaying());
  // Sound is allowed again before the release, so the silence checked after the loss cannot come
  // from the setting.
  settings.sound = true;
  ReleaseAt(0.85f);
  EXPECT_TRUE(HasTrace("task StainsKnife lost"));
  EXPECT_FALSE(Water()->IsPlaying());

  // Drops the first round's lines. The loss saved nothing, so the same task can be played again
  // after the reload.
  trace.clear();
  LoadKnife();
  OpenChoice();
  Choose(StainsKnife::kRag);
  EXPECT_FALSE(Water()->IsPlaying());
}

TEST_F(StainsKnifeTest, SkipDuringTheChoiceLeavesNothingOnTheScreenAnsweringThePointer) {
  // The task's UI as a root of the scene: hiding the task node no longer hides it.
  hf::Json task = MiniGameTest::PrefabJson("StainsKnife");
  hf::Json panel;
  for (auto it = task["children"].begin(); it != task["children"].end(); ++it)
    if ((*it)["name"] == "KnifeUi") {
      // The copy has to come before the erase, and the loop must stop right after it, because
      // erasing makes the iterator invalid.
      panel = *it;
      task["children"].erase(it);
      break;
    }
  ASSERT_FALSE(panel.is_null());
  hf::Json& knifeFields = task["components"][0];
  // The panel is no longer below the task, so these references are written as full paths from the
  // scene's root.
  knifeFields["uiParent"] = "/KnifeUi";
  knifeFields["switchTools"] = "/KnifeUi/SwitchTools";
  knifeFields["stainsUi"] = "/KnifeUi/StainsUi";
  knifeFields["defaultProgress"] = "/KnifeUi/StainsUi/ProgressPanel/Raw";
  knifeFields["currentProgress"] = "/KnifeUi/StainsUi/ProgressPanel/Bar/Fill";
  // The link on the raw bar points the other way, from the panel back to the dirt in the task, so
  // it needs a full path as well.
  for (hf::Json& c : MiniGameTest::NodeAt(panel, "StainsUi/ProgressPanel/Raw")["components"])
    if (c["type"] == "PaintFillLink") c["counter"] = "/LevelBase/Level/StainsKnife/Model/Dirt";
  Placement p = kKnife;
  p.taskNode = task;
  hf::Json scene = SceneJson({p});
  scene["nodes"].push_back(panel);
  LoadJson(scene);
  knife = Task<StainsKnife>("StainsKnife");
  ASSERT_TRUE(knife);
  OpenChoice();
  BaseAction::SkipGame("StainsKnife");
  EXPECT_TRUE(HasTrace("task StainsKnife skipped"));
  // As a separate root, the panel is inactive only if the skip hides it itself; hiding the task
  // node would not be enough.
  EXPECT_FALSE(knife->uiParent->ActiveInHierarchy());
  EXPECT_FALSE(knife->model->ActiveInHierarchy());
  // A click where the rag button was chooses nothing.
  Tap(hf::RectTransform::Of(ToolButton(StainsKnife::kRag)->GetNode())->ScreenCenter());
  EXPECT_FALSE(knife->IsSwitchTool());
}

TEST_F(StainsKnifeTest, CleanKnifeStaysAndTheDirtIsGoneAfterAReload) {
  LoadKnife();
  OpenChoice();
  Choose(StainsKnife::kRag);
  ReleaseAt(0.9f);
  ASSERT_TRUE(HasTrace("task StainsKnife won"));
  // The prefs are kept, so this load finds the saved win: the task and its dirt are hidden, while
  // the blade, which lies under a separate root, stays visible.
  Load({kKnife});
  Frames(2);
  EXPECT_EQ(game->CurLevelGameCount(), 0);
  EXPECT_FALSE(Find("/LevelBase/Level/StainsKnife")->ActiveSelf());
  EXPECT_FALSE(Find("/LevelBase/Level/StainsKnife/Model")->ActiveSelf());
  EXPECT_TRUE(Find("/StainsKnifeModel/Knife/Blade")->ActiveInHierarchy());
}

// ------------------------------------------------------------------ scene checks

std::vector<std::string> OwnFaults(const std::vector<std::string>& faults) {
  // The leading slash matches node paths, and those under StainsKnifeModel pass too, so faults of
  // both prefabs are kept.
  std::vector<std::string> out;
  for (const std::string& f : faults)
    if (f.find("/StainsKnife") != std::string::npos) out.push_back(f);
  return out;
}

TEST_F(StainsKnifeTest, PrefabsPassTheirSceneChecks) {
  LoadKnife();
  EXPECT_EQ(OwnFaults(Faults()), std::vector<std::string>{});
}

struct BrokenCase {
  const char* name;
  // Overrides keyed by node path below the task's prefab, where "." is its root node.
  hf::Json set;
  const char* fault;
};

class StainsKnifeBrokenTest : public StainsKnifeTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(StainsKnifeBrokenTest, ReportsWhatTheSceneGotWrong) {
  hf::Json scene = SceneJson({kKnife});
  // The scene holds one placement, so the first child of Level is the knife task.
  for (hf::Json& base : scene["nodes"][0]["children"])
    if (base["name"] == "Level") base["children"][0]["set"] = GetParam().set;
  LoadJson(scene);
  std::vector<std::string> faults = OwnFaults(Faults());
  // One mistake may set off several checks, so the expected text has to be in at least one fault,
  // not in the only one.
  bool found = false;
  for (const std::string& f : faults) found = found || f.find(GetParam().fault) != std::string::npos;
  EXPECT_TRUE(found) << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StainsKnifeBrokenTest,
    ::testing::Values(
        BrokenCase{"ThirdButton",
                   {{"KnifeUi/SwitchTools",
                     {{"children", {{{"name", "Soap"}, {"layer", 5},
                                     {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}},
                                                     {{"type", "Button"}}}}}}}}}},
                   "exactly two buttons"},
        BrokenCase{"AlreadyClean",
                   {{"Model/Dirt", {{"components", {{"PaintSurface", {{"mask", "gen:solid:#000000"}}}}}}}},
                   "nothing to paint"},
        BrokenCase{"ColliderOnAtLoad", {{"Model/Dirt", {{"components", {{"MeshCollider", {{"enabled", true}}}}}}}},
                   "collider must start off"},
        BrokenCase{"DefaultType",
                   {{".", {{"components", {{"StainsKnife", {{"levelInfo", {{"levelType", "Default"}}}}}}}}}},
                   "levelType must be Choose"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ autoplay

struct ScreenCase {
  int width, height;
};

class StainsKnifeAutoplayTest : public StainsKnifeTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(StainsKnifeAutoplayTest, ReadsTheButtonsPicksTheRagAndCleansTheKnife) {
  // Set before loading, so the scene starts out at the tested size.
  engine.SetScreenSize(GetParam().width, GetParam().height);
  LoadKnife();
  ASSERT_TRUE(Autoplay(knife, "task StainsKnife won", 40)) << ::testing::PrintToString(TraceOf("task"));
  EXPECT_EQ(knife->NowSwitchTool(), StainsKnife::kRag);
}

INSTANTIATE_TEST_SUITE_P(Screens, StainsKnifeAutoplayTest,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1080, 2400}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, hence "1080x1920".
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
