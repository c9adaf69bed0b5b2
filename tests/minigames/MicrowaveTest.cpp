// The microwave through the real pointer path, in the small level with the real
// Microwave and MicrowaveModel prefabs: the gauge's zones, the countdown and the
// reveal, the oven seen at work through its glass door, what a win stores and a
// loss does not, the lens, the scene checks and the autoplay.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/localization/LocalizedText.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/microwave/Microwave.h"
#include "game/minigames/microwave/MicrowavePlayer.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

const Placement kMicrowave{"Microwave", "MicrowaveModel", {3.4f, 0, 0}, {0, 90, 0}};

class MicrowaveTest : public FamilyTest<Microwave> {
 protected:
  MicrowaveTest() : FamilyTest(kMicrowave, "/Microwave") {}
  /// Taps the task and waits until the stop button can be pressed.
  void StartGauge() {
    Tap(task->GetNode());
    for (int i = 0; i < 600 && !(task->IsPlay() && task->checkStorageBtn->onClick.Count() > 0); ++i)
      engine.Step();
    ASSERT_TRUE(task->IsPlay());
    ASSERT_TRUE(task->checkStorageBtn->GetNode()->ActiveInHierarchy());
  }
  /// Holds the arrow at `x` and presses stop: the press reads exactly that position.
  void StopAt(float x) {
    hf::Tweens::Kill(task->storageArrow.Get());
    task->storageArrow->SetAnchoredPosition({x, 0});
    Click(task->checkStorageBtn.Get());
  }
  hf::Node* PlayNode() { return task->GetNode()->Find("Play"); }
  std::shared_ptr<hf::Material> BurgerLook() { return task->hamburgerMesh->GetMaterial(); }
};

// ------------------------------------------------------------------ the gauge

struct ZoneCase : Case {
  float x;
  MicrowaveStatus status;
  bool won;
  /// What the lose panel says, for a loss.
  const char* reason = "";
};

using MicrowaveZoneTest = Rows<MicrowaveTest, ZoneCase>;

TEST_P(MicrowaveZoneTest, ArrowPositionDecidesResultLookAndWhetherTaskIsSaved) {
  const ZoneCase& c = GetParam();
  LoadTask();
  StartGauge();
  StopAt(c.x);
  EXPECT_EQ(task->GetMicrowaveStatus(), c.status);
  Seconds(8);  // 6 s of heating, then the door opens over 0.5 s after 0.5 s
  EXPECT_EQ(BurgerLook(), task->hamburgerMaterials[static_cast<size_t>(c.status)]);
  EXPECT_EQ(TraceOf("task"),
            (std::vector<std::string>{"task Microwave start", c.won ? "task Microwave won" : "task Microwave lost"}));
  EXPECT_EQ(hf::Prefs::HasKey("MiniLevelMicrowave_0"), c.won);
  // The gauge UI goes away only on a win; the failure panel sits over it otherwise.
  EXPECT_EQ(task->microwaveUi->ActiveSelf(), !c.won);
  hf::Node* reason = menu->GetNode()->Find("GameOver/Title/Reason");
  ASSERT_TRUE(reason);
  EXPECT_EQ(reason->ActiveSelf(), !c.won);
  if (!c.won) {
    EXPECT_EQ(reason->Find("Label")->GetComponent<hf::LocalizedText>()->Term(), c.reason);
  }
}

INSTANTIATE_TEST_SUITE_P(Bounds, MicrowaveZoneTest,
                         ::testing::Values(ZoneCase{"AtLowBound", 410, MicrowaveStatus::Few, false, "Lose/Undercooked"},
                                           ZoneCase{"JustAboveLow", 410.5f, MicrowaveStatus::Just, true},
                                           ZoneCase{"AtHighBound", 595, MicrowaveStatus::Just, true},
                                           ZoneCase{"JustAboveHigh", 595.5f, MicrowaveStatus::Many, false, "Lose/Burnt"},
                                           ZoneCase{"AtTheStart", 0, MicrowaveStatus::Few, false, "Lose/Undercooked"},
                                           ZoneCase{"LeftOfTheBar", -1, MicrowaveStatus::Many, false, "Lose/Burnt"},
                                           ZoneCase{"AtTheEnd", 945, MicrowaveStatus::Many, false, "Lose/Burnt"}),
                         CaseName());

