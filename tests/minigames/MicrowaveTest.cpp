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

class MicrowaveTest : public MiniGameTest {
 protected:
  void LoadMicrowave() {
    Load({kMicrowave});
    microwave = Task<Microwave>("Microwave");
    ASSERT_TRUE(microwave);
  }
  /// Taps the task and waits until the stop button can be pressed.
  void StartGauge() {
    Tap(microwave->GetNode());
    for (int i = 0; i < 600 && !(microwave->IsPlay() && microwave->checkStorageBtn->onClick.Count() > 0); ++i)
      engine.Step();
    ASSERT_TRUE(microwave->IsPlay());
    ASSERT_TRUE(microwave->checkStorageBtn->GetNode()->ActiveInHierarchy());
  }
  /// Holds the arrow at `x` and presses stop: the press reads exactly that position.
  void StopAt(float x) {
    hf::Tweens::Kill(microwave->storageArrow.Get());
    microwave->storageArrow->SetAnchoredPosition({x, 0});
    Click(microwave->checkStorageBtn.Get());
  }
  hf::Node* PlayNode() { return microwave->GetNode()->Find("Play"); }
  std::shared_ptr<hf::Material> BurgerLook() { return microwave->hamburgerMesh->GetMaterial(); }

  Microwave* microwave = nullptr;
};

// ------------------------------------------------------------------ the gauge

struct ZoneCase {
  float x;
  MicrowaveStatus status;
  bool won;
  /// What the lose panel says, for a loss.
  const char* reason = "";
};

class MicrowaveZoneTest : public MicrowaveTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(MicrowaveZoneTest, ArrowPositionDecidesResultLookAndWhetherTaskIsSaved) {
  const ZoneCase& c = GetParam();
  LoadMicrowave();
  StartGauge();
  StopAt(c.x);
  EXPECT_EQ(microwave->GetMicrowaveStatus(), c.status);
  Seconds(8);  // 6 s of heating, then the door opens over 0.5 s after 0.5 s
  EXPECT_EQ(BurgerLook(), microwave->hamburgerMaterials[static_cast<size_t>(c.status)]);
  EXPECT_EQ(TraceOf("task"),
            (std::vector<std::string>{"task Microwave start", c.won ? "task Microwave won" : "task Microwave lost"}));
  EXPECT_EQ(hf::Prefs::HasKey("MiniLevelMicrowave_0"), c.won);
  // The gauge UI goes away only on a win; the failure panel sits over it otherwise.
  EXPECT_EQ(microwave->microwaveUi->ActiveSelf(), !c.won);
  hf::Node* reason = menu->GetNode()->Find("GameOver/Title/Reason");
  ASSERT_TRUE(reason);
  EXPECT_EQ(reason->ActiveSelf(), !c.won);
  if (!c.won) {
    EXPECT_EQ(reason->Find("Label")->GetComponent<hf::LocalizedText>()->Term(), c.reason);
  }
}

INSTANTIATE_TEST_SUITE_P(Bounds, MicrowaveZoneTest,
                         ::testing::Values(ZoneCase{410, MicrowaveStatus::Few, false, "Lose/Undercooked"},
                                           ZoneCase{410.5f, MicrowaveStatus::Just, true},
                                           ZoneCase{595, MicrowaveStatus::Just, true},
                                           ZoneCase{595.5f, MicrowaveStatus::Many, false, "Lose/Burnt"},
                                           ZoneCase{0, MicrowaveStatus::Few, false, "Lose/Undercooked"},
                                           ZoneCase{-1, MicrowaveStatus::Many, false, "Lose/Burnt"},
                                           ZoneCase{945, MicrowaveStatus::Many, false, "Lose/Burnt"}));

TEST_F(MicrowaveTest, StopButtonShowsWhenArrowStartsAndOnlyFirstPressCounts) {
  LoadMicrowave();
  const float start = microwave->storageArrow->AnchoredPosition().x;
  Tap(microwave->GetNode());
  // Nothing to press while the burger goes in.
  Seconds(2.5);
  EXPECT_FALSE(microwave->checkStorageBtn->GetNode()->ActiveSelf());
  StartGauge();
  // The button appears as the sweep begins: the arrow has hardly left its start.
  EXPECT_NEAR(microwave->storageArrow->AnchoredPosition().x, start, 10);

  StopAt(500);
  ASSERT_EQ(microwave->GetMicrowaveStatus(), MicrowaveStatus::Just);
  Frames(30);
  const float left = microwave->Countdown();
  // A second press, now over the red zone, changes neither the result nor the heating.
  microwave->storageArrow->SetAnchoredPosition({800, 0});
  Click(microwave->checkStorageBtn.Get());
  EXPECT_EQ(microwave->GetMicrowaveStatus(), MicrowaveStatus::Just);
  EXPECT_LT(microwave->Countdown(), left);
  EXPECT_TRUE(microwave->IsCountdown());
}

