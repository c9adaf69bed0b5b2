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

// Drives one fire task in game time and reads its state straight from the task's own nodes and
// from the trace. A test loads the level, taps to start fanning, then either taps for real or pins
// the pointer at 700 before each step, which takes the rhythm out of the result. Wins are
// recognised by the trace line "task Fire won", so loops can stop on the very frame it appears.
// Loading must come before fanning, since the helpers reach through the loaded task.
const Placement kFire{"Fire", "FireModel", {3.4f, 0, 0}, {0, 90, 0}};

class FireTest : public FamilyTest<Fire> {
 protected:
  FireTest() : FamilyTest(kFire, "/Fire") {}
  /// Taps the task and waits for the bar.
  void StartFanning() { TapAndWaitForPlay(240); }
  float PointerY() { return task->pointer->AnchoredPosition().y; }
  // Writes only y and keeps x. The task moves the pointer itself, up after a tap and down without
  // one, so a hold lasts one step and has to be repeated before each engine.Step().
  void HoldPointerAt(float y) { task->pointer->SetAnchoredPosition({task->pointer->AnchoredPosition().x, y}); }
  hf::Vector2 Somewhere() { return {540, 900}; }
};

// ------------------------------------------------------------------ the same length at every frame rate

struct RateCase : Case {
  double hz;
};

using FireRateTest = Rows<FireTest, RateCase>;

TEST_P(FireRateTest, PointerHeldInTheWindowWinsAfterTheSameGameTime) {
  LoadTask();
  StartFanning();
  // Changed only after fanning has started, so loading and the opening tap run at the fixture's
  // usual rate and just the measured stretch uses the rate under test.
  frameTime = 1.0 / GetParam().hz;
  double start = engine.GetTime().time;
  double wonAt = -1;
  // Gives up after 40 s of game time at any rate, 1200 steps at 30 Hz and 4800 at 120 Hz, well
  // past the 16.7 s expected. On giving up wonAt stays -1, and the assertion after the loop fails.
  for (int i = 0; i < 40 * GetParam().hz && wonAt < 0; ++i) {
    HoldPointerAt(700);
    engine.Step();
    if (HasTrace("task Fire won")) wonAt = engine.GetTime().time;
  }
  ASSERT_GT(wonAt, 0);
  // 0.06 a second: 16.7 s, within a frame or two of rounding.
  EXPECT_NEAR(wonAt - start, 1 / Fire::kProgressRate, 2.5 / GetParam().hz);
  // Compared as a whole string, so a change in the order or the names of the saved fields fails
  // here too.
  EXPECT_EQ(hf::Prefs::GetString("MiniLevelFire_0"), R"({"levelType":0,"isDone":true,"chooseIndex":0})");
}

INSTANTIATE_TEST_SUITE_P(Rates, FireRateTest,
                         ::testing::Values(RateCase{"Hz30", 30}, RateCase{"Hz60", 60}, RateCase{"Hz120", 120}), CaseName());

// ------------------------------------------------------------------ the pointer

TEST_F(FireTest, TapsKeepThePointerRisingUpToTheTopAndItSinksToTheBottomWithout) {
  LoadTask();
  StartFanning();
  float start = PointerY();
  EXPECT_NEAR(start, Fire::kBottom, 1e-3f);
  // A tap every 0.1 s: each restarts the 0.2 s of rising, so it never pauses.
  float last = start;
  // Two frames of tap and four more make 6 frames, 0.1 s at 60 a second. Forty taps take 4 s and
  // lift the pointer by 600 at 150 a second; the strict comparison needs it to stay short of the
  // top all that time.
  for (int i = 0; i < 40; ++i) {
    Tap(Somewhere());  // two frames
    Frames(4);
    EXPECT_GT(PointerY(), last) << "tap " << i;
    last = PointerY();
  }
  // The margin of 3 covers one frame's rise, 150 / 60 = 2.5.
  EXPECT_NEAR(last, start + 40 * 0.1f * Fire::kRiseSpeed, 3) << "150 a second";
  // Another 8 s of rising, up to 1200 more if nothing stopped it, so the pointer has to meet its
  // upper limit.
  for (int i = 0; i < 80; ++i) {
    Tap(Somewhere());
    Frames(4);
  }
  EXPECT_FLOAT_EQ(PointerY(), Fire::kTop) << "never past the top";
  // Lets the last tap's 0.2 s of rising run out first; otherwise part of the measured second would
  // be spent at the top and the sink would come out short.
  Seconds(0.2);
  float top = PointerY();
  Seconds(1);
  EXPECT_NEAR(top - PointerY(), Fire::kSinkSpeed, 3) << "120 a second down";
  // Ten seconds at 120 a second allow 1200 of sinking, which leaves time to rest on the bottom and
  // for the progress gained on the way to drain.
  Seconds(10);
  EXPECT_FLOAT_EQ(PointerY(), Fire::kBottom) << "never past the bottom";
  EXPECT_FLOAT_EQ(task->CurProgress(), 0) << "drained, never below 0";
}

