// What the room and the tasks see of a press (Input, and the colliders' pointer
// events) when it begins over the interface and when it begins in the room, wherever
// it goes afterwards; and how far a press has strayed from where it came down.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"

namespace {

using hf::Vector2;

/// The interface covers the bottom-left 100 x 100 pixels.
class CornerUi : public hf::UiHitTester {
 public:
  bool IsPointerOverUi(Vector2 p) override { return p.x < 100 && p.y < 100; }
};

/// Every press lands on one collider.
class OnePicker : public hf::PointerPicker {
 public:
  hf::Node* node = nullptr;
  hf::Node* PickNode(Vector2) override { return node; }
};

class PointerLog : public hf::Component {
  HF_COMPONENT(PointerLog, hf::Component)
 public:
  std::vector<std::string> events;

 protected:
  void OnPointerDown() override { events.push_back("down"); }
  void OnPointerDrag() override { events.push_back("drag"); }
  void OnPointerUp() override { events.push_back("up"); }
};

/// What the room saw over a whole press, frame by frame.
struct Seen {
  int downs = 0, held = 0, ups = 0, touches = 0, rawDowns = 0;
  float movement = 0, axis = 0;
  std::vector<std::string> colliderEvents;
  bool operator==(const Seen&) const = default;
};
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "downs " << s.downs << ", held " << s.held << ", ups " << s.ups << ", touches " << s.touches
      << ", raw downs " << s.rawDowns << ", movement " << s.movement << ", axis " << s.axis << ", collider events "
      << s.colliderEvents.size();
}

struct PressCase {
  const char* name;
  Vector2 from;
  std::vector<Vector2> through;
  bool roomSeesIt;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PressOverInterfaceTest : public ::testing::TestWithParam<PressCase> {
 protected:
  void SetUp() override {
    engine.SetUiHitTester(&ui);
    engine.SetPointerPicker(&picker);
    picker.node = engine.CreateNode("Collider");
    log = picker.node->AddComponent<PointerLog>();
    engine.Step();
  }
  Seen Press(Vector2 from, const std::vector<Vector2>& through) {
    Seen s;
    auto look = [&] {
      s.downs += hf::Input::GetPointerDown();
      s.held += hf::Input::GetPointer();
      s.ups += hf::Input::GetPointerUp();
      s.touches = std::max(s.touches, hf::Input::TouchCount());
      s.rawDowns += engine.GetInput().PointerDown();
      s.movement += std::fabs(hf::Input::GetTouch(0).deltaPosition.x) + std::fabs(hf::Input::GetTouch(0).deltaPosition.y);
      s.axis += std::fabs(hf::Input::GetAxis("Mouse Y"));
    };
    log->events.clear();
    engine.GetInput().QueueDown(from);
    engine.Step();
    look();
    Vector2 at = from;
    for (Vector2 p : through) {
      engine.GetInput().QueueMove(at = p);
      engine.Step();
      look();
    }
    engine.GetInput().QueueUp(at);
    engine.Step();
    look();
    s.colliderEvents = log->events;
    return s;
  }

  hf::Engine engine;
  CornerUi ui;
  OnePicker picker;
  PointerLog* log = nullptr;
};

TEST_P(PressOverInterfaceTest, ThePressIsTheRoomsOnlyWhenItBeganInTheRoom) {
  const PressCase& c = GetParam();
  Seen got = Press(c.from, c.through);
  const int frames = static_cast<int>(c.through.size()) + 2;
  Seen seen{1, frames - 1, 1, 1, 1, 0, 0, {}};
  seen.colliderEvents.push_back("down");
  for (size_t i = 0; i < c.through.size(); ++i) seen.colliderEvents.push_back("drag");
  seen.colliderEvents.push_back("up");
  Seen none{0, 0, 0, 0, 1, 0, 0, {}};
  Seen want = c.roomSeesIt ? seen : none;
  // The movement is whatever the stroke made; only whether there was any is compared.
  EXPECT_EQ(got.movement > 0, c.roomSeesIt);
  EXPECT_EQ(got.axis > 0, c.roomSeesIt);
  got.movement = got.axis = 0;
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PressOverInterfaceTest,
    ::testing::Values(PressCase{"BegunOverTheInterfaceAndDraggedIntoTheRoom", {50, 50}, {{300, 300}, {400, 350}}, false},
                      PressCase{"BegunInTheRoomAndDraggedOverTheInterface", {300, 300}, {{50, 50}, {40, 60}}, true},
                      PressCase{"BegunInTheRoomAndStayingThere", {300, 300}, {{320, 310}, {340, 330}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PressOverInterfaceTest, APressInTheRoomAfterOneOverTheInterfaceIsTheRoomsAgain) {
  Press({50, 50}, {{300, 300}});
  Seen second = Press({300, 300}, {{320, 320}});
  EXPECT_EQ(second.downs, 1);
  EXPECT_EQ(second.ups, 1);
  EXPECT_EQ(second.colliderEvents, (std::vector<std::string>{"down", "drag", "up"}));
}

// ------------------------------------------------------------------ how far a press strays

struct TravelCase {
  const char* name;
  std::vector<Vector2> path;  // down at the first point, up at the last
  float travel;               // read on the up frame
};
void PrintTo(const TravelCase& c, std::ostream* os) { *os << c.name; }

class PressTravelTest : public ::testing::TestWithParam<TravelCase> {};

TEST_P(PressTravelTest, IsTheFarthestThePressHasBeenFromWhereItCameDown) {
  const TravelCase& c = GetParam();
  hf::InputState in;
  in.QueueDown(c.path.front());
  for (size_t i = 1; i + 1 < c.path.size(); ++i) in.QueueMove(c.path[i]);
  in.QueueUp(c.path.back());
  for (int i = 0; i < 2; ++i) in.BeginFrame();  // the down, then the moves with the up
  ASSERT_TRUE(in.PointerDown() || in.Pointer() || in.PointerUp());
  while (!in.PointerUp()) in.BeginFrame();
  EXPECT_NEAR(in.PressTravel(), c.travel, 1e-4f);
  in.BeginFrame();
  EXPECT_EQ(in.PressTravel(), 0) << "no press under way";
}

INSTANTIATE_TEST_SUITE_P(Paths, PressTravelTest,
                         ::testing::Values(TravelCase{"HeldStill", {{10, 10}, {10, 10}}, 0},
                                           TravelCase{"OutAndBack", {{10, 10}, {50, 40}, {10, 10}}, 50},
                                           TravelCase{"ReleasedFarAway", {{10, 10}, {13, 14}, {70, 90}}, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

HF_REGISTER_COMPONENT(PointerLog)
