#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/PromptArrow.h"
#include "game/foundation/PromptPlacement.h"
#include "support/Cases.h"
#include "support/TraceLines.h"

namespace {

using prompts::ArrowSide;
using prompts::Box;
using prompts::Wish;

// ------------------------------------------------------------------ the rules, on their own

// A 1080 x 1920 screen less the margins.
prompts::Rules ScreenRules() {
  prompts::Rules r;
  r.room = {{24, 24}, {1056, 1705}};
  return r;
}

// A plate of 300 x 80 pixels whose task is just below it.
Wish At(float x, float y) { return {{300, 80}, {x, y}, {x, y - 100}, true}; }

struct Expect {
  std::optional<hf::Vector2> centre;  // none: anywhere that keeps the rules
  ArrowSide arrow = ArrowSide::None;
};

struct PlaceCase : hftest::Case {
  std::vector<Wish> wishes;
  std::vector<Expect> expect;
  /// Most any prompt may move from its place.
  float mostMove = 2000;
};

class PlacementRules : public ::testing::TestWithParam<PlaceCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementRules,
    ::testing::Values(
        PlaceCase{"InsideStaysPut", {At(540, 900)}, {{hf::Vector2{540, 900}}}},
        // Cut by the right edge: slid in, still over its task, pointing down at it.
        PlaceCase{"CutByTheRightEdgeSlidesIn", {At(980, 900)}, {{hf::Vector2{906, 900}, ArrowSide::Bottom}}},
        // A small slide keeps the plate over its task: no arrow.
        PlaceCase{"CutByTheTopSlidesBelowTheMenu", {At(540, 1690)}, {{hf::Vector2{540, 1665}}}},
        PlaceCase{"AsWideAsTheScreenFitsBetweenTheMargins", {{{1000, 80}, {700, 900}, {700, 800}, true}},
                  {{hf::Vector2{556, 900}, ArrowSide::Bottom}}},
        // Its task off the left edge: at the edge, the arrow to the left of it and inside too.
        PlaceCase{"TaskOffScreenPointsToIt", {{{300, 80}, {-300, 900}, {-350, 880}, false}},
                  {{hf::Vector2{24 + 0.42f * 80 + 150, 900}, ArrowSide::Left}}},
        // Hardly moved, but its task is out of view below: it shows the way.
        PlaceCase{"TaskJustOffTheBottomPointsDown", {{{300, 80}, {540, 60}, {540, -30}, false}},
                  {{hf::Vector2{540, 24 + 0.42f * 80 + 40}, ArrowSide::Bottom}}},
        PlaceCase{"TaskBehindTheCameraPointsItsWay", {{{300, 80}, {540, -8000}, {540, -8000}, false}},
                  {{hf::Vector2{540, 24 + 0.42f * 80 + 40}, ArrowSide::Bottom}},
                  10000},
        // Overlapping by 50 of their 80 pixels of height: each moves half of 70 (the overlap and
        // the gap) up or down, far less than sideways.
        PlaceCase{"TwoOverlappingMakeRoomForEachOther", {At(500, 1000), At(560, 1030)},
                  {{hf::Vector2{500, 965}}, {hf::Vector2{560, 1065}}}},
        // One against the top edge cannot give way: the other takes the whole move.
        PlaceCase{"TwoOverlappingAtTheTopTheLowerMovesAll", {At(540, 1665), At(600, 1640)},
                  {{hf::Vector2{540, 1665}}, {hf::Vector2{600, 1565}}}},
        PlaceCase{"ThreeInARow", {At(300, 1000), At(540, 1000), At(780, 1000)}, {{}, {}, {}}, 80 + 20 + 34}),
    hftest::CaseName());