TEST_F(FireTest, MediumFlameAndCrackleGrowWithTheProgressAndTheBigFireEndsIt) {
  AddAudio();
  LoadTask();
  StartFanning();
  hf::Node* medium = task->mediumFireEffect.Get();
  struct Step {
    double seconds;
    float scale;
  };
  // 0.06 a second in the window: 0.25 after ~4.2 s, 0.5 after ~8.3 s, full size from then on.
  const Step steps[] = {{4.2, 0.5f}, {4.2, 1.0f}, {3.0, 1.0f}};
  // The steps add up, as nothing is reset between them: progress is about 0.252, then 0.504, then
  // 0.684. The first gives a scale of 2 * 0.252 = 0.504 and a volume of 0.252 * 0.8 + 0.2 = 0.40;
  // from the second on the scale is capped at 1.
  for (const Step& s : steps) {
    for (int i = 0; i < s.seconds * 60; ++i) {
      HoldPointerAt(700);
      engine.Step();
    }
    SCOPED_TRACE(task->CurProgress());
    EXPECT_NEAR(medium->LocalScale().x, std::min(2 * task->CurProgress(), 1.0f), 1e-4f);
    // The check above ties the scale to whatever progress the task reports; this one ties it to
    // elapsed time, so a wrong progress rate shows even when the two agree.
    EXPECT_NEAR(medium->LocalScale().x, s.scale, 0.02f);
    EXPECT_NEAR(task->smallSource->volume, task->CurProgress() * 0.8f + 0.2f, 1e-4f);
    EXPECT_NEAR(task->progressActive->FillAmount(), task->CurProgress(), 1e-4f);
  }
  // About 0.316 is still to go, some 5.3 s at 0.06 a second, so 6 s are enough. Stopping at the
  // win makes the wait below count from it.
  for (int i = 0; i < 6 * 60 && !HasTrace("task Fire won"); ++i) {
    HoldPointerAt(700);
    engine.Step();
  }
  ASSERT_TRUE(HasTrace("task Fire won"));
  EXPECT_FALSE(task->IsPlay());
  // The big fire's scale is read only after this wait, when it must have reached full size.
  Seconds(0.6);
  EXPECT_TRUE(task->bigFireEffect->ActiveSelf());
  EXPECT_NEAR(task->bigFireEffect->LocalScale().x, 1, 1e-4f);
  EXPECT_FALSE(task->smallFireEffect->ActiveSelf());
  EXPECT_FALSE(task->mediumFireEffect->ActiveSelf());
  EXPECT_FALSE(task->fireUi->ActiveSelf());
  EXPECT_TRUE(task->bigSource->IsPlaying());
  EXPECT_EQ(Find("/LevelBase/Level/Fire/DonePosition")->ChildCount(), 0) << "the fire wins without a done effect";
}

// ------------------------------------------------------------------ done looks

using FireDoneTest = Rows<FireTest, DoneLook>;

TEST_P(FireDoneTest, ReloadedDoneTaskShowsTheLookOfItsLevelType) {
  // The row's flag says which of two exclusive looks is expected: the big fire for type 0, the
  // small flame for type 1.
  const bool bigFire = GetParam().shown;
  ReloadDone(GetParam().levelType);
  EXPECT_EQ(task->bigFireEffect->ActiveSelf(), bigFire);
  EXPECT_EQ(task->smallFireEffect->ActiveSelf(), !bigFire);
  if (bigFire) {
    EXPECT_NEAR(task->bigFireEffect->LocalScale().x, 1, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Types, FireDoneTest,
                         ::testing::Values(DoneLook{"Default", 0, true}, DoneLook{"Choose", 1, false}), CaseName());

TEST_F(FireTest, SkippedTaskShowsTheBigFireAndStopsFanning) {
  LoadTask();
  StartFanning();
  Seconds(1);
  BaseAction::SkipGame("Fire");
  EXPECT_TRUE(task->bigFireEffect->ActiveSelf());
  EXPECT_FALSE(task->GetNode()->ActiveSelf());
  EXPECT_FALSE(task->IsPlay() && task->GetNode()->ActiveInHierarchy());
  // A skip has to leave a saved record under the same key as a win, so only its presence is
  // checked here.
  EXPECT_TRUE(hf::Prefs::HasKey("MiniLevelFire_0"));
}

// ------------------------------------------------------------------ scene checks

TEST_F(FireTest, PrefabsPassTheirSceneChecks) {
  LoadTask();
  // Comparing with an empty list, not just testing for emptiness, prints the reported faults when
  // this fails.
  EXPECT_EQ(OwnFaults(), std::vector<std::string>{});
}

using FireBrokenTest = Rows<FireTest, BrokenScene>;

TEST_P(FireBrokenTest, ReportsWhatTheSceneGotWrong) { ExpectReported(GetParam()); }

// Each row patches one property of an otherwise valid prefab and names a piece of the message it
// must cause. Paths start at the task's node, "." being that node itself.
INSTANTIATE_TEST_SUITE_P(
    Faults, FireBrokenTest,
    ::testing::Values(
        BrokenScene{"ChooseLevelType",
                   {{".", {{"components", {{"Fire", {{"levelInfo", {{"levelType", 1}}}}}}}}}},
                   "levelType must be Default"},
        BrokenScene{"PointerHigh",
                   {{"FireUi/Bar/Pointer", {{"components", {{"RectTransform", {{"anchoredPosition", {0, 700}}}}}}}}},
                   "bottom of the bar"},
        BrokenScene{"FanShown", {{"Fan", {{"active", true}}}}, "fan must start hidden"},
        BrokenScene{"BarOpaque", {{"FireUi/Bar", {{"components", {{"CanvasGroup", {{"alpha", 1}}}}}}}}, "alpha 0"}),
    CaseName());

// ------------------------------------------------------------------ autoplay

using FireAutoplayTest = AtScreenSize<FireTest>;

TEST_P(FireAutoplayTest, FansAtTheRhythmTheWindowWants) {
  LoadTask();
  ASSERT_TRUE(AutoplayWins(task, 40));
  // A skip also shows the big fire and saves the record, so its trace is ruled out separately.
  EXPECT_FALSE(HasTrace("task Fire skipped"));
}

INSTANTIATE_TEST_SUITE_P(Screens, FireAutoplayTest, PhoneScreens(), ScreenName());

}  // namespace
