// The spider web through the real pointer path, in the small level with the real
// SpiderWeb prefab: strokes counted on arriving at the ends of the band, the
// speed limit (at the top too), the axis kept across frames without a fixed step,
// the spiders scared by the first press and the waiting one sent off at the third
// stroke, the win and the broom's clump of web, the scene checks and the autoplay.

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
constexpr const char* kKey = "MiniLevelSpiderWeb_0";

class SpiderWebTest : public MiniGameTest {
 protected:
  void LoadWeb() { LoadWebJson(WebScene()); }
  /// The scene with the web set as a level sets it: the waiting spider's stop is the world
  /// point of the prefab's own for this placement.
  static hf::Json WebScene() {
    hf::Json prefab = PrefabJson("SpiderWeb");
    hf::Vector3 local;
    for (const hf::Json& c : NodeAt(prefab, "Spiders/Waiter")["components"])
      if (c["type"] == "SpiderController") local = {c["stopPos"][0], c["stopPos"][1], c["stopPos"][2]};
    hf::Vector3 world = kWeb.position + hf::Quaternion::Euler(kWeb.rotation) * local;
    hf::Json scene = SceneJson({kWeb});
    for (hf::Json& base : scene["nodes"][0]["children"])
      if (base["name"] == "Level")
        base["children"][0]["set"] = {
            {"Spiders/Waiter", {{"components", {{"SpiderController", {{"stopPos", {world.x, world.y, world.z}}}}}}}}};
    return scene;
  }
  void LoadWebJson(const hf::Json& scene) {
    LoadJson(scene);
    web = Task<SpiderWeb>("SpiderWeb");
    ASSERT_TRUE(web);
    hand = game->PlayerHand()->GetNode();
  }
  /// Taps the task, waits until it takes input, and puts the finger down.
  void StartSweeping() {
    Tap(web->GetNode());
    for (int i = 0; i < 200 && !web->IsPlay(); ++i) engine.Step();
    ASSERT_TRUE(web->IsPlay());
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
  float Top() const { return web->handMaxPos - 0.05f; }       // inside the top zone
  float Bottom() const { return web->handMinPos + 0.15f; }    // inside the bottom zone
  float Middle() const { return (web->handMinPos + web->handMaxPos) / 2; }
  hf::Node* Spider(const char* name) { return Find("/LevelBase/Level/SpiderWeb/Spiders/" + std::string(name)); }
  bool Runs(const char* name) { return Spider(name)->GetComponent<hf::Animator>()->GetBool("Run"); }

  SpiderWeb* web = nullptr;
  hf::Node* hand = nullptr;
  hf::Vector2 finger;
};

// ------------------------------------------------------------------ strokes

enum class Go { Top, Middle, Bottom };

struct StrokeCase {
  const char* name;
  std::vector<Go> path;
  int strokes;
  BroomType zone;
};

class SpiderStrokeTest : public SpiderWebTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(SpiderStrokeTest, StrokesCountOnArrivingAtAnEndAfterLeavingIt) {
  LoadWeb();
  StartSweeping();
  for (Go g : GetParam().path) {
    if (g == Go::Top) SweepTo(Top());
    else if (g == Go::Bottom) SweepTo(Bottom());
    else SweepTo(Middle());
    Frames(10);  // lingering at an end counts nothing more
  }
  EXPECT_EQ(web->HandleCount(), GetParam().strokes);
  EXPECT_EQ(web->GetBroomType(), GetParam().zone);
  // The web shows the swept shape of the end the broom is at, the whole web between.
  float top = web->spiderWeb->GetBlendShapeWeight(0), bottom = web->spiderWeb->GetBlendShapeWeight(1);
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
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpiderWebTest, FromTheTopZoneTheFirstStrokeIsTheFirstArrivalAtTheBottom) {
  hf::Json scene = WebScene();
  LoadWebJson(scene);
  // The hand rests inside the top zone and the broom is counted there.
  hand->SetLocalPosition({hand->LocalPosition().x, Top(), hand->LocalPosition().z});
  StartSweeping();
  Frames(5);
  EXPECT_EQ(web->HandleCount(), 0);
  SweepTo(Bottom());
  EXPECT_EQ(web->HandleCount(), 1);
}

// ------------------------------------------------------------------ the speed limit and the axis

struct FlickCase {
  const char* name;
  Go from;
  float pixels;  // one frame's finger movement, up positive
};

class SpiderFlickTest : public SpiderWebTest, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(SpiderFlickTest, AFlickMovesTheBroomAtMostFourUnitsASecond) {
  LoadWeb();
  StartSweeping();
  const FlickCase& c = GetParam();
  // At an end the flick comes right as the broom gets past it, before the band's
  // end stops it there.
  if (c.from == Go::Top) SweepTo(web->handMaxPos + 0.01f);
  else if (c.from == Go::Bottom) SweepTo(web->handMinPos - 0.01f);
  else Frames(3);
  // Measured from where the step starts: the band's end for a broom past it.
  const float before = c.from == Go::Top ? web->handMaxPos : c.from == Go::Bottom ? web->handMinPos : HandY();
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
  EXPECT_GT(HandY(), web->handMinPos - 0.081f);
  EXPECT_LT(HandY(), web->handMaxPos + 0.081f);
}

INSTANTIATE_TEST_SUITE_P(Flicks, SpiderFlickTest,
                         ::testing::Values(FlickCase{"DownFromTheMiddle", Go::Middle, -400},
                                           FlickCase{"UpFromTheMiddle", Go::Middle, 400},
                                           FlickCase{"DownFromTheTop", Go::Top, -900},
                                           FlickCase{"UpFromTheBottom", Go::Bottom, 900}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RateCase {
  const char* name;
  double frameTime;
};

class SpiderAxisTest : public SpiderWebTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(SpiderAxisTest, TheSameFingerMovementMovesTheBroomAsFarAtAnyFrameRate) {
  LoadWeb();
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
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpiderWebTest, MovementWithTheFingerUpOrBeforePlayDoesNotReachTheBroom) {
  LoadWeb();
  Tap(web->GetNode());
  const float rest = HandY();
  // Before play starts, dragging does nothing.
  Down({540, 900});
  MoveTo({540, 960});
  Up({540, 960});
  Frames(40);
  ASSERT_TRUE(web->IsPlay());
  EXPECT_NEAR(HandY(), rest, 1e-4f);
  EXPECT_FALSE(web->IsFirst());  // and that press scared nobody
}

// ------------------------------------------------------------------ the spiders

TEST_F(SpiderWebTest, FirstPressScaresTheSpidersAndTheThirdStrokeSendsTheWaitingOneOff) {
  LoadWeb();
  auto* waiter = Spider("Waiter")->GetComponent<SpiderController>();
  ASSERT_TRUE(waiter->isStop);
  EXPECT_FALSE(Runs("Runner"));
  EXPECT_TRUE(Spider("Dropper")->GetComponent<hf::Rigidbody>()->isKinematic);

  StartSweeping();
  Frames(1);
  EXPECT_TRUE(web->IsFirst());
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
  EXPECT_FALSE(web->IsEnd());
  SweepTo(Bottom());
  EXPECT_EQ(web->HandleCount(), 3);
  EXPECT_TRUE(web->IsEnd());
  EXPECT_TRUE(Runs("Waiter"));
  Seconds(1.6);
  EXPECT_FALSE(Spider("Waiter")->ActiveSelf());
}

// ------------------------------------------------------------------ the win and the end

TEST_F(SpiderWebTest, SixStrokesSweepTheWebAwayAndTheBroomsClumpGoesWhenTheTaskEnds) {
  LoadWeb();
  hf::Node* clump = web->BroomWeb();
  ASSERT_TRUE(clump);
  StartSweeping();
  for (int i = 0; i < 3; ++i) {
    SweepTo(Bottom());
    // The last stroke wins as the broom enters the top zone, and the broom stops there.
    SweepTo(i < 2 ? Top() : web->handMaxPos - SpiderWeb::kTopMargin);
  }
  EXPECT_EQ(web->HandleCount(), 6);
  EXPECT_TRUE(HasTrace("task SpiderWeb won"));
  EXPECT_FALSE(web->spiderWeb->GetNode()->ActiveSelf());
  EXPECT_TRUE(clump->ActiveSelf());
  EXPECT_EQ(hf::Prefs::GetString(kKey), R"({"levelType":0,"isDone":true,"chooseIndex":0})");
  const hf::Vector3 atWin = hand->LocalPosition();
  Seconds(2.1);  // the hand leaves after 1.5 s
  EXPECT_NEAR(hand->LocalPosition().z, atWin.z - 4, 0.01f);
  // Sweeping on changes nothing.
  for (int i = 0; i < 60; ++i) {
    finger.y -= 4;
    MoveTo(finger);
  }
  EXPECT_EQ(web->HandleCount(), 6);
  EXPECT_NEAR(hand->LocalPosition().y, atWin.y, 1e-4f);

  Up(finger);
  game->NextGame();
  Seconds(2.5);
  EXPECT_FALSE(web->GetNode()->ActiveSelf());
  EXPECT_FALSE(clump->ActiveSelf());

  // Done on reload: the web is gone.
  LoadWeb();
  Frames(2);
  EXPECT_EQ(game->CurLevelGameCount(), 0);
  EXPECT_FALSE(web->GetNode()->ActiveSelf());
}

TEST_F(SpiderWebTest, SkipStopsTheSweepAndLeavesNoClumpOnTheBroom) {
  LoadWeb();
  StartSweeping();
  SweepTo(Bottom());
  BaseAction::SkipGame("SpiderWeb");
  Frames(2);
  EXPECT_TRUE(hf::Prefs::HasKey(kKey));
  EXPECT_FALSE(web->GetNode()->ActiveSelf());
  EXPECT_FALSE(web->BroomWeb()->ActiveSelf());
  const float y = HandY();
  finger.y += 40;
  MoveTo(finger);
  Frames(3);
  EXPECT_NEAR(HandY(), y, 1e-4f);
}

// ------------------------------------------------------------------ scene checks

std::vector<std::string> OwnFaults(const std::vector<std::string>& faults) {
  std::vector<std::string> out;
  for (const std::string& f : faults)
    if (f.find("Spider") != std::string::npos) out.push_back(f);
  return out;
}

TEST_F(SpiderWebTest, PrefabPassesItsSceneChecks) {
  LoadWeb();
  EXPECT_EQ(OwnFaults(Faults()), std::vector<std::string>{});
}

struct BrokenCase {
  const char* name;
  hf::Json set;
  const char* fault;
};

class SpiderWebBrokenTest : public SpiderWebTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(SpiderWebBrokenTest, ReportsWhatTheSceneGotWrong) {
  hf::Json scene = WebScene();
  for (hf::Json& base : scene["nodes"][0]["children"])
    if (base["name"] == "Level") base["children"][0]["set"].update(GetParam().set);
  LoadJson(scene);
  std::vector<std::string> faults = OwnFaults(Faults());
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find(GetParam().fault), std::string::npos) << faults[0];
}

hf::Json SetWeb(hf::Json fields) { return {{".", {{"components", {{"SpiderWeb", std::move(fields)}}}}}}; }
hf::Json SetSpider(const char* name, hf::Json fields) {
  return {{std::string("Spiders/") + name, {{"components", {{"SpiderController", std::move(fields)}}}}}};
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SpiderWebBrokenTest,
    ::testing::Values(
        BrokenCase{"BandWithoutAMiddle", SetWeb({{"handMinPos", -0.5}, {"handMaxPos", -0.25}}), "no middle zone"},
        BrokenCase{"WebWithoutShapes",
                   {{"Web", {{"components", {{"SkinnedMeshRenderer", {{"mesh", "primitive:quad"}}}}}}}},
                   "needs two"},
        BrokenCase{"NoWeb", SetWeb({{"spiderWeb", nullptr}}), "spiderWeb is not set"},
        BrokenCase{"SpidersOutsideTheTask", SetWeb({{"spiders", "/LevelBase/DoneCamera/Camera"}}), "spiders must lie inside"},
        BrokenCase{"RunnerWithNowhereToRun", SetSpider("Runner", {{"movePos", hf::Json::array()}}), "nowhere to run"},
        BrokenCase{"SpiderFallingAtStart",
                   {{"Spiders/Dropper", {{"components", {{"Rigidbody", {{"isKinematic", false}}}}}}}},
                   "must start kinematic"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpiderWebTest, ABroomWithItsClumpShownIsReported) {
  hf::Json scene = WebScene();
  NodeAt(scene["nodes"][0], "Main Camera/PlayerHand/Pivot/Tools/Broom/Web")["active"] = true;
  LoadJson(scene);
  std::vector<std::string> faults = OwnFaults(Faults());
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find("must start hidden"), std::string::npos) << faults[0];
}

// ------------------------------------------------------------------ autoplay

struct ScreenCase {
  int width, height;
};

class SpiderWebAutoplayTest : public SpiderWebTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(SpiderWebAutoplayTest, WinsWithStrokesOfTheBroom) {
  engine.SetScreenSize(GetParam().width, GetParam().height);
  LoadWeb();
  ASSERT_TRUE(Autoplay(web, "task SpiderWeb won", 30)) << ::testing::PrintToString(TraceOf("task"));
  EXPECT_EQ(web->HandleCount(), 6);
}

INSTANTIATE_TEST_SUITE_P(Screens, SpiderWebAutoplayTest,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1080, 2400}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
