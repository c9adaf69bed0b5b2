// The fire through the real pointer path, in the small level with the real
// Fire and FireModel prefabs: the pointer's rise and fall, the progress by game
// time whatever the frame rate, the flames and the crackle growing, the win,
// the done looks, the scene checks and the autoplay.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/fire/Fire.h"
#include "game/minigames/fire/FirePlayer.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

// Runs the fire task by tapping to fan it, or by pinning the pointer inside the winning window,
// and checks how progress, flames and sound follow. Tests load the scene, tap the task and wait
// until play is on before they measure anything. Stored records are used both ways: written before
// loading to bring up a finished room, and read back after a win or a skip.
const Placement kFire{"Fire", "FireModel", {3.4f, 0, 0}, {0, 90, 0}};

class FireTest : public MiniGameTest {
 protected:
  void LoadFire() {
    Load({kFire});
    fire = Task<Fire>("Fire");
    ASSERT_TRUE(fire);
  }
  /// Taps the task and waits for the bar.
  void StartFanning() {
    Tap(fire->GetNode());
    // Polls for up to 240 frames, so the test goes on in the very frame play begins and the
    // pointer has hardly moved.
    for (int i = 0; i < 240 && !fire->IsPlay(); ++i) engine.Step();
    ASSERT_TRUE(fire->IsPlay());
  }
  float PointerY() { return fire->pointer->AnchoredPosition().y; }
  // Overwrites the height and keeps x. The pointer sinks by itself, so this has to be repeated
  // before every step to hold it in place.
  void HoldPointerAt(float y) { fire->pointer->SetAnchoredPosition({fire->pointer->AnchoredPosition().x, y}); }
  // Once play is on, a tap need not hit the task, so one fixed screen point serves.
  hf::Vector2 Somewhere() { return {540, 900}; }

  Fire* fire = nullptr;
};

// ------------------------------------------------------------------ the same length at every frame rate

struct RateCase {
  const char* name;
  double hz;
};

class FireRateTest : public FireTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FireRateTest, PointerHeldInTheWindowWinsAfterTheSameGameTime) {
  LoadFire();
  StartFanning();
  // Changed only after the start-up, so just the measured stretch runs at the rate under test.
  frameTime = 1.0 / GetParam().hz;
  double start = engine.GetTime().time;
  double wonAt = -1;
  // Runs for at most 40 seconds of game time at any rate, more than twice what a win needs. wonAt
  // stays at -1 until the win is seen.
  for (int i = 0; i < 40 * GetParam().hz && wonAt < 0; ++i) {
    HoldPointerAt(700);
    engine.Step();
    if (HasTrace("task Fire won")) wonAt = engine.GetTime().time;
  }
  ASSERT_GT(wonAt, 0);
  // 0.06 a second: 16.7 s, within a frame or two of rounding.
  EXPECT_NEAR(wonAt - start, 1 / Fire::kProgressRate, 2.5 / GetParam().hz);
  EXPECT_EQ(hf::Prefs::GetString("MiniLevelFire_0"), R"({"levelType":0,"isDone":true,"chooseIndex":0})");
}