TEST_F(MicrowaveTest, StopButtonShowsWhenArrowStartsAndOnlyFirstPressCounts) {
  LoadTask();
  const float start = task->storageArrow->AnchoredPosition().x;
  Tap(task->GetNode());
  // Nothing to press while the burger goes in.
  Seconds(2.5);
  EXPECT_FALSE(task->checkStorageBtn->GetNode()->ActiveSelf());
  StartGauge();
  // The button appears as the sweep begins: the arrow has hardly left its start.
  EXPECT_NEAR(task->storageArrow->AnchoredPosition().x, start, 10);

  StopAt(500);
  ASSERT_EQ(task->GetMicrowaveStatus(), MicrowaveStatus::Just);
  Frames(30);
  const float left = task->Countdown();
  // A second press, now over the red zone, changes neither the result nor the heating.
  task->storageArrow->SetAnchoredPosition({800, 0});
  Click(task->checkStorageBtn.Get());
  EXPECT_EQ(task->GetMicrowaveStatus(), MicrowaveStatus::Just);
  EXPECT_LT(task->Countdown(), left);
  EXPECT_TRUE(task->IsCountdown());
}

// ------------------------------------------------------------------ heating and the reveal

TEST_F(MicrowaveTest, CountdownLabelRunsFromFiveToZeroThenDoorOpensAndTaskEnds) {
  LoadTask();
  StartGauge();
  StopAt(500);
  ASSERT_TRUE(task->IsCountdown());
  EXPECT_TRUE(PlayNode()->ActiveSelf());
  std::vector<std::string> labels;
  int frames = 0;
  while (task->IsCountdown() && frames < 1000) {
    engine.Step();
    ++frames;
    labels.push_back(task->CountdownText()->GetText());
  }
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), "00:05");
  EXPECT_EQ(labels.back(), "00:00");
  // 6 s at 60 frames a second, counting the click's own frame; the reveal starts on
  // the first frame past zero.
  EXPECT_NEAR(frames + 1, 360, 1);
  EXPECT_FALSE(PlayNode()->ActiveSelf());
  EXPECT_FALSE(HasTrace("task Microwave won"));
  Seconds(0.9);
  EXPECT_FALSE(HasTrace("task Microwave won"));  // the door is still opening
  Seconds(0.2);
  EXPECT_TRUE(HasTrace("task Microwave won"));
}

TEST_F(MicrowaveTest, LongFrameShowsZeroAndStartsRevealInThatFrame) {
  LoadTask();
  StartGauge();
  StopAt(500);
  frameTime = 0.25;
  Frames(23);
  ASSERT_TRUE(task->IsCountdown());
  ASSERT_GT(task->Countdown(), 0);
  ASSERT_LT(task->Countdown(), 0.25f);
  // The next frame is longer than what is left.
  Frames(1);
  EXPECT_FALSE(task->IsCountdown());
  EXPECT_EQ(task->CountdownText()->GetText(), "00:00");
  EXPECT_FALSE(PlayNode()->ActiveSelf());
}

TEST_F(MicrowaveTest, BurgerStaysInOvenAndTurnsWhileHeating) {
  LoadTask();
  hf::Node* burger = game->PlayerHand()->hamburger.Get();
  StartGauge();
  ASSERT_EQ(task->HamburgerParent(), burger);
  EXPECT_EQ(burger->Parent(), nullptr);  // off the hand, a root of the scene
  // It lies on the turntable, inside the oven.
  hf::Node* plate = Find("/MicrowaveModel/Oven/Plate");
  EXPECT_LT(hf::Vector3::Distance(burger->Position(), plate->Position()), 0.05f);
  StopAt(500);
  hf::Quaternion before = burger->Rotation();
  Seconds(0.5);
  EXPECT_GT(hf::Quaternion::Angle(before, burger->Rotation()), 10);
  Seconds(7);
  // Stopped where it was once the oven is done.
  before = burger->Rotation();
  Seconds(0.5);
  EXPECT_LT(hf::Quaternion::Angle(before, burger->Rotation()), 0.01f);
}

// What lies on the straight line from a to b: the names of the meshes it crosses
// under `root`, each with whether its material is see-through.
struct Crossing {
  std::string name;
  bool transparent;
};

bool SegmentHitsTriangle(hf::Vector3 a, hf::Vector3 b, hf::Vector3 p0, hf::Vector3 p1, hf::Vector3 p2) {
  hf::Vector3 dir = b - a;
  hf::Vector3 e1 = p1 - p0, e2 = p2 - p0;
  hf::Vector3 h = hf::Vector3::Cross(dir, e2);
  float det = hf::Vector3::Dot(e1, h);
  if (std::fabs(det) < 1e-12f) return false;
  hf::Vector3 s = a - p0;
  float u = hf::Vector3::Dot(s, h) / det;
  if (u < 0 || u > 1) return false;
  hf::Vector3 q = hf::Vector3::Cross(s, e1);
  float v = hf::Vector3::Dot(dir, q) / det;
  if (v < 0 || u + v > 1) return false;
  float t = hf::Vector3::Dot(e2, q) / det;
  return t > 0 && t < 1;
}

