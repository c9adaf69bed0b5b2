// The spider web through the real pointer path, in the small level with the real
// SpiderWeb prefab: strokes counted on arriving at the ends of the band, the
// speed limit (at the top too), the axis kept across frames without a fixed step,
// the spiders scared by the first press and the waiting one sent off at the third
// stroke, the win and the broom's clump of task, the scene checks and the autoplay.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/spiderweb/SpiderController.h"
#include "game/minigames/spiderweb/SpiderWeb.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

// In front of the room camera, so the tests can tap it without a swipe.
const Placement kWeb{"SpiderWeb", "", {3.5f, 2.8f, 0}, {0, 90, 0}};

class SpiderWebTest : public FamilyTest<SpiderWeb> {
 protected:
  SpiderWebTest() : FamilyTest(WebPlacement(), "Spider") {}
  void Loaded() override { hand = game->PlayerHand()->GetNode(); }
  /// The web as a level sets it: the waiting spider's stop is the world point of the
  /// prefab's own for this placement.
  static Placement WebPlacement() {
    hf::Json prefab = PrefabJson("SpiderWeb");
    hf::Vector3 local;
    for (const hf::Json& c : NodeAt(prefab, "Spiders/Waiter")["components"])
      if (c["type"] == "SpiderController") local = {c["stopPos"][0], c["stopPos"][1], c["stopPos"][2]};
    hf::Vector3 world = kWeb.position + hf::Quaternion::Euler(kWeb.rotation) * local;
    Placement p = kWeb;
    p.set = {{"Spiders/Waiter", {{"components", {{"SpiderController", {{"stopPos", {world.x, world.y, world.z}}}}}}}}};
    return p;
  }
  /// Taps the task, waits until it takes input, and puts the finger down.
  void StartSweeping() {
    ASSERT_NO_FATAL_FAILURE(TapAndWaitForPlay(200));
    finger = {540, 900};
    Down(finger);
  }
  float HandY() const { return hand->LocalPosition().y; }
  /// Moves the finger `pixels` a frame (up is positive) until the hand passes `y`.
  void SweepTo(float y, float pixels = 4) {
    float dir = y > HandY() ? 1.0f : -1.0f;
    for (int i = 0; i < 600 && (HandY() - y) * dir < 0; ++i) {
      finger.y += dir * pixels;
      MoveTo(finger);
    }
    ASSERT_GE((HandY() - y) * dir, 0) << "the hand did not get to " << y;
  }
  float Top() const { return task->handMaxPos - 0.05f; }       // inside the top zone
  float Bottom() const { return task->handMinPos + 0.15f; }    // inside the bottom zone
  float Middle() const { return (task->handMinPos + task->handMaxPos) / 2; }
  hf::Node* Spider(const char* name) { return Find("/LevelBase/Level/SpiderWeb/Spiders/" + std::string(name)); }
  bool Runs(const char* name) { return Spider(name)->GetComponent<hf::Animator>()->GetBool("Run"); }

  hf::Node* hand = nullptr;
  hf::Vector2 finger;
};

// ------------------------------------------------------------------ strokes

enum class Go { Top, Middle, Bottom };

struct StrokeCase : Case {
  std::vector<Go> path;
  int strokes;
  BroomType zone;
};

using SpiderStrokeTest = Rows<SpiderWebTest, StrokeCase>;

