// The barbell through the real pointer path, in the small level with the real
// Barbell and BarbellModel prefabs: plates dropped on the swing, the catch zone
// and the loss, the empty list and the tap during a wobble, the done looks,
// the scene checks and the autoplay.

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/barbell/Barbell.h"
#include "game/minigames/barbell/DumbbellPlate.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

const Placement kBarbell{"Barbell", "BarbellModel", {1.2f, 0, 0}, {0, 90, 0}};

// The usual course of a test is LoadBarbell, Start, then one DropAt for each plate. The steps
// build on each other: the helpers use the barbell found by LoadBarbell, and DropAt needs a plate
// that is swinging.
class BarbellTest : public MiniGameTest {
 protected:
  // Loads the level with the barbell as it is, or with changes from `set`, which maps a node path
  // inside the prefab (\".\" is its root) to the values to replace.
  void LoadBarbell(const hf::Json& set = nullptr) {
    if (set.is_null()) {
      Load({kBarbell});
    } else {
      hf::Json scene = SceneJson({kBarbell});
      // Taken by reference, so the change lands in the scene itself. The barbell is the first
      // child of the Level node because it is the only placement.
      for (hf::Json& base : scene["nodes"][0]["children"])
        if (base["name"] == "Level") base["children"][0]["set"] = set;
      LoadJson(scene);
    }
    barbell = Task<Barbell>("Barbell");
    ASSERT_TRUE(barbell);
  }
  void Start() {
    Tap(barbell->GetNode());
    // Gives the start time to finish before the state is read. Being over already is accepted too.
    Seconds(0.6);
    ASSERT_TRUE(barbell->IsPlay() || barbell->IsOver());
  }
  /// The current plate's place along the bar.
  float Along() {
    // Measured in the bar's own space, so the value can be compared with a plate's point wherever
    // the barbell stands in the level.
    return barbell->barbell->InverseTransformPoint(barbell->CurrentPlate()->GetNode()->Position()).x;
  }
  /// Waits until the swinging plate is within `reach` of `x` along the bar, then taps.
  void DropAt(float x, float reach = 0.02f) {
    // Gives up waiting after 400 frames and taps anyway, so a swing that never gets there fails in
    // the test's own checks instead of hanging.
    for (int i = 0; i < 400 && std::abs(Along() - x) > reach; ++i) engine.Step();
    Tap(hf::Vector2{540, 960});
  }
  Barbell* barbell = nullptr;
};

TEST_F(BarbellTest, PlatesDroppedOverTheirPlacesLandWobbleAndWinTheTask) {
  LoadBarbell();
  // Read before the start, because the swing moves this node.
  float swingStart = barbell->gamePoint->LocalPosition().x;
  Start();
  // Kept in a variable, since CurrentPlate moves on to the next plate once this one has landed.
  DumbbellPlate* first = barbell->CurrentPlate();
  DropAt(first->point.x);
  // Stops on the first frame with a new index, while the next plate has hardly left its start; a
  // later look would find it elsewhere on the swing.
  for (int i = 0; i < 120 && barbell->NowIndex() == 0; ++i) engine.Step();
  EXPECT_NEAR(barbell->gamePoint->LocalPosition().x, swingStart, 0.05f) << "the next plate swings from the start";
  EXPECT_TRUE(first->IsEnd());
  EXPECT_EQ(first->GetNode()->Parent(), barbell->barbell.Get());
  // The plate is now a child of the bar, so its local position and its point are in the same
  // space.
  EXPECT_NEAR((first->GetNode()->LocalPosition() - first->point).Magnitude(), 0, 1e-3f);
  ASSERT_EQ(barbell->NowIndex(), 1);
  DropAt(barbell->CurrentPlate()->point.x);
  Seconds(1.5);
  EXPECT_TRUE(HasTrace("task Barbell won"));
  EXPECT_TRUE(barbell->tidyModels->ActiveSelf());
  EXPECT_FALSE(barbell->messyModels->ActiveSelf());
  EXPECT_TRUE(hf::Prefs::HasKey("MiniLevelBarbell_0"));
}

TEST_F(BarbellTest, PlateDroppedOverTheMiddleHitsTheBarAndLoses) {
  LoadBarbell();
  Start();
  // 0 is the middle of the bar, away from the places where plates belong.
  DropAt(0);
  Seconds(1.5);
  EXPECT_TRUE(HasTrace("task Barbell lost"));
  // A lost task must not leave a save entry behind.
  EXPECT_FALSE(hf::Prefs::HasKey("MiniLevelBarbell_0"));
}

// A tap while the landed plate wobbles into place used to let it fall again,
// through the bar (its collider is off by then), while it still counted.
TEST_F(BarbellTest, TapDuringALandedPlatesWobbleLeavesItOnTheBar) {
  LoadBarbell();
  Start();
  DumbbellPlate* first = barbell->CurrentPlate();
  DropAt(first->point.x);
  // Leaves the loop on the very frame the plate lands, so that the tap below falls into the
  // wobble.
  for (int i = 0; i < 120 && !first->IsEnd(); ++i) engine.Step();
  ASSERT_TRUE(first->IsEnd());
  Tap(hf::Vector2{540, 960});  // mid-wobble
  Seconds(1);
  // Still kinematic means the tap did not hand the plate back to gravity.
  EXPECT_TRUE(first->rigid->isKinematic);
  EXPECT_NEAR((first->GetNode()->LocalPosition() - first->point).Magnitude(), 0, 1e-3f);
  EXPECT_FALSE(HasTrace("task Barbell lost"));
}

