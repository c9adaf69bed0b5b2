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

class BarbellTest : public FamilyTest<Barbell> {
 protected:
  BarbellTest() : FamilyTest(kBarbell, "/Barbell") {}
  void Start() {
    Tap(task->GetNode());
    Seconds(0.6);
    ASSERT_TRUE(task->IsPlay() || task->IsOver());
  }
  /// The current plate's place along the bar.
  float Along() {
    return task->barbell->InverseTransformPoint(task->CurrentPlate()->GetNode()->Position()).x;
  }
  /// Waits until the swinging plate is within `reach` of `x` along the bar, then taps.
  void DropAt(float x, float reach = 0.02f) {
    for (int i = 0; i < 400 && std::abs(Along() - x) > reach; ++i) engine.Step();
    Tap(hf::Vector2{540, 960});
  }
};

TEST_F(BarbellTest, PlatesDroppedOverTheirPlacesLandWobbleAndWinTheTask) {
  LoadTask();
  float swingStart = task->gamePoint->LocalPosition().x;
  Start();
  DumbbellPlate* first = task->CurrentPlate();
  DropAt(first->point.x);
  for (int i = 0; i < 120 && task->NowIndex() == 0; ++i) engine.Step();
  EXPECT_NEAR(task->gamePoint->LocalPosition().x, swingStart, 0.05f) << "the next plate swings from the start";
  EXPECT_TRUE(first->IsEnd());
  EXPECT_EQ(first->GetNode()->Parent(), task->barbell.Get());
  EXPECT_NEAR((first->GetNode()->LocalPosition() - first->point).Magnitude(), 0, 1e-3f);
  ASSERT_EQ(task->NowIndex(), 1);
  DropAt(task->CurrentPlate()->point.x);
  Seconds(1.5);
  EXPECT_TRUE(HasTrace("task Barbell won"));
  EXPECT_TRUE(task->tidyModels->ActiveSelf());
  EXPECT_FALSE(task->messyModels->ActiveSelf());
  EXPECT_TRUE(hf::Prefs::HasKey("MiniLevelBarbell_0"));
}

TEST_F(BarbellTest, PlateDroppedOverTheMiddleHitsTheBarAndLoses) {
  LoadTask();
  Start();
  DropAt(0);
  Seconds(1.5);
  EXPECT_TRUE(HasTrace("task Barbell lost"));
  EXPECT_FALSE(hf::Prefs::HasKey("MiniLevelBarbell_0"));
}

// A tap while the landed plate wobbles into place used to let it fall again,
// through the bar (its collider is off by then), while it still counted.
TEST_F(BarbellTest, TapDuringALandedPlatesWobbleLeavesItOnTheBar) {
  LoadTask();
  Start();
  DumbbellPlate* first = task->CurrentPlate();
  DropAt(first->point.x);
  for (int i = 0; i < 120 && !first->IsEnd(); ++i) engine.Step();
  ASSERT_TRUE(first->IsEnd());
  Tap(hf::Vector2{540, 960});  // mid-wobble
  Seconds(1);
  EXPECT_TRUE(first->rigid->isKinematic);
  EXPECT_NEAR((first->GetNode()->LocalPosition() - first->point).Magnitude(), 0, 1e-3f);
  EXPECT_FALSE(HasTrace("task Barbell lost"));
}

// An empty list wins at once; the next tap used to read plate 0 of the empty list.
TEST_F(BarbellTest, EmptyPlateListWinsAtOnceAndALaterTapDoesNothing) {
  LoadTaskWith({{".", {{"components", {{"Barbell", {{"dumbbellPlateList", hf::Json::array()}}}}}}}});
  Tap(task->GetNode());
  EXPECT_TRUE(HasTrace("task Barbell won"));
  Seconds(1);
  EXPECT_FALSE(task->IsPlay());
  Tap(hf::Vector2{540, 960});
  Seconds(1);
  EXPECT_EQ(task->CurrentPlate(), nullptr);
}

using BarbellDoneTest = Rows<BarbellTest, DoneLook>;

TEST_P(BarbellDoneTest, ReloadedDoneTaskShowsTheLookOfItsLevelType) {
  ReloadDone(GetParam().levelType);
  EXPECT_EQ(task->tidyModels->ActiveSelf(), GetParam().shown) << "the tidy bar";
}

INSTANTIATE_TEST_SUITE_P(Types, BarbellDoneTest,
                         ::testing::Values(DoneLook{"Choose", 1, true}, DoneLook{"Default", 0, false}), CaseName());

TEST_F(BarbellTest, SkippedTaskShowsTheTidyBarAndStopsTheSwing) {
  LoadTask();
  Start();
  BaseAction::SkipGame("Barbell");
  EXPECT_TRUE(task->tidyModels->ActiveSelf());
  EXPECT_FALSE(task->GetNode()->ActiveSelf());
  EXPECT_FALSE(hf::Tweens::IsTweening(task->gamePoint.Get()));
}

// ------------------------------------------------------------------ scene checks

TEST_F(BarbellTest, PrefabsPassTheirSceneChecks) {
  LoadTask();
  EXPECT_EQ(OwnFaults(), std::vector<std::string>{});
}

using BarbellBrokenTest = Rows<BarbellTest, BrokenScene>;

TEST_P(BarbellBrokenTest, ReportsWhatTheSceneGotWrong) { ExpectReported(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Faults, BarbellBrokenTest,
    ::testing::Values(
        BrokenScene{"NoPlates",
                   {{".", {{"components", {{"Barbell", {{"dumbbellPlateList", hf::Json::array()}}}}}}}},
                   "dumbbellPlateList (the plates to load) holds 0"},
        BrokenScene{"DefaultLevelType",
                   {{".", {{"components", {{"Barbell", {{"levelInfo", {{"levelType", 0}}}}}}}}}},
                   "levelType must be Choose"},
        BrokenScene{"SecondPlateShown", {{"Plates/Plate2", {{"active", true}}}}, "plates after the first"},
        BrokenScene{"PlateFalling",
                   {{"Plates/Plate1", {{"components", {{"Rigidbody", {{"isKinematic", false}}}}}}}},
                   "must be kinematic at load"},
        BrokenScene{"CameraOn", {{"PlayCamera", {{"active", true}}}}, "playCamera must start inactive"}),
    CaseName());

// ------------------------------------------------------------------ autoplay

using BarbellAutoplayTest = AtScreenSize<BarbellTest>;

TEST_P(BarbellAutoplayTest, DropsEachPlateOnTheSwing) {
  LoadTask();
  ASSERT_TRUE(AutoplayWins(task, 30));
}

INSTANTIATE_TEST_SUITE_P(Screens, BarbellAutoplayTest, PhoneScreens(), ScreenName());

}  // namespace