TEST_P(SpiderStrokeTest, StrokesCountOnArrivingAtAnEndAfterLeavingIt) {
  LoadTask();
  StartSweeping();
  for (Go g : GetParam().path) {
    if (g == Go::Top) SweepTo(Top());
    else if (g == Go::Bottom) SweepTo(Bottom());
    else SweepTo(Middle());
    Frames(10);  // lingering at an end counts nothing more
  }
  EXPECT_EQ(task->HandleCount(), GetParam().strokes);
  EXPECT_EQ(task->GetBroomType(), GetParam().zone);
  // The web shows the swept shape of the end the broom is at, the whole web between.
  float top = task->spiderWeb->GetBlendShapeWeight(0), bottom = task->spiderWeb->GetBlendShapeWeight(1);
  EXPECT_EQ(top, GetParam().zone == BroomType::Top ? 100 : 0);
  EXPECT_EQ(bottom, GetParam().zone == BroomType::Down ? 100 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Band, SpiderStrokeTest,
    ::testing::Values(StrokeCase{"RestIsTheMiddle", {}, 0, BroomType::Default},
                      StrokeCase{"WigglingInTheMiddle", {Go::Middle, Go::Middle}, 0, BroomType::Default},
                      StrokeCase{"DownOnce", {Go::Bottom}, 1, BroomType::Down},
                      StrokeCase{"TopMiddleTop", {Go::Top, Go::Middle, Go::Top}, 2, BroomType::Top},
                      StrokeCase{"TopBottomTop", {Go::Top, Go::Bottom, Go::Top}, 3, BroomType::Top},
                      StrokeCase{"FiveEnds", {Go::Bottom, Go::Top, Go::Bottom, Go::Top, Go::Bottom}, 5,
                                 BroomType::Down}),
    CaseName());

TEST_F(SpiderWebTest, FromTheTopZoneTheFirstStrokeIsTheFirstArrivalAtTheBottom) {
  LoadTask();
  // The hand rests inside the top zone and the broom is counted there.
  hand->SetLocalPosition({hand->LocalPosition().x, Top(), hand->LocalPosition().z});
  StartSweeping();
  Frames(5);
  EXPECT_EQ(task->HandleCount(), 0);
  SweepTo(Bottom());
  EXPECT_EQ(task->HandleCount(), 1);
}

// ------------------------------------------------------------------ the speed limit and the axis

struct FlickCase : Case {
  Go from;
  float pixels;  // one frame's finger movement, up positive
};

using SpiderFlickTest = Rows<SpiderWebTest, FlickCase>;

TEST_P(SpiderFlickTest, AFlickMovesTheBroomAtMostFourUnitsASecond) {
  LoadTask();
  StartSweeping();
  const FlickCase& c = GetParam();
  // At an end the flick comes right as the broom gets past it, before the band's
  // end stops it there.
  if (c.from == Go::Top) SweepTo(task->handMaxPos + 0.01f);
  else if (c.from == Go::Bottom) SweepTo(task->handMinPos - 0.01f);
  else Frames(3);
  // Measured from where the step starts: the band's end for a broom past it.
  const float before = c.from == Go::Top ? task->handMaxPos : c.from == Go::Bottom ? task->handMinPos : HandY();
  const double t0 = engine.GetTime().fixedTime;
  finger.y += c.pixels;
  MoveTo(finger);
  Frames(3);  // the flick is used up by the next fixed step; the finger stays
  const float steps = static_cast<float>((engine.GetTime().fixedTime - t0) / 0.02);
  ASSERT_GE(steps, 1);
  // One step of 0.02 s at 0.5 x 8 units a second, however far the finger went.
  const float moved = std::abs(HandY() - before);
  EXPECT_LE(moved, 0.0801f) << "steps " << steps;
  EXPECT_GT(moved, 0.05f);
  EXPECT_GT(HandY(), task->handMinPos - 0.081f);
  EXPECT_LT(HandY(), task->handMaxPos + 0.081f);
}

INSTANTIATE_TEST_SUITE_P(Flicks, SpiderFlickTest,
                         ::testing::Values(FlickCase{"DownFromTheMiddle", Go::Middle, -400},
                                           FlickCase{"UpFromTheMiddle", Go::Middle, 400},
                                           FlickCase{"DownFromTheTop", Go::Top, -900},
                                           FlickCase{"UpFromTheBottom", Go::Bottom, 900}),
                         CaseName());

struct RateCase : Case {
  double frameTime;
};

using SpiderAxisTest = Rows<SpiderWebTest, RateCase>;

TEST_P(SpiderAxisTest, TheSameFingerMovementMovesTheBroomAsFarAtAnyFrameRate) {
  LoadTask();
  StartSweeping();
  frameTime = GetParam().frameTime;
  const float before = HandY();
  // 30 pixels up, one a frame: 3 axis units, never near the limit.
  for (int i = 0; i < 30; ++i) {
    finger.y += 1;
    MoveTo(finger);
  }
  Frames(4);
  EXPECT_NEAR(HandY() - before, 3 * 8 * 0.02f, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Rates, SpiderAxisTest,
                         ::testing::Values(RateCase{"Sixty", 1.0 / 60}, RateCase{"Thirty", 1.0 / 30},
                                           RateCase{"OneTwenty", 1.0 / 120}, RateCase{"Fifty", 0.02}),
                         CaseName());

TEST_F(SpiderWebTest, MovementWithTheFingerUpOrBeforePlayDoesNotReachTheBroom) {
  LoadTask();
  Tap(task->GetNode());
  const float rest = HandY();
  // Before play starts, dragging does nothing.
  Down({540, 900});
  MoveTo({540, 960});
  Up({540, 960});
  Frames(40);
  ASSERT_TRUE(task->IsPlay());
  EXPECT_NEAR(HandY(), rest, 1e-4f);
  EXPECT_FALSE(task->IsFirst());  // and that press scared nobody
}

// ------------------------------------------------------------------ the spiders

TEST_F(SpiderWebTest, FirstPressScaresTheSpidersAndTheThirdStrokeSendsTheWaitingOneOff) {
  LoadTask();
  auto* waiter = Spider("Waiter")->GetComponent<SpiderController>();
  ASSERT_TRUE(waiter->isStop);
  EXPECT_FALSE(Runs("Runner"));
  EXPECT_TRUE(Spider("Dropper")->GetComponent<hf::Rigidbody>()->isKinematic);

  StartSweeping();
  Frames(1);
  EXPECT_TRUE(task->IsFirst());
  EXPECT_TRUE(Runs("Runner"));
  EXPECT_FALSE(Spider("Dropper")->GetComponent<hf::Rigidbody>()->isKinematic);
  const float dropperY = Spider("Dropper")->Position().y;
  Seconds(0.3);
  EXPECT_LT(Spider("Dropper")->Position().y, dropperY - 0.1f);
  EXPECT_LT(hf::Vector3::Distance(Spider("Waiter")->Position(), waiter->stopPos), 0.001f);
  EXPECT_FALSE(Runs("Waiter"));
  Seconds(1.4);
  EXPECT_FALSE(Spider("Runner")->ActiveSelf());  // at the end of its path

  SweepTo(Bottom());
  SweepTo(Top());
  EXPECT_FALSE(Runs("Waiter"));
  EXPECT_FALSE(task->IsEnd());
  SweepTo(Bottom());
  EXPECT_EQ(task->HandleCount(), 3);
  EXPECT_TRUE(task->IsEnd());
  EXPECT_TRUE(Runs("Waiter"));
  Seconds(1.6);
  EXPECT_FALSE(Spider("Waiter")->ActiveSelf());
}

// ------------------------------------------------------------------ the win and the end

TEST_F(SpiderWebTest, SixStrokesSweepTheWebAwayAndTheBroomsClumpGoesWhenTheTaskEnds) {
  LoadTask();
  hf::Node* clump = task->BroomWeb();
  ASSERT_TRUE(clump);
  StartSweeping();
  for (int i = 0; i < 3; ++i) {
    SweepTo(Bottom());
    // The last stroke wins as the broom enters the top zone, and the broom stops there.
    SweepTo(i < 2 ? Top() : task->handMaxPos - SpiderWeb::kTopMargin);
  }
  EXPECT_EQ(task->HandleCount(), 6);
  EXPECT_TRUE(HasTrace("task SpiderWeb won"));
  EXPECT_FALSE(task->spiderWeb->GetNode()->ActiveSelf());
  EXPECT_TRUE(clump->ActiveSelf());
  EXPECT_EQ(hf::Prefs::GetString(Key()), R"({"levelType":0,"isDone":true,"chooseIndex":0})");
  const hf::Vector3 atWin = hand->LocalPosition();
  Seconds(2.1);  // the hand leaves after 1.5 s
  EXPECT_NEAR(hand->LocalPosition().z, atWin.z - 4, 0.01f);
  // Sweeping on changes nothing.
  for (int i = 0; i < 60; ++i) {
    finger.y -= 4;
    MoveTo(finger);
  }
  EXPECT_EQ(task->HandleCount(), 6);
  EXPECT_NEAR(hand->LocalPosition().y, atWin.y, 1e-4f);

  Up(finger);
  game->NextGame();
  Seconds(2.5);
  EXPECT_FALSE(task->GetNode()->ActiveSelf());
  EXPECT_FALSE(clump->ActiveSelf());

  // Done on reload: the web is gone.
  Reload();
}

TEST_F(SpiderWebTest, SkipStopsTheSweepAndLeavesNoClumpOnTheBroom) {
  LoadTask();
  StartSweeping();
  SweepTo(Bottom());
  BaseAction::SkipGame("SpiderWeb");
  Frames(2);
  EXPECT_TRUE(hf::Prefs::HasKey(Key()));
  EXPECT_FALSE(task->GetNode()->ActiveSelf());
  EXPECT_FALSE(task->BroomWeb()->ActiveSelf());
  const float y = HandY();
  finger.y += 40;
  MoveTo(finger);
  Frames(3);
  EXPECT_NEAR(HandY(), y, 1e-4f);
}

// ------------------------------------------------------------------ scene checks

TEST_F(SpiderWebTest, PrefabPassesItsSceneChecks) {
  LoadTask();
  EXPECT_EQ(OwnFaults(), std::vector<std::string>{});
}

using SpiderWebBrokenTest = Rows<SpiderWebTest, BrokenScene>;

TEST_P(SpiderWebBrokenTest, ReportsWhatTheSceneGotWrong) { ExpectReported(GetParam()); }

hf::Json SetWeb(hf::Json fields) { return SetFields("SpiderWeb", std::move(fields)); }
hf::Json SetSpider(const char* name, hf::Json fields) {
  return SetFields("SpiderController", std::move(fields), std::string("Spiders/") + name);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SpiderWebBrokenTest,
    ::testing::Values(
        BrokenScene{"BandWithoutAMiddle", SetWeb({{"handMinPos", -0.5}, {"handMaxPos", -0.25}}), "no middle zone"},
        BrokenScene{"WebWithoutShapes",
                   {{"Web", {{"components", {{"SkinnedMeshRenderer", {{"mesh", "primitive:quad"}}}}}}}},
                   "needs two"},
        BrokenScene{"NoWeb", SetWeb({{"spiderWeb", nullptr}}), "spiderWeb is not set"},
        BrokenScene{"SpidersOutsideTheTask", SetWeb({{"spiders", "/LevelBase/DoneCamera/Camera"}}), "spiders must lie inside"},
        BrokenScene{"RunnerWithNowhereToRun", SetSpider("Runner", {{"movePos", hf::Json::array()}}), "nowhere to run"},
        BrokenScene{"SpiderFallingAtStart",
                   {{"Spiders/Dropper", {{"components", {{"Rigidbody", {{"isKinematic", false}}}}}}}},
                   "must start kinematic"}),
    CaseName());

TEST_F(SpiderWebTest, ABroomWithItsClumpShownIsReported) {
  hf::Json scene = SceneJson({placement});
  NodeAt(scene["nodes"][0], "Main Camera/PlayerHand/Pivot/Tools/Broom/Web")["active"] = true;
  ExpectOnlyFault(scene, own, "must start hidden");
}

// ------------------------------------------------------------------ autoplay

using SpiderWebAutoplayTest = AtScreenSize<SpiderWebTest>;

TEST_P(SpiderWebAutoplayTest, WinsWithStrokesOfTheBroom) {
  LoadTask();
  ASSERT_TRUE(AutoplayWins(task, 30));
  EXPECT_EQ(task->HandleCount(), 6);
}

INSTANTIATE_TEST_SUITE_P(Screens, SpiderWebAutoplayTest, PhoneScreens(), ScreenName());

}  // namespace