// ------------------------------------------------------------------ heating and the reveal

TEST_F(MicrowaveTest, CountdownLabelRunsFromFiveToZeroThenDoorOpensAndTaskEnds) {
  LoadMicrowave();
  StartGauge();
  StopAt(500);
  ASSERT_TRUE(microwave->IsCountdown());
  EXPECT_TRUE(PlayNode()->ActiveSelf());
  std::vector<std::string> labels;
  int frames = 0;
  while (microwave->IsCountdown() && frames < 1000) {
    engine.Step();
    ++frames;
    labels.push_back(microwave->CountdownText()->GetText());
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
  LoadMicrowave();
  StartGauge();
  StopAt(500);
  frameTime = 0.25;
  Frames(23);
  ASSERT_TRUE(microwave->IsCountdown());
  ASSERT_GT(microwave->Countdown(), 0);
  ASSERT_LT(microwave->Countdown(), 0.25f);
  // The next frame is longer than what is left.
  Frames(1);
  EXPECT_FALSE(microwave->IsCountdown());
  EXPECT_EQ(microwave->CountdownText()->GetText(), "00:00");
  EXPECT_FALSE(PlayNode()->ActiveSelf());
}

TEST_F(MicrowaveTest, BurgerStaysInOvenAndTurnsWhileHeating) {
  LoadMicrowave();
  hf::Node* burger = game->PlayerHand()->hamburger.Get();
  StartGauge();
  ASSERT_EQ(microwave->HamburgerParent(), burger);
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
  LoadMicrowave();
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
struct OvenCase {
  const char* name;
  bool skip;
};
void PrintTo(const OvenCase& c, std::ostream* os) { *os << c.name; }

class MicrowaveOvenTest : public MicrowaveTest, public ::testing::WithParamInterface<OvenCase> {};

TEST_P(MicrowaveOvenTest, LightAndTurntableRunOnlyWhileHeating) {
  LoadMicrowave();
  hf::Node* light = Find("/MicrowaveModel/Oven/Light");
  hf::Node* plate = Find("/MicrowaveModel/Oven/Plate");
  ASSERT_EQ(microwave->ovenLight.Get(), light);
  ASSERT_EQ(microwave->turntable.Get(), plate);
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
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ after the end

TEST_F(MicrowaveTest, LossStoresNothingSoTheTaskIsOpenAgainAfterTheRestart) {
  LoadMicrowave();
  StartGauge();
  StopAt(300);
  Seconds(8);
  ASSERT_TRUE(HasTrace("task Microwave lost"));
  EXPECT_FALSE(hf::Prefs::HasKey("MiniLevelMicrowave_0"));

  // The restart reloads the level from what is stored.
  trace.clear();
  Load({kMicrowave});
  microwave = Task<Microwave>("Microwave");
  Frames(2);
  ASSERT_TRUE(microwave);
  EXPECT_TRUE(microwave->GetNode()->ActiveInHierarchy());
  EXPECT_FALSE(microwave->GetLevelInfo().isDone);
  EXPECT_EQ(game->CurLevelGameCount(), 1);
  EXPECT_FALSE(HasTrace("task Microwave done"));
}

TEST_F(MicrowaveTest, WinIsStoredAndTheLevelCountsItDoneAfterReload) {
  LoadMicrowave();
  StartGauge();
  StopAt(500);
  Seconds(8);
  ASSERT_TRUE(HasTrace("task Microwave won"));
  EXPECT_EQ(hf::Prefs::GetString("MiniLevelMicrowave_0"), R"({"levelType":0,"isDone":true,"chooseIndex":0})");
  EXPECT_EQ(Find("/LevelBase/Level/Microwave/DonePosition")->ChildCount(), 1);  // the done effect

  Load({kMicrowave});
  Frames(2);
  EXPECT_EQ(game->CurLevelGameCount(), 0);
  EXPECT_FALSE(Find("/LevelBase/Level/Microwave")->ActiveSelf());
}

TEST_F(MicrowaveTest, DoorClosesWhenTheLevelReturnsToTheRoom) {
  LoadMicrowave();
  StartGauge();
  StopAt(500);
  Seconds(8);
  hf::Node* door = Find("/MicrowaveModel/Door");
  ASSERT_NEAR(door->LocalEulerAngles().y, 125, 0.5f);
  game->NextGame();
  Seconds(2.7);  // OnOverGame comes 2 s after NextGame; the door takes 0.5 s
  EXPECT_FALSE(microwave->GetNode()->ActiveSelf());
  EXPECT_NEAR(hf::Quaternion::Angle(door->LocalRotation(), hf::Quaternion::Identity()), 0, 0.5f);
}

// ------------------------------------------------------------------ the lens

struct LensCase {
  int width, height;
  float fieldOfView;
};

class MicrowaveLensTest : public MicrowaveTest, public ::testing::WithParamInterface<LensCase> {};

TEST_P(MicrowaveLensTest, FieldOfViewFollowsScreenAspectOnly) {
  engine.SetScreenSize(GetParam().width, GetParam().height);
  LoadMicrowave();
  Tap(microwave->GetNode());
  auto* lens = game->GameCamera()->GetComponent<hf::VirtualCamera>();
  EXPECT_NEAR(lens->FieldOfView(), GetParam().fieldOfView, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, MicrowaveLensTest,
                         ::testing::Values(LensCase{1080, 1920, 60}, LensCase{1080, 2400, 71.64f},
                                           LensCase{1440, 2560, 60}));

// ------------------------------------------------------------------ scene checks

std::vector<std::string> OwnFaults(const std::vector<std::string>& faults) {
  std::vector<std::string> out;
  for (const std::string& f : faults)
    if (f.find("/Microwave") != std::string::npos) out.push_back(f);
  return out;
}

TEST_F(MicrowaveTest, PrefabsPassTheirSceneChecks) {
  LoadMicrowave();
  EXPECT_EQ(OwnFaults(Faults()), std::vector<std::string>{});
}

struct BrokenCase {
  const char* name;
  hf::Json set;
  const char* fault;
};

class MicrowaveBrokenTest : public MicrowaveTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(MicrowaveBrokenTest, ReportsWhatTheSceneGotWrong) {
  hf::Json scene = SceneJson({kMicrowave});
  for (hf::Json& base : scene["nodes"][0]["children"])
    if (base["name"] == "Level") base["children"][0]["set"] = GetParam().set;
  LoadJson(scene);
  std::vector<std::string> faults = OwnFaults(Faults());
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find(GetParam().fault), std::string::npos) << faults[0];
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MicrowaveBrokenTest,
    ::testing::Values(
        BrokenCase{"TwoMaterials",
                   {{".", {{"components", {{"Microwave", {{"hamburgerMaterials", {"gen:lit:#ffffff", "gen:lit:#000000"}}}}}}}}},
                   "needs three"},
        BrokenCase{"ArrowRightOfFew",
                   {{"MicrowaveUi/Storage/Bar/Arrow", {{"components", {{"RectTransform", {{"anchoredPosition", {500, 0}}}}}}}}},
                   "between 0 and 410"},
        BrokenCase{"GaugeShown", {{"MicrowaveUi", {{"active", true}}}}, "must start hidden"},
        BrokenCase{"GaugeOpaque",
                   {{"MicrowaveUi/Storage", {{"components", {{"CanvasGroup", {{"alpha", 1}}}}}}}},
                   "alpha 0"},
        BrokenCase{"PlayShown", {{"Play", {{"active", true}}}}, "\"Play\" must start hidden"},
        BrokenCase{"StopShown", {{"MicrowaveUi/Storage/StopBtn", {{"active", true}}}}, "checkStorageBtn must start hidden"}),
    [](const auto& info) { return std::string(info.param.name); });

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

struct ScreenCase {
  int width, height;
};

class MicrowaveAutoplayTest : public MicrowaveTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(MicrowaveAutoplayTest, WinsThroughTheStopButton) {
  engine.SetScreenSize(GetParam().width, GetParam().height);
  LoadMicrowave();
  ASSERT_TRUE(Autoplay(microwave, "task Microwave won", 30)) << ::testing::PrintToString(TraceOf("task"));
  EXPECT_EQ(microwave->GetMicrowaveStatus(), MicrowaveStatus::Just);
}

INSTANTIATE_TEST_SUITE_P(Screens, MicrowaveAutoplayTest,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1080, 2400}, ScreenCase{720, 1280}));

}  // namespace
