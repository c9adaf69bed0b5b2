// Stain scrubbing through the real pointer path, in the small level with the real
// Stains and StainsModel prefabs on the back wall: the release threshold, the
// stained surface's collider, the win with its finishing clip, the pillows' final
// pose after a reload and a skip, the scene checks and autoplay.

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/painting/PillowAnim.h"
#include "game/minigames/painting/Stains.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

const Placement kStains{"Stains", "StainsModel", {3.4f, 0, 0}, {0, 90, 0}};
const hf::Vector2 kOffSofa{5, 5};

class StainsTest : public FamilyTest<Stains> {
 protected:
  StainsTest() : FamilyTest(kStains, "/Stains") {}
  void StartCleaning() {
    ASSERT_NO_FATAL_FAILURE(TapAndWaitForPlay());
    Seconds(0.3);
  }
  // Scrubs along a planned stroke with the pointer held down. Each leg is cut into four moves:
  // from x 0 to x 40 the pointer stops at 10, 20, 30 and 40, so the surface sees a drag and not
  // one jump. The check for an empty stroke comes first because front() and back() need at least
  // one point.
  void Rub() {
    std::vector<hf::Vector2> stroke = autoplay::RubStroke(*task->stainsPaintable, 28);
    ASSERT_FALSE(stroke.empty());
    Down(stroke.front());
    for (size_t i = 1; i < stroke.size(); ++i)
      for (int k = 1; k <= 4; ++k) MoveTo(stroke[i - 1] + (stroke[i] - stroke[i - 1]) * (float(k) / 4));
    Up(stroke.back());
  }
  /// Local positions and scales of the pillows, in list order.
  std::vector<hf::Vector3> Poses() {
    // Two entries for each pillow, position then scale, so entry 0 is the first pillow's position
    // and entry 1 its scale.
    std::vector<hf::Vector3> out;
    for (auto& n : task->doneModelList) {
      out.push_back(n->LocalPosition());
      out.push_back(n->LocalScale());
    }
    return out;
  }
  // The sizes are compared with a fatal assertion first, so the loop cannot index past the shorter
  // list. A failure prints the entry's index; an even one is a position, an odd one a scale.
  static void ExpectNear(const std::vector<hf::Vector3>& a, const std::vector<hf::Vector3>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_LT(hf::Vector3::Distance(a[i], b[i]), 1e-3f) << i;
  }
  hf::Collider* SurfaceCollider() { return task->stainsPaintable->GetComponent<hf::Collider>(); }
};

struct ReleaseCase : Case {
  float bar;
  bool won;
};

using StainsReleaseTest = Rows<StainsTest, ReleaseCase>;

// All the signs of a win must change together on the same release. At 0.8 the win is traced and
// stored, the play is over, the stain model is hidden and the finishing clip is already running;
// at 0.799 none of this has happened.
TEST_P(StainsReleaseTest, ReleaseWinsFromEightyPercentOn) {
  LoadTask();
  StartCleaning();
  task->currentProgress->SetFillAmount(GetParam().bar);
  Tap(kOffSofa);
  EXPECT_EQ(HasTrace("task Stains won"), GetParam().won);
  EXPECT_EQ(task->IsPlay(), !GetParam().won);
  EXPECT_EQ(task->model->ActiveSelf(), !GetParam().won);
  EXPECT_EQ(task->doneModelAnim->IsPlaying(Stains::kDoneClip), GetParam().won);
  EXPECT_EQ(hf::Prefs::HasKey("MiniLevelStains_0"), GetParam().won);
}

INSTANTIATE_TEST_SUITE_P(Bounds, StainsReleaseTest,
                         ::testing::Values(ReleaseCase{"JustBelow", 0.799f, false}, ReleaseCase{"At", 0.8f, true}),
                         CaseName());