INSTANTIATE_TEST_SUITE_P(Rates, FireRateTest,
                         ::testing::Values(RateCase{"Hz30", 30}, RateCase{"Hz60", 60}, RateCase{"Hz120", 120}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ the pointer

TEST_F(FireTest, TapsKeepThePointerRisingUpToTheTopAndItSinksToTheBottomWithout) {
  LoadFire();
  StartFanning();
  float start = PointerY();
  EXPECT_NEAR(start, Fire::kBottom, 1e-3f);
  // A tap every 0.1 s: each restarts the 0.2 s of rising, so it never pauses.
  float last = start;
  // A tap takes two frames and four more follow, which makes 0.1 second at 60 frames a second.
  // Forty rounds last 4 seconds and at 150 a second lift the pointer by 600.
  for (int i = 0; i < 40; ++i) {
    Tap(Somewhere());  // two frames
    Frames(4);
    EXPECT_GT(PointerY(), last) << "tap " << i;
    last = PointerY();
  }
  EXPECT_NEAR(last, start + 40 * 0.1f * Fire::kRiseSpeed, 3) << "150 a second";
  // Eight more seconds would add 1200 at the same speed, so the pointer has to be stopped at the
  // top.
  for (int i = 0; i < 80; ++i) {
    Tap(Somewhere());
    Frames(4);
  }
  EXPECT_FLOAT_EQ(PointerY(), Fire::kTop) << "never past the top";
  // Lets the rise of the last tap run out, so the second measured next contains only sinking.
  Seconds(0.2);
  float top = PointerY();
  Seconds(1);
  EXPECT_NEAR(top - PointerY(), Fire::kSinkSpeed, 3) << "120 a second down";
  Seconds(10);
  EXPECT_FLOAT_EQ(PointerY(), Fire::kBottom) << "never past the bottom";
  EXPECT_FLOAT_EQ(fire->CurProgress(), 0) << "drained, never below 0";
}

TEST_F(FireTest, MediumFlameAndCrackleGrowWithTheProgressAndTheBigFireEndsIt) {
  // Added before the scene loads, as the test later reads the volume and the playing state of the
  // fire's sources.
  AddAudio();
  LoadFire();
  StartFanning();
  hf::Node* medium = fire->mediumFireEffect.Get();
  struct Step {
    double seconds;
    float scale;
  };
  // 0.06 a second in the window: 0.25 after ~4.2 s, 0.5 after ~8.3 s, full size from then on.
  const Step steps[] = {{4.2, 0.5f}, {4.2, 1.0f}, {3.0, 1.0f}};
  for (const Step& s : steps) {
    for (int i = 0; i < s.seconds * 60; ++i) {
      HoldPointerAt(700);
      engine.Step();
    }
    SCOPED_TRACE(fire->CurProgress());
    EXPECT_NEAR(medium->LocalScale().x, std::min(2 * fire->CurProgress(), 1.0f), 1e-4f);
    EXPECT_NEAR(medium->LocalScale().x, s.scale, 0.02f);
    // The crackle never starts from silence: volume runs from 0.2 at no progress to 1 at full, for
    // example about 0.4 at 0.252.
    EXPECT_NEAR(fire->smallSource->volume, fire->CurProgress() * 0.8f + 0.2f, 1e-4f);
    EXPECT_NEAR(fire->progressActive->FillAmount(), fire->CurProgress(), 1e-4f);
  }
  // 11.4 of the roughly 16.7 seconds have passed, so 6 more are enough to win.
  for (int i = 0; i < 6 * 60 && !HasTrace("task Fire won"); ++i) {
    HoldPointerAt(700);
    engine.Step();
  }
  ASSERT_TRUE(HasTrace("task Fire won"));
  EXPECT_FALSE(fire->IsPlay());
  // Time for the big fire to reach full scale and for the smaller flames and the bar to be hidden.
  Seconds(0.6);
  EXPECT_TRUE(fire->bigFireEffect->ActiveSelf());
  EXPECT_NEAR(fire->bigFireEffect->LocalScale().x, 1, 1e-4f);
  EXPECT_FALSE(fire->smallFireEffect->ActiveSelf());
  EXPECT_FALSE(fire->mediumFireEffect->ActiveSelf());
  EXPECT_FALSE(fire->fireUi->ActiveSelf());
  EXPECT_TRUE(fire->bigSource->IsPlaying());
  EXPECT_EQ(Find("/LevelBase/Level/Fire/DonePosition")->ChildCount(), 0) << "the fire wins without a done effect";
}

// ------------------------------------------------------------------ done looks

struct DoneCase {
  const char* name;
  int levelType;
  bool bigFire;
};

class FireDoneTest : public FireTest, public ::testing::WithParamInterface<DoneCase> {};

TEST_P(FireDoneTest, ReloadedDoneTaskShowsTheLookOfItsLevelType) {
  // Stored before loading, so the task comes up already done. The level type is spliced into the
  // record text as a number.
  hf::Prefs::SetString("MiniLevelFire_0",
                       R"({"levelType":)" + std::to_string(GetParam().levelType) + R"(,"isDone":true,"chooseIndex":0})");
  LoadFire();
  Frames(2);
  EXPECT_FALSE(fire->GetNode()->ActiveSelf());
  EXPECT_EQ(fire->bigFireEffect->ActiveSelf(), GetParam().bigFire);
  // Exactly one of the two fires is shown, never both.
  EXPECT_EQ(fire->smallFireEffect->ActiveSelf(), !GetParam().bigFire);
  if (GetParam().bigFire) {
    EXPECT_NEAR(fire->bigFireEffect->LocalScale().x, 1, 1e-4f);
  }
}

// Level type 0 brings back the big fire, type 1 the small one.
INSTANTIATE_TEST_SUITE_P(Types, FireDoneTest,
                         ::testing::Values(DoneCase{"Default", 0, true}, DoneCase{"Choose", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FireTest, SkippedTaskShowsTheBigFireAndStopsFanning) {
  LoadFire();
  StartFanning();
  Seconds(1);
  BaseAction::SkipGame("Fire");
  // Checked without stepping a frame after the skip, so the change must happen inside the call
  // itself.
  EXPECT_TRUE(fire->bigFireEffect->ActiveSelf());
  EXPECT_FALSE(fire->GetNode()->ActiveSelf());
  EXPECT_FALSE(fire->IsPlay() && fire->GetNode()->ActiveInHierarchy());
  EXPECT_TRUE(hf::Prefs::HasKey("MiniLevelFire_0"));
}

// ------------------------------------------------------------------ scene checks

std::vector<std::string> OwnFaults(const std::vector<std::string>& faults) {
  // The "/Fire" match also takes in "/FireModel" paths, so both prefabs are covered and faults of
  // the level around them are left out.
  std::vector<std::string> out;
  for (const std::string& f : faults)
    if (f.find("/Fire") != std::string::npos) out.push_back(f);
  return out;
}

TEST_F(FireTest, PrefabsPassTheirSceneChecks) {
  LoadFire();
  EXPECT_EQ(OwnFaults(Faults()), std::vector<std::string>{});
}

// The unnamed namespace keeps this apart from the type of the same name in the drag tests. Here
// set holds the node path as well as the change.
struct BrokenCase {
  const char* name;
  hf::Json set;
  const char* fault;
};

class FireBrokenTest : public FireTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(FireBrokenTest, ReportsWhatTheSceneGotWrong) {
  hf::Json scene = SceneJson({kFire});
  // Replaces the overrides of the placed task, the first child of the "Level" node.
  for (hf::Json& base : scene["nodes"][0]["children"])
    if (base["name"] == "Level") base["children"][0]["set"] = GetParam().set;
  LoadJson(scene);
  std::vector<std::string> faults = OwnFaults(Faults());
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find(GetParam().fault), std::string::npos) << faults[0];
}

// Each row spoils one starting condition: the level type, the pointer's resting height, the hidden
// fan or the invisible bar.
INSTANTIATE_TEST_SUITE_P(
    Faults, FireBrokenTest,
    ::testing::Values(
        BrokenCase{"ChooseLevelType",
                   {{".", {{"components", {{"Fire", {{"levelInfo", {{"levelType", 1}}}}}}}}}},
                   "levelType must be Default"},
        BrokenCase{"PointerHigh",
                   {{"FireUi/Bar/Pointer", {{"components", {{"RectTransform", {{"anchoredPosition", {0, 700}}}}}}}}},
                   "bottom of the bar"},
        BrokenCase{"FanShown", {{"Fan", {{"active", true}}}}, "fan must start hidden"},
        BrokenCase{"BarOpaque", {{"FireUi/Bar", {{"components", {{"CanvasGroup", {{"alpha", 1}}}}}}}}, "alpha 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ autoplay

struct ScreenCase {
  const char* name;
  int width, height;
};

class FireAutoplayTest : public FireTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(FireAutoplayTest, FansAtTheRhythmTheWindowWants) {
  // The size is set first, so loading already happens on the screen under test.
  engine.SetScreenSize(GetParam().width, GetParam().height);
  LoadFire();
  ASSERT_TRUE(Autoplay(fire, "task Fire won", 40)) << ::testing::PrintToString(TraceOf("task"));
  // A skip also ends the task, so its absence shows that the win came from fanning.
  EXPECT_FALSE(HasTrace("task Fire skipped"));
}

INSTANTIATE_TEST_SUITE_P(Screens, FireAutoplayTest,
                         ::testing::Values(ScreenCase{"Phone", 1080, 1920}, ScreenCase{"Tall", 1080, 2400}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