TEST_P(PlacementRules, EveryPromptStaysInsideApartAndNearItsPlace) {
  const PlaceCase& c = GetParam();
  const prompts::Rules rules = ScreenRules();
  std::vector<prompts::Spot> spots = prompts::Place(c.wishes, rules);
  ASSERT_EQ(spots.size(), c.wishes.size());
  for (size_t i = 0; i < spots.size(); ++i) {
    SCOPED_TRACE("prompt " + std::to_string(i));
    const prompts::Spot& s = spots[i];
    EXPECT_TRUE(s.whole.Inside(rules.room)) << s.whole.lo.x << "," << s.whole.lo.y << " " << s.whole.hi.x << ","
                                            << s.whole.hi.y;
    EXPECT_LE((s.centre - c.wishes[i].home).Magnitude(), c.mostMove);
    if (c.expect[i].centre) {
      EXPECT_NEAR(s.centre.x, c.expect[i].centre->x, 0.5f);
      EXPECT_NEAR(s.centre.y, c.expect[i].centre->y, 0.5f);
      EXPECT_EQ(s.arrow, c.expect[i].arrow);
    }
    for (size_t j = i + 1; j < spots.size(); ++j)
      EXPECT_FALSE(s.whole.Overlaps(spots[j].whole, rules.gap - 0.5f)) << "with prompt " << j;
  }
}

TEST(PlacementRules, TheArrowSitsOnThePlateAndLeansTowardItsTask) {
  // Pulled in from the right edge with its task below and to the right: the arrow hangs under the
  // plate at the task's side.
  std::vector<prompts::Spot> s = prompts::Place({{{300, 80}, {1200, 900}, {1100, 600}, false}}, ScreenRules());
  ASSERT_EQ(s[0].arrow, ArrowSide::Bottom);
  EXPECT_NEAR(s[0].arrowBox.hi.y, s[0].centre.y - 40, 0.01f) << "its base on the plate's lower edge";
  EXPECT_GT(s[0].arrowBox.Center().x, s[0].centre.x + 60);
  EXPECT_LE(s[0].arrowBox.hi.x, s[0].centre.x + 150) << "never past the plate's end";
}

// ------------------------------------------------------------------ in a room

constexpr float kW = 1080, kH = 1920;
// Canvas units to the metre as the content's prompts have them.
constexpr float kUnit = 0.0026f;

struct Room {
  hf::Engine engine;
  hf::Node* eye;
  std::vector<std::string> trace;
  Room() {
    engine.SetScreenSize(static_cast<int>(kW), static_cast<int>(kH));
    eye = engine.CreateNode("Main Camera");
    eye->SetTag(hf::Camera::kMainCameraTag);
    eye->AddComponent<hf::Camera>();
    hf::Trace::SetSink([this](const std::string& line) { trace.push_back(line); });
  }
  ~Room() { hf::Trace::SetSink(nullptr); }
  // A task with its tap box and its start prompt of `size` canvas units half a metre above it.
  PromptPlacement* Task(const char* name, hf::Vector3 at, hf::Vector2 size = {400, 110}) {
    hf::Node* task = engine.CreateNode(name);
    task->SetPosition(at);
    task->AddComponent<hf::BoxCollider>();
    hf::Node* n = task->CreateChild("Canvas");
    n->AddComponent<hf::RectTransform>()->sizeDelta = size;
    n->AddComponent<hf::Canvas>()->renderMode = hf::CanvasRenderMode::WorldSpace;
    n->SetLocalPosition({0, 0.5f, 0});
    n->SetLocalScale({kUnit, kUnit, kUnit});
    return n->AddComponent<PromptPlacement>();
  }
  std::vector<std::string> PromptLines() const { return hftest::TraceOf(trace, "prompt"); }
};

TEST(PromptPlacement, APromptIsDrawnWithTheInterfaceWhereTheRoomShowsIt) {
  Room room;
  PromptPlacement* p = room.Task("Sink", {0, 0, 5});
  room.engine.RunFrames(2);
  auto* canvas = p->GetComponent<hf::Canvas>();
  EXPECT_TRUE(canvas->IsPlacedOnScreen());
  // Where the room's perspective draws its plate.
  hf::Camera* cam = hf::Camera::Main();
  hf::Vector3 mid = cam->WorldToScreenPoint({0, 0.5f, 5});
  hf::Vector3 right = cam->WorldToScreenPoint({200 * kUnit, 0.5f, 5});
  const float halfWidth = right.x - mid.x;
  hf::UiRect r = p->GetComponent<hf::RectTransform>()->ScreenRect();
  EXPECT_NEAR(r.Center().x, mid.x, 0.5f);
  EXPECT_NEAR(r.Center().y, mid.y, 0.5f);
  EXPECT_NEAR(r.width, 2 * halfWidth, 0.5f);
  ASSERT_TRUE(p->Placed());
  EXPECT_EQ(p->Arrow(), ArrowSide::None);
  EXPECT_NEAR(p->Placed()->lo.x, r.x, 0.01f);

  // Hidden, it goes back into the room and no longer counts.
  p->GetNode()->SetActive(false);
  EXPECT_FALSE(canvas->IsPlacedOnScreen());
  EXPECT_FALSE(p->Placed());
}