// The collider has to stay off through the start as well as at load, and comes on only once the
// task is in play. The test therefore taps by hand and looks in between, where StartCleaning would
// run past that moment.
TEST_F(StainsTest, StainedSurfaceTakesNoRayUntilCleaningStarts) {
  LoadTask();
  // Off at load, so the room tap reaches the task.
  EXPECT_FALSE(SurfaceCollider()->Enabled());
  Tap(task->GetNode());
  EXPECT_TRUE(HasTrace("task Stains start"));
  EXPECT_FALSE(SurfaceCollider()->Enabled());
  // Steps frame by frame until play begins, for 300 frames at most; if it never begins, the checks
  // below fail instead of the test hanging.
  for (int i = 0; i < 300 && !task->IsPlay(); ++i) engine.Step();
  EXPECT_TRUE(SurfaceCollider()->Enabled());
  EXPECT_TRUE(task->stainsPaintable->Enabled());
  Seconds(0.3);
  Rub();
  // Here the bar is filled by real strokes and not set by the test, which shows that the paint on
  // the surface drives it.
  EXPECT_GT(task->currentProgress->FillAmount(), 0);
}

// The pose is reached in two ways, by the clip after a win and directly when a finished level
// loads, and the two must agree or the pillows would jump between visits.
TEST_F(StainsTest, WonPoseOfThePillowsIsTheOneARestoredLevelShows) {
  LoadTask();
  StartCleaning();
  const std::vector<hf::Vector3> messy = Poses();
  task->currentProgress->SetFillAmount(0.9f);
  Tap(kOffSofa);
  ASSERT_TRUE(HasTrace("task Stains won"));
  Seconds(1.5);  // the clip ends
  const std::vector<hf::Vector3> won = Poses();
  // Guards the comparison below: if the clip moved nothing, the reloaded pose would match without
  // proving anything. Entry 0 is the first pillow's position.
  EXPECT_GT(hf::Vector3::Distance(won[0], messy[0]), 0.05f);

  Reload();
  // The stains go with the task: paint is not stored, so a surface left up would show them again.
  EXPECT_FALSE(Find("/LevelBase/Level/Stains/Model")->ActiveSelf());
  ExpectNear(Poses(), won);
}

TEST_F(StainsTest, SkipPutsThePillowsInTheirFinalPoseAndHidesTheStains) {
  LoadTask();
  StartCleaning();
  // The poses are checked with no wait after this call, so a skip must set them at once and not
  // leave them to the clip.
  BaseAction::SkipGame("Stains");
  EXPECT_TRUE(HasTrace("task Stains skipped"));
  EXPECT_FALSE(task->stainsUi->ActiveSelf());
  EXPECT_FALSE(task->model->ActiveSelf());
  for (auto& n : task->doneModelList) {
    auto* pillow = n->GetComponent<PillowAnim>();
    EXPECT_LT(hf::Vector3::Distance(n->LocalPosition(), pillow->targetPos), 1e-4f);
    // The scale is compared exactly, since it is expected to be set and not reached by an
    // animation.
    EXPECT_EQ(n->LocalScale(), (hf::Vector3{1, 1, 1}));
  }
}

// ------------------------------------------------------------------ the hands

struct SpongeCase : Case {
  bool skip;  // ended by a skip, else won
};

using StainsSpongeTest = Rows<StainsTest, SpongeCase>;