std::vector<Crossing> Crossings(hf::Node* root, hf::Vector3 a, hf::Vector3 b, const std::vector<hf::Node*>& skip) {
  std::vector<Crossing> out;
  for (hf::MeshRenderer* r : root->GetComponentsInChildren<hf::MeshRenderer>()) {
    hf::Node* n = r->GetNode();
    if (std::find(skip.begin(), skip.end(), n) != skip.end() || !r->GetMesh()) continue;
    const hf::Mesh& m = *r->GetMesh();
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      if (SegmentHitsTriangle(a, b, n->TransformPoint(m.positions[m.indices[i]]),
                              n->TransformPoint(m.positions[m.indices[i + 1]]),
                              n->TransformPoint(m.positions[m.indices[i + 2]]))) {
        auto material = r->GetMaterial();
        out.push_back({n->Name(), material && hf::LookOf(*material).blended});
        break;
      }
    }
  }
  return out;
}

TEST_F(MicrowaveTest, ClosedDoorLetsThePlayerSeeThePlateThroughGlassOnly) {
  LoadTask();
  hf::Node* oven = Find("/MicrowaveModel");
  hf::Node* plate = Find("/MicrowaveModel/Oven/Plate");
  hf::Vector3 eye = Find("/LevelBase/Level/Microwave/CameraPoint")->Position();
  // The burger's middle once it sits on the plate.
  hf::Vector3 burger = plate->Position() + hf::Vector3{0, 0.04f, 0};
  std::vector<Crossing> seen = Crossings(oven, eye, burger, {plate, Find("/MicrowaveModel/Oven/PlateHub")});
  ASSERT_FALSE(seen.empty()) << "the line should pass the door";
  for (const Crossing& c : seen) EXPECT_TRUE(c.transparent) << c.name << " hides the turntable";
}

// The glass door shows the oven at work: the light inside and the turntable run
// with the countdown, and neither is left running once it ends or is skipped.
struct OvenCase : Case {
  bool skip;
};

using MicrowaveOvenTest = Rows<MicrowaveTest, OvenCase>;