TEST(PromptPlacement, ATaskOutOfViewGetsItsPromptOnScreenWithAnArrowTowardIt) {
  Room room;
  PromptPlacement* p = room.Task("Shelf", {6, 0, 5});
  room.engine.RunFrames(2);
  ASSERT_TRUE(p->Placed());
  EXPECT_EQ(p->Arrow(), ArrowSide::Right);
  EXPECT_LE(p->Placed()->hi.x, kW);
  EXPECT_GE(p->Placed()->lo.x, 0);
  hf::Node* arrow = p->GetNode()->Find("Arrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->ActiveInHierarchy());
  EXPECT_EQ(arrow->GetComponent<PromptArrow>()->side, ArrowSide::Right);
  // The arrow drawn is the one placed: at the plate's right end.
  hf::UiRect a = arrow->GetComponent<hf::RectTransform>()->ScreenRect();
  EXPECT_NEAR(a.x + a.width, p->Placed()->hi.x, 0.5f);

  // Its task comes into view: the prompt is over it again and the arrow goes.
  p->GetNode()->Parent()->SetPosition({0, 0, 5});
  room.engine.RunFrames(2);
  EXPECT_EQ(p->Arrow(), ArrowSide::None);
  EXPECT_FALSE(arrow->ActiveInHierarchy());
}

TEST(PromptPlacement, TheTraceSaysWherePromptsStandOnceTheyStandStill) {
  Room room;
  PromptPlacement* sink = room.Task("Sink", {-0.6f, 0, 5});
  PromptPlacement* oven = room.Task("Oven", {0.6f, 0, 5});
  room.engine.RunSeconds(1);
  std::vector<std::string> lines = room.PromptLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("prompt Sink ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("prompt Oven ", 0), 0u) << lines[1];
  room.engine.RunSeconds(1);
  EXPECT_EQ(room.PromptLines().size(), 2u) << "nothing moved, nothing more to say";

  // The room turns for half a second: nothing while it turns, the new places once it stops.
  for (int i = 0; i < 30; ++i) {
    room.eye->SetRotation(hf::Quaternion::Euler(0, static_cast<float>(i) * 0.2f, 0));
    room.engine.Step();
  }
  EXPECT_EQ(room.PromptLines().size(), 2u);
  room.engine.RunSeconds(0.5);
  EXPECT_EQ(room.PromptLines().size(), 4u);

  // Hidden while a task is played and shown again where they were: reported again.
  for (PromptPlacement* p : {sink, oven}) p->GetNode()->SetActive(false);
  room.engine.RunSeconds(0.5);
  EXPECT_EQ(room.PromptLines().size(), 4u);
  for (PromptPlacement* p : {sink, oven}) p->GetNode()->SetActive(true);
  room.engine.RunSeconds(0.5);
  EXPECT_EQ(room.PromptLines().size(), 6u);
  // One hidden: the other is reported alone.
  oven->GetNode()->SetActive(false);
  room.engine.RunSeconds(0.5);
  EXPECT_EQ(room.PromptLines().size(), 7u);
}

TEST(PromptPlacement, TwoPromptsOverTheSamePlaceAreDrawnApart) {
  Room room;
  PromptPlacement* a = room.Task("Sink", {0, 0, 5});
  PromptPlacement* b = room.Task("Tap", {0.1f, 0.05f, 5});
  room.engine.RunFrames(2);
  ASSERT_TRUE(a->Placed() && b->Placed());
  EXPECT_FALSE(a->Placed()->Overlaps(*b->Placed()));
  hf::UiRect ra = a->GetComponent<hf::RectTransform>()->ScreenRect();
  hf::UiRect rb = b->GetComponent<hf::RectTransform>()->ScreenRect();
  EXPECT_FALSE(Box({ra.Min(), ra.Max()}).Overlaps({rb.Min(), rb.Max()})) << "as drawn, too";
}

}  // namespace