// The sponge is a child of the right hand, which other tasks share, so it must appear only for the
// scrubbing and be gone after either ending. Left on, it would show up in the next task that uses
// that hand.
TEST_P(StainsSpongeTest, RightHandScrubsWithASpongeAndGoesOnWithoutIt) {
  LoadTask();
  hf::Node* sponge = game->RightHand()->Find("Sponge");
  ASSERT_NE(sponge, nullptr);
  EXPECT_FALSE(sponge->ActiveSelf()) << "other tasks use the right hand bare";
  StartCleaning();
  EXPECT_TRUE(sponge->ActiveSelf());
  if (GetParam().skip) {
    BaseAction::SkipGame("Stains");
  } else {
    // The lowest bar that still wins.
    task->currentProgress->SetFillAmount(0.8f);
    Tap(kOffSofa);
    ASSERT_TRUE(HasTrace("task Stains won"));
  }
  Seconds(1);  // the hand has left the view
  EXPECT_FALSE(sponge->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Ends, StainsSpongeTest,
                         ::testing::Values(SpongeCase{"Won", false}, SpongeCase{"Skipped", true}), CaseName());

TEST_F(StainsTest, PlayersHandLeavesTheViewWhileTheRightHandScrubs) {
  LoadTask();
  // Read before the task starts, so the distance is measured from the hand's own resting place and
  // not from a fixed number.
  const float rest = game->PlayerHand()->GetNode()->LocalPosition().z;
  StartCleaning();
  Seconds(0.5);
  EXPECT_LT(game->PlayerHand()->GetNode()->LocalPosition().z, rest - 1.5f) << "behind the camera, out of view";
}

// The start position is {1, 2, 3} in each row. Without a target the chosen axis becomes 0 and the
// others are kept, so Y gives {1, 0, 3}; with one the result is {7, 8, 9} whatever the axis.
TEST(PillowAnimTest, FinalPoseZeroesTheChosenAxisUnlessATargetIsSet) {
  struct Case {
    const char* name;
    PositionType type;
    bool target;
    hf::Vector3 want;
  } cases[] = {
      {"X", PositionType::X, false, {0, 2, 3}},
      {"Y", PositionType::Y, false, {1, 0, 3}},
      {"Z", PositionType::Z, false, {1, 2, 0}},
      {"TargetIgnoresAxis", PositionType::Y, true, {7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PillowAnim pillow;
    pillow.positionType = c.type;
    pillow.isTargetPos = c.target;
    // Set in the rows without a target too, which shows that the flag decides and not the mere
    // presence of a value.
    pillow.targetPos = {7, 8, 9};
    EXPECT_EQ(pillow.FinalPosition({1, 2, 3}), c.want);
  }
}

// ------------------------------------------------------------------ scene checks

TEST_F(StainsTest, PrefabsPassTheirSceneChecks) {
  LoadTask();
  EXPECT_EQ(OwnFaults(), std::vector<std::string>{});
}

using StainsBrokenTest = Rows<StainsTest, BrokenScene>;

TEST_P(StainsBrokenTest, ReportsWhatTheSceneGotWrong) { ExpectReported(GetParam()); }

// Each row breaks one thing and names a part of the message it must cause. The second, for
// example, points the task's model at its Tool node, so the painted surface no longer lies under
// the model that is hidden at the end.
INSTANTIATE_TEST_SUITE_P(
    Faults, StainsBrokenTest,
    ::testing::Values(
        BrokenScene{"ColliderOnAtLoad", {{"Model/Seat", {{"components", {{"MeshCollider", {{"enabled", true}}}}}}}},
                   "collider must start off"},
        BrokenScene{"SurfaceOutsideTheModel", {{".", {{"components", {{"Stains", {{"model", "Tool"}}}}}}}},
                   "must lie under the stain model"},
        BrokenScene{"NothingToPaint",
                   {{"Model/Seat", {{"components", {{"PaintSurface", {{"mask", "gen:solid:#000000"}}}}}}}},
                   "nothing to paint"},
        BrokenScene{"PanelOpaque",
                   {{"StainsUi/ProgressPanel", {{"components", {{"CanvasGroup", {{"alpha", 1}}}}}}}}, "alpha 0"}),
    CaseName());

TEST_F(StainsTest, ReportsAPillowWhoseResetDisagreesWithTheClip) {
  hf::Json scene = SceneJson({kStains});
  // The pillows belong to the model prefab, so the patch goes on that root. Asking with an empty
  // default lets roots that are not prefabs pass by.
  for (hf::Json& root : scene["nodes"])
    if (root.value("prefab", "") == "StainsModel")
      root["set"] = {{"Sofa/PillowL", {{"components", {{"PillowAnim", {{"targetPos", {0, 0.5, 0}}}}}}}}};
  LoadJson(scene);
  bool found = false;
  // Looks through the faults of the whole scene and matches only the middle of the message,
  // leaving out the pillow's name and the numbers.
  for (const std::string& f : Faults()) found = found || f.find("but \"Take 001\" ends at") != std::string::npos;
  EXPECT_TRUE(found) << ::testing::PrintToString(Faults());
}

// ------------------------------------------------------------------ autoplay

using StainsAutoplayTest = AtScreenSize<StainsTest>;

// Runs at each of the phone screen sizes, as the strokes are planned in screen points.
TEST_P(StainsAutoplayTest, ScrubsTheStainsOff) {
  LoadTask();
  ASSERT_TRUE(AutoplayWins(task, 40));
}

INSTANTIATE_TEST_SUITE_P(Screens, StainsAutoplayTest, PhoneScreens(), ScreenName());

}  // namespace
