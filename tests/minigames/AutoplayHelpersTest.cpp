// The strategies' shared helpers: gestures on the input path, the gauge press
// window, and rubbing a surface until it is covered.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/paint/PaintBrush.h"
#include "engine/paint/PaintSurface.h"
#include "engine/physics/Collider.h"
#include "game/minigames/AutoplayHelpers.h"
#include "support/Cases.h"

namespace {

struct GaugeCase : hftest::Case {
  float previous, now;
  bool press;
};


class GaugeTimerTest : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(GaugeTimerTest, PressesOnlyWhenNowAndAtTheClickAreStrictlyInside) {
  // The coffee's window, 400 < x < 600, with no margin: the bounds themselves are out.
  autoplay::GaugeTimer timer(400, 600, 0, 2);
  const GaugeCase& c = GetParam();
  timer.ShouldPress(c.previous);
  EXPECT_EQ(timer.ShouldPress(c.now), c.press);
}

INSTANTIATE_TEST_SUITE_P(
    Window, GaugeTimerTest,
    ::testing::Values(GaugeCase{"WellInside", 480, 490, true}, GaugeCase{"OnTheLowBound", 390, 400, false},
                      GaugeCase{"JustPastTheLowBoundButSlowing", 399, 400.5f, true},
                      GaugeCase{"LeavesBeforeTheClick", 580, 595, false},
                      GaugeCase{"OnTheHighBound", 610, 600, false}, GaugeCase{"ComingBackInside", 605, 598, true},
                      GaugeCase{"Outside", 300, 310, false}),
    [](const ::testing::TestParamInfo<GaugeCase>& info) { return std::string(info.param.name); });

// Frames so slow that the arrow leaps over much of the window between two of them.
class GaugeTimerCoarseTest : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(GaugeTimerCoarseTest, TakesTheBestLandingInsideWhenTheArrowWouldLeapOverTheWindow) {
  autoplay::GaugeTimer timer(400, 600, 0, 1);
  const GaugeCase& c = GetParam();
  timer.ShouldPress(c.previous);
  EXPECT_EQ(timer.ShouldPress(c.now), c.press);
}

INSTANTIATE_TEST_SUITE_P(Coarse, GaugeTimerCoarseTest,
                         ::testing::Values(GaugeCase{"LandsInsideAndTheNextWouldBeOut", 250, 380, true},
                                           GaugeCase{"LandsInsideButTheNextLandsNearerTheMiddle", 280, 350, false},
                                           GaugeCase{"LandsPastTheWindow", 380, 500, false},
                                           GaugeCase{"ComingBackLandsInsideAndTheNextWouldBeOut", 760, 650, true}),
                         hftest::CaseName());

TEST(GestureQueueTest, AtTenFramesASecondAStrokeTakesItsTimeAndPassesEveryCorner) {
  hf::Engine engine(std::make_unique<hf::SimulatedClock>(0.1), 1);
  hf::InputState& input = engine.GetInput();
  autoplay::GestureQueue g;
  g.Stroke({{0, 0}, {300, 0}, {300, 200}}, 0.6f);
  std::vector<hf::Vector2> seen;
  int frames = 0;
  while (g.Busy() && frames < 100) {
    g.Step(input, 0.1f);
    engine.Step();
    seen.push_back(input.PointerPosition());
    ++frames;
  }
  EXPECT_TRUE(input.PointerUp());
  EXPECT_EQ(input.PointerPosition(), (hf::Vector2{300, 200}));
  // A press, six tenths of a second of moves and a release, give or take a frame.
  EXPECT_LE(frames, 9);
  EXPECT_GE(frames, 7);
  EXPECT_NE(std::find(seen.begin(), seen.end(), hf::Vector2{300, 0}), seen.end()) << "the corner is never cut";
}

TEST(GestureQueueTest, ATapIsADownFrameThenAnUpFrameAndAStrokeEndsAtItsLastPoint) {
  hf::Engine engine;
  hf::InputState& input = engine.GetInput();
  autoplay::GestureQueue g;
  g.Tap({10, 20});
  g.Step(input, 1 / 60.f);
  engine.Step();
  EXPECT_TRUE(input.PointerDown());
  g.Step(input, 1 / 60.f);
  engine.Step();
  EXPECT_TRUE(input.PointerUp());
  EXPECT_FALSE(g.Busy());

  g.Stroke({{0, 0}, {100, 0}, {100, 50}}, 0.25f);
  int frames = 0;
  while (g.Busy() && frames < 100) {
    g.Step(input, 1 / 60.f);
    engine.Step();
    ++frames;
  }
  EXPECT_TRUE(input.PointerUp());
  EXPECT_EQ(input.PointerPosition(), (hf::Vector2{100, 50}));
  EXPECT_GE(frames, 15);  // about a quarter second of moves
}

// A 4 x 4 wall facing a main camera, rubbed by a brush with the strokes the helper plans.
TEST(RubStrokeTest, StrokesOverWhatIsLeftUntilTheSurfaceIsCovered) {
  hf::Engine engine;
  hf::Node* cam = engine.CreateNode("Camera");
  cam->SetTag(hf::Camera::kMainCameraTag);
  cam->SetPosition({0, 0, -8});
  cam->AddComponent<hf::Camera>();
  hf::Node* wall = engine.CreateNode("Wall");
  auto mesh = std::make_shared<hf::Mesh>();
  mesh->positions = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
  mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->indices = {0, 3, 2, 0, 2, 1};
  wall->AddComponent<hf::MeshCollider>()->mesh = mesh;
  auto* surface = wall->AddComponent<hf::PaintSurface>();
  surface->resolution = 64;
  engine.CreateNode("Brush")->AddComponent<hf::PaintBrush>()->radius = 0.06f;

  hf::Vector3 first;
  ASSERT_TRUE(autoplay::FindUnpainted(*surface, first));
  EXPECT_GT(first.y, 1.5f);  // reading order: the top row first

  autoplay::GestureQueue g;
  for (int frame = 0; frame < 3000 && surface->Coverage() < 0.999f; ++frame) {
    if (!g.Busy()) g.Stroke(autoplay::RubStroke(*surface, 40), 0.5f);
    g.Step(engine.GetInput(), 1 / 60.f);
    engine.Step();
  }
  EXPECT_GE(surface->Coverage(), 0.999f);
  EXPECT_TRUE(autoplay::RubStroke(*surface, 40).empty());
}

}  // namespace
