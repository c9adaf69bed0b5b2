/*
 * Checks where a task's world-space prompt ends up on screen. A Room sets up the screen, the main
 * camera and the prompts; after a few frames the test compares the prompt's screen rectangle with
 * the place the scene alone would give it. Prompts may be slid in from an edge, centred when too
 * wide, or stacked above one another, and Shift() tells how far they were moved. Frames must run
 * after each change before the result is read.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/PromptPlacement.h"

namespace {

constexpr float kW = 1080, kH = 1920;

struct Room {
  hf::Engine engine;
  Room() {
    engine.SetScreenSize(static_cast<int>(kW), static_cast<int>(kH));
    hf::Node* cam = engine.CreateNode("Main Camera");
    cam->SetTag(hf::Camera::kMainCameraTag);
    cam->AddComponent<hf::Camera>();
  }
  // A task's start prompt: a world-space canvas of `size` canvas units at 0.01 world units each.
  PromptPlacement* Prompt(const char* name, hf::Vector3 at, hf::Vector2 size = {200, 50}) {
    // The task node carries the position and the canvas is its child, so moving the parent later
    // moves the prompt's own place too.
    hf::Node* task = engine.CreateNode(std::string(name) + "Task");
    task->SetPosition(at);
    hf::Node* n = task->CreateChild("Canvas");
    n->SetLocalScale({0.01f, 0.01f, 0.01f});
    n->AddComponent<hf::RectTransform>()->sizeDelta = size;
    n->AddComponent<hf::Canvas>()->renderMode = hf::CanvasRenderMode::WorldSpace;
    return n->AddComponent<PromptPlacement>();
  }
};

hf::UiRect OnScreen(PromptPlacement* p) { return p->GetNode()->GetComponent<hf::RectTransform>()->ScreenRect(); }

// Where a prompt of `size` canvas units centred at `at` shows when nothing moves it.
hf::UiRect SceneRect(hf::Vector3 at, hf::Vector2 size) {
  hf::Camera* cam = hf::Camera::Main();
  // 0.005 is half of the canvas scale 0.01: a prompt 200 units wide reaches 200 * 0.005 = 1 world
  // unit to either side of its centre.
  hf::Vector3 lo = cam->WorldToScreenPoint(at - hf::Vector3{size.x, size.y, 0} * 0.005f);
  hf::Vector3 hi = cam->WorldToScreenPoint(at + hf::Vector3{size.x, size.y, 0} * 0.005f);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void ExpectSameRect(const hf::UiRect& a, const hf::UiRect& b) {
  EXPECT_NEAR(a.x, b.x, 0.5f);
  EXPECT_NEAR(a.y, b.y, 0.5f);
  EXPECT_NEAR(a.width, b.width, 0.5f);
  EXPECT_NEAR(a.height, b.height, 0.5f);
}

struct Case {
  const char* name;
  hf::Vector3 at;
  hf::Vector2 size;
  bool moves;
};

// Makes the test framework print a case by its name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PromptPlacementCases : public ::testing::TestWithParam<Case> {};

// At 5 m the camera sees about ±1.62 m across and ±2.89 m up and down.
INSTANTIATE_TEST_SUITE_P(
    Prompts, PromptPlacementCases,
    ::testing::Values(Case{"InsideStaysPut", {0, 0, 5}, {200, 50}, false},
                      Case{"AcrossTheRightSlidesIn", {1.3f, 0, 5}, {200, 50}, true},
                      Case{"AcrossTheLeftSlidesIn", {-1.3f, 0, 5}, {200, 50}, true},
                      Case{"AcrossTheTopSlidesDown", {0, 2.8f, 5}, {200, 50}, true},
                      Case{"WiderThanTheScreenIsCentred", {0.6f, 0, 5}, {400, 50}, true},
                      Case{"TaskOutOfViewKeepsItsPrompt", {2.4f, 0, 5}, {200, 50}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(PromptPlacementCases, KeepsThePromptOnScreenOnlyWhereItsTaskIs) {
  const Case& c = GetParam();
  Room room;
  PromptPlacement* p = room.Prompt("A", c.at, c.size);
  room.engine.RunFrames(3);
  hf::UiRect r = OnScreen(p);
  // A prompt 200 units wide at x = 1.3 reaches 2.3, past the visible 1.62, while its task is still
  // in view, so it moves. At x = 2.4 the task itself is out of view and the prompt stays where the
  // scene put it.
  if (!c.moves) {
    EXPECT_EQ(p->Shift(), hf::Vector2{});
    ExpectSameRect(r, SceneRect(c.at, c.size));
    return;
  }
  EXPECT_LT(p->GetNode()->Position().z, c.at.z / 2) << "drawn in front of the room";
  EXPECT_NE(p->Shift(), hf::Vector2{});
  // The 400-unit prompt is 4 m wide where about 3.24 m are visible, so it can't keep both margins
  // and is centred instead.
  if (r.width > kW - 2 * p->margin) {
    EXPECT_NEAR(r.Center().x, kW / 2, 1);
  } else {
    // One pixel of slack for rounding in the projection.
    EXPECT_GE(r.x, p->margin - 1);
    EXPECT_LE(r.x + r.width, kW - p->margin + 1);
  }
  EXPECT_LE(r.y + r.height, kH - p->margin + 1);
}

TEST(PromptPlacement, OverlappingPromptsStackAndTheShiftNeverGrows) {
  Room room;
  PromptPlacement* a = room.Prompt("A", {0, 0, 5});
  // A covers y from -0.25 to 0.25 and B from -0.15 to 0.35, and they share x from -0.5 to 1, so
  // one of them has to give way.
  PromptPlacement* b = room.Prompt("B", {0.5f, 0.1f, 5});
  room.engine.RunFrames(2);
  hf::UiRect ra = OnScreen(a), rb = OnScreen(b);
  EXPECT_EQ(a->Shift(), hf::Vector2{}) << "the first prompt keeps its place";
  EXPECT_GE(rb.y, ra.y + ra.height) << "the second climbs above the first";
  const hf::Vector2 shift = b->Shift();
  room.engine.RunFrames(30);
  EXPECT_NEAR(b->Shift().y, shift.y, 0.01f) << "worked out from the prompt's own place every frame";

  // Its task moves away: the prompt shows where the scene put it again.
  b->GetNode()->Parent()->SetPosition({-0.4f, -1.5f, 5});
  room.engine.RunFrames(2);
  // B now spans y from -1.75 to -1.25, clear of A and inside the view, so no shift may be left
  // over from before.
  EXPECT_EQ(b->Shift(), hf::Vector2{});
  ExpectSameRect(OnScreen(b), SceneRect({-0.4f, -1.5f, 5}, {200, 50}));
}

}  // namespace