// An empty list wins at once; the next tap used to read plate 0 of the empty list.
TEST_F(BarbellTest, EmptyPlateListWinsAtOnceAndALaterTapDoesNothing) {
  LoadBarbell({{".", {{"components", {{"Barbell", {{"dumbbellPlateList", hf::Json::array()}}}}}}}});
  Tap(barbell->GetNode());
  // Checked right after the tap, with no time for a drop: with no plates to place, starting is
  // already winning.
  EXPECT_TRUE(HasTrace("task Barbell won"));
  Seconds(1);
  EXPECT_FALSE(barbell->IsPlay());
  Tap(hf::Vector2{540, 960});
  Seconds(1);
  // With an empty list there is no current plate, and the answer is null rather than a read past
  // the end.
  EXPECT_EQ(barbell->CurrentPlate(), nullptr);
}

struct DoneCase {
  const char* name;
  int levelType;
  bool tidy;
};

class BarbellDoneTest : public BarbellTest, public ::testing::WithParamInterface<DoneCase> {};

// The save entry has to exist before the level is loaded, because the task picks its look while
// loading. In both cases the finished task hides its own node; only level type 1 also shows the
// tidy models.
TEST_P(BarbellDoneTest, ReloadedDoneTaskShowsTheLookOfItsLevelType) {
  hf::Prefs::SetString("MiniLevelBarbell_0",
                       R"({"levelType":)" + std::to_string(GetParam().levelType) + R"(,"isDone":true,"chooseIndex":0})");
  LoadBarbell();
  Frames(2);
  EXPECT_FALSE(barbell->GetNode()->ActiveSelf());
  EXPECT_EQ(barbell->tidyModels->ActiveSelf(), GetParam().tidy);
}

INSTANTIATE_TEST_SUITE_P(Types, BarbellDoneTest,
                         ::testing::Values(DoneCase{"Choose", 1, true}, DoneCase{"Default", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarbellTest, SkippedTaskShowsTheTidyBarAndStopsTheSwing) {
  LoadBarbell();
  Start();
  BaseAction::SkipGame("Barbell");
  EXPECT_TRUE(barbell->tidyModels->ActiveSelf());
  EXPECT_FALSE(barbell->GetNode()->ActiveSelf());
  // The swing must be stopped explicitly checked here, since hiding the task's node alone would
  // not prove that its tween has ended.
  EXPECT_FALSE(hf::Tweens::IsTweening(barbell->gamePoint.Get()));
}

// ------------------------------------------------------------------ scene checks

std::vector<std::string> OwnFaults(const std::vector<std::string>& faults) {
  // Keeps the faults that name the barbell's node, so that complaints about other parts of the
  // small level don't count.
  std::vector<std::string> out;
  for (const std::string& f : faults)
    if (f.find("/Barbell") != std::string::npos) out.push_back(f);
  return out;
}

TEST_F(BarbellTest, PrefabsPassTheirSceneChecks) {
  LoadBarbell();
  EXPECT_EQ(OwnFaults(Faults()), std::vector<std::string>{});
}

// One change to the prefab and a piece of the message it must cause.
struct BrokenCase {
  const char* name;
  hf::Json set;
  const char* fault;
};

class BarbellBrokenTest : public BarbellTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BarbellBrokenTest, ReportsWhatTheSceneGotWrong) {
  LoadBarbell(GetParam().set);
  std::vector<std::string> faults = OwnFaults(Faults());
  // Exactly one fault: the broken value has to be reported once and must not set off further
  // complaints.
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find(GetParam().fault), std::string::npos) << faults[0];
}

// Each case breaks a single rule and leaves the rest of the prefab as it is. PlateFalling, for
// example, only turns isKinematic off on the first plate, and SecondPlateShown only activates the
// second.
INSTANTIATE_TEST_SUITE_P(
    Faults, BarbellBrokenTest,
    ::testing::Values(
        BrokenCase{"NoPlates",
                   {{".", {{"components", {{"Barbell", {{"dumbbellPlateList", hf::Json::array()}}}}}}}},
                   "dumbbellPlateList (the plates to load) holds 0"},
        BrokenCase{"DefaultLevelType",
                   {{".", {{"components", {{"Barbell", {{"levelInfo", {{"levelType", 0}}}}}}}}}},
                   "levelType must be Choose"},
        BrokenCase{"SecondPlateShown", {{"Plates/Plate2", {{"active", true}}}}, "plates after the first"},
        BrokenCase{"PlateFalling",
                   {{"Plates/Plate1", {{"components", {{"Rigidbody", {{"isKinematic", false}}}}}}}},
                   "must be kinematic at load"},
        BrokenCase{"CameraOn", {{"PlayCamera", {{"active", true}}}}, "playCamera must start inactive"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ autoplay

struct ScreenCase {
  const char* name;
  int width, height;
};

class BarbellAutoplayTest : public BarbellTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(BarbellAutoplayTest, DropsEachPlateOnTheSwing) {
  // Set before loading, so the level starts out with the size under test.
  engine.SetScreenSize(GetParam().width, GetParam().height);
  LoadBarbell();
  ASSERT_TRUE(Autoplay(barbell, "task Barbell won", 30)) << ::testing::PrintToString(TraceOf("task"));
}

// Both screens are 1080 wide but differ in height, 9:16 against 9:20, so the autoplay can't depend
// on one fixed shape.
INSTANTIATE_TEST_SUITE_P(Screens, BarbellAutoplayTest,
                         ::testing::Values(ScreenCase{"Phone", 1080, 1920}, ScreenCase{"Tall", 1080, 2400}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