TEST_P(MicrowaveOvenTest, LightAndTurntableRunOnlyWhileHeating) {
  LoadTask();
  hf::Node* light = Find("/MicrowaveModel/Oven/Light");
  hf::Node* plate = Find("/MicrowaveModel/Oven/Plate");
  ASSERT_EQ(task->ovenLight.Get(), light);
  ASSERT_EQ(task->turntable.Get(), plate);
  StartGauge();
  EXPECT_FALSE(light->ActiveSelf()) << "dark until the heating starts";
  StopAt(500);
  EXPECT_TRUE(light->ActiveSelf());
  hf::Quaternion before = plate->Rotation();
  Seconds(0.5);
  EXPECT_GT(hf::Quaternion::Angle(before, plate->Rotation()), 10);
  if (GetParam().skip) {
    BaseAction::SkipGame("Microwave");
    Frames(1);
  } else {
    Seconds(7);
  }
  EXPECT_FALSE(light->ActiveSelf());
  before = plate->Rotation();
  Seconds(0.5);
  EXPECT_LT(hf::Quaternion::Angle(before, plate->Rotation()), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Ends, MicrowaveOvenTest,
                         ::testing::Values(OvenCase{"CountdownOver", false}, OvenCase{"SkippedWhileHeating", true}),
                         CaseName());

// ------------------------------------------------------------------ after the end

TEST_F(MicrowaveTest, LossStoresNothingSoTheTaskIsOpenAgainAfterTheRestart) {
  LoadTask();
  StartGauge();
  StopAt(300);
  Seconds(8);
  ASSERT_TRUE(HasTrace("task Microwave lost"));
  EXPECT_FALSE(hf::Prefs::HasKey("MiniLevelMicrowave_0"));

  // The restart reloads the level from what is stored.
  trace.clear();
  LoadTask();
  Frames(2);
  EXPECT_TRUE(task->GetNode()->ActiveInHierarchy());
  EXPECT_FALSE(task->GetLevelInfo().isDone);
  EXPECT_EQ(game->CurLevelGameCount(), 1);
  EXPECT_FALSE(HasTrace("task Microwave done"));
}

TEST_F(MicrowaveTest, WinIsStoredAndTheLevelCountsItDoneAfterReload) {
  LoadTask();
  StartGauge();
  StopAt(500);
  Seconds(8);
  ASSERT_TRUE(HasTrace("task Microwave won"));
  EXPECT_EQ(hf::Prefs::GetString("MiniLevelMicrowave_0"), R"({"levelType":0,"isDone":true,"chooseIndex":0})");
  EXPECT_EQ(Find("/LevelBase/Level/Microwave/DonePosition")->ChildCount(), 1);  // the done effect

  Reload();
}

TEST_F(MicrowaveTest, DoorClosesWhenTheLevelReturnsToTheRoom) {
  LoadTask();
  StartGauge();
  StopAt(500);
  Seconds(8);
  hf::Node* door = Find("/MicrowaveModel/Door");
  ASSERT_NEAR(door->LocalEulerAngles().y, 125, 0.5f);
  game->NextGame();
  Seconds(2.7);  // OnOverGame comes 2 s after NextGame; the door takes 0.5 s
  EXPECT_FALSE(task->GetNode()->ActiveSelf());
  EXPECT_NEAR(hf::Quaternion::Angle(door->LocalRotation(), hf::Quaternion::Identity()), 0, 0.5f);
}

// ------------------------------------------------------------------ the lens

struct LensCase {
  ScreenSize screen;
  float fieldOfView;
  friend std::ostream& operator<<(std::ostream& os, const LensCase& c) { return os << c.screen; }
};

using MicrowaveLensTest = Rows<MicrowaveTest, LensCase>;

TEST_P(MicrowaveLensTest, FieldOfViewFollowsScreenAspectOnly) {
  engine.SetScreenSize(GetParam().screen.width, GetParam().screen.height);
  LoadTask();
  Tap(task->GetNode());
  auto* lens = game->GameCamera()->GetComponent<hf::VirtualCamera>();
  EXPECT_NEAR(lens->FieldOfView(), GetParam().fieldOfView, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, MicrowaveLensTest,
                         ::testing::Values(LensCase{{1080, 1920}, 60}, LensCase{{1080, 2400}, 71.64f},
                                           LensCase{{1440, 2560}, 60}),
                         [](const auto& info) { return info.param.screen.Name(); });

// ------------------------------------------------------------------ scene checks

TEST_F(MicrowaveTest, PrefabsPassTheirSceneChecks) {
  LoadTask();
  EXPECT_EQ(OwnFaults(), std::vector<std::string>{});
}

using MicrowaveBrokenTest = Rows<MicrowaveTest, BrokenScene>;

TEST_P(MicrowaveBrokenTest, ReportsWhatTheSceneGotWrong) { ExpectReported(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Faults, MicrowaveBrokenTest,
    ::testing::Values(
        BrokenScene{"TwoMaterials",
                   {{".", {{"components", {{"Microwave", {{"hamburgerMaterials", {"gen:lit:#ffffff", "gen:lit:#000000"}}}}}}}}},
                   "needs three"},
        BrokenScene{"ArrowRightOfFew",
                   {{"MicrowaveUi/Storage/Bar/Arrow", {{"components", {{"RectTransform", {{"anchoredPosition", {500, 0}}}}}}}}},
                   "between 0 and 410"},
        BrokenScene{"GaugeShown", {{"MicrowaveUi", {{"active", true}}}}, "must start hidden"},
        BrokenScene{"GaugeOpaque",
                   {{"MicrowaveUi/Storage", {{"components", {{"CanvasGroup", {{"alpha", 1}}}}}}}},
                   "alpha 0"},
        BrokenScene{"PlayShown", {{"Play", {{"active", true}}}}, "\"Play\" must start hidden"},
        BrokenScene{"StopShown", {{"MicrowaveUi/Storage/StopBtn", {{"active", true}}}}, "checkStorageBtn must start hidden"}),
    CaseName());

// ------------------------------------------------------------------ autoplay

TEST(MicrowavePlayerTest, StopsOnlyWhenTheClickWillLandInsideTheWindow) {
  struct Case {
    float now, last;
    bool go;
  } cases[] = {
      {500, 495, true},   // mid-window, slow
      {430, 420, true},   // entering, lands at 450
      {560, 540, false},  // would leave the window by the click
      {420, 415, false},  // too close to the lower bound
      {600, 590, false},  // already past
      {300, 280, false},  // not there yet
  };
  for (const Case& c : cases)
    EXPECT_EQ(MicrowavePlayer::InWindow(c.now, MicrowavePlayer::Predict(c.now, c.last, 2)), c.go)
        << c.now << " from " << c.last;
}

using MicrowaveAutoplayTest = AtScreenSize<MicrowaveTest>;

TEST_P(MicrowaveAutoplayTest, WinsThroughTheStopButton) {
  LoadTask();
  ASSERT_TRUE(AutoplayWins(task, 30));
  EXPECT_EQ(task->GetMicrowaveStatus(), MicrowaveStatus::Just);
}

INSTANTIATE_TEST_SUITE_P(Screens, MicrowaveAutoplayTest,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1080, 2400}, ScreenSize{720, 1280}),
                         ScreenName());

}  // namespace
