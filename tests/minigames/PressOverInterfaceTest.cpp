// A press that begins over the interface belongs to it, in every family that takes
// presses anywhere on the screen and in the room's swipe: the same stroke, begun on
// the Settings button, does nothing to the task; begun in the room, the task reacts.
// The real level base is used for its menu (the test level has no Settings button).

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/paint/PaintSurface.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/barbell/Barbell.h"
#include "game/minigames/barbell/DumbbellPlate.h"
#include "game/minigames/cabinet/Cabinet.h"
#include "game/minigames/drag/Board.h"
#include "game/minigames/fire/Fire.h"
#include "game/minigames/fridge/Fridge.h"
#include "game/minigames/painting/Coloring.h"
#include "game/minigames/painting/Stains.h"
#include "game/minigames/painting/StainsKnife.h"
#include "game/minigames/righting/Righting.h"
#include "game/minigames/spiderweb/SpiderWeb.h"
#include "game/minigames/wallpaper/Wallpaper.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

// The using declarations make protected fixture members public, because the functions in the case
// table work on a PressTest from outside the class.
class PressTest : public MiniGameTest {
 public:
  using MiniGameTest::Click;
  using MiniGameTest::Find;
  using MiniGameTest::Frames;
  using MiniGameTest::ScreenPointOf;
  using MiniGameTest::Seconds;
  using MiniGameTest::Task;
  using MiniGameTest::game;

  /// The real level base with `p` placed in it (no task when `p.task` is empty).
  void LoadReal(const Placement& p) {
    auto vec = [](hf::Vector3 v) { return hf::Json::array({v.x, v.y, v.z}); };
    // Stays an empty array when no task is named, which is how the room swipe gets a level without
    // a task.
    hf::Json tasks = hf::Json::array();
    if (!p.task.empty())
      tasks.push_back({{"prefab", p.task}, {"position", vec(p.position)}, {"rotation", vec(p.rotation)}});
    hf::Json scene = {{"nodes", hf::Json::array()}};
    // The task goes in as an override of the children of the prefab's Level node, while the model
    // below becomes a root of its own at the same pose.
    scene["nodes"].push_back({{"prefab", "LevelBase"}, {"set", {{"Level", {{"children", tasks}}}}}});
    if (!p.model.empty())
      scene["nodes"].push_back({{"prefab", p.model}, {"position", vec(p.position)}, {"rotation", vec(p.rotation)}});
    LoadJson(scene);
  }
  // Takes the first child of Level, which is the task because LoadReal places at most one. Gives
  // null when there is no child or it lacks a T.
  template <class T>
  T* Only() {
    hf::Node* level = Find("/LevelBase/Level");
    return level && level->ChildCount() > 0 ? level->GetChild(0)->GetComponent<T>() : nullptr;
  }
  /// Taps the task and steps until `ready` holds (at most 10 s).
  template <class T>
  void StartUntil(const std::function<bool(T&)>& ready) {
    T* task = Only<T>();
    ASSERT_TRUE(task);
    Tap(task->GetNode());
    // 600 steps are 10 seconds at the default frame time of 1/60. The loop also ends on running
    // out of steps, so the condition is asked once more below.
    for (int i = 0; i < 600 && !ready(*task); ++i) engine.Step();
    ASSERT_TRUE(ready(*task)) << "the task never took input";
  }
  // Needs a loaded scene, since `menu` is set by LoadJson.
  hf::Vector2 SettingsPoint() {
    hf::UiRect r = hf::RectTransform::Of(menu->GetNode()->Find("Settings"))->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  /// Down at `start`, through every point of `stroke` (four frames a leg), up at its end.
  void Press(hf::Vector2 start, const std::vector<hf::Vector2>& stroke) {
    // Each leg is cut into quarters: from x 540 to 560 the finger passes 545, 550, 555 and 560.
    // When `start` is already the first point, that leg has no length and the finger is held still
    // for four frames. Begun on Settings, the same leg drags from the button into the room.
    Down(start);
    hf::Vector2 at = start;
    for (hf::Vector2 p : stroke) {
      for (int k = 1; k <= 4; ++k) MoveTo(at + (p - at) * (static_cast<float>(k) / 4));
      at = p;
    }
    Up(at);
  }
};

// One family's stroke and how to see its effect. The table is built before any fixture exists, so
// whatever depends on the loaded level is a function that receives the fixture when the test runs.
struct PressCase {
  const char* name;
  Placement placement;
  /// Brings the task to where it takes the stroke.
  std::function<void(PressTest&)> ready;
  /// Screen points the finger goes through, in the room.
  std::function<std::vector<hf::Vector2>(PressTest&)> stroke;
  /// What the stroke changes when the task takes it.
  std::function<float(PressTest&)> state;
};
// GoogleTest uses this to show the parameter by its name. Without it, a failure would print the
// raw bytes of the struct.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

enum class Start { OnSettings, InTheRoom };
void PrintTo(Start s, std::ostream* os) { *os << (s == Start::OnSettings ? "OnSettings" : "InTheRoom"); }

class PressOverInterfaceTest : public PressTest, public ::testing::WithParamInterface<std::tuple<PressCase, Start>> {};

// Both starts run the same stroke and differ only in where the finger goes down. The run begun in
// the room is the control: it proves that the stroke would have changed the state, so an unchanged
// state after a press on Settings means something.
TEST_P(PressOverInterfaceTest, OnlyAPressBegunInTheRoomReachesTheTask) {
  const auto& [c, start] = GetParam();
  LoadReal(c.placement);
  c.ready(*this);
  // A fatal assertion inside `ready` leaves only that function, so the test has to stop itself
  // here before it uses a task that never got going.
  ASSERT_FALSE(HasFatalFailure());
  // Worked out only after `ready`, because some strokes depend on the loaded task and on what the
  // camera shows by then.
  std::vector<hf::Vector2> stroke = c.stroke(*this);
  ASSERT_FALSE(stroke.empty());
  const float before = c.state(*this);
  Press(start == Start::OnSettings ? SettingsPoint() : stroke.front(), stroke);
  const float after = c.state(*this);
  // Compared exactly, without a tolerance: a press begun on the interface must not move the state
  // even slightly.
  if (start == Start::OnSettings) EXPECT_EQ(after, before) << "the press began on Settings";
  else EXPECT_NE(after, before) << "the task did not take the press";
}

// Looks the task up on each call, so the table holds no pointer to a scene that is not loaded yet.
template <class T>
std::function<float(PressTest&)> Of(std::function<float(T&)> f) {
  return [f](PressTest& t) { return f(*t.Only<T>()); };
}
// `settle` lets the level run on for some seconds after the task is ready, before the stroke is
// worked out and the state is first read.
template <class T>
std::function<void(PressTest&)> Until(std::function<bool(T&)> f, double settle = 0) {
  return [f, settle](PressTest& t) {
    t.StartUntil<T>(f);
    t.Seconds(settle);
  };
}
// For strokes at fixed screen points, where the fixture is not needed.
std::function<std::vector<hf::Vector2>(PressTest&)> At(std::vector<hf::Vector2> points) {
  return [points](PressTest&) { return points; };
}
// Takes a pointer to member, so the table can name the surface of a task that does not exist yet.
// The stroke is computed from the actual surface once the level is loaded.
template <class T>
std::function<std::vector<hf::Vector2>(PressTest&)> Rub(hf::Ptr<hf::PaintSurface> T::*surface) {
  return [surface](PressTest& t) { return autoplay::RubStroke(*(t.Only<T>()->*surface), 28); };
}

// A state only has to differ after a stroke the task took, so yes-or-no answers are turned into 0
// and 1, and the spider web adds its flag to the hand's height to let either one show. A stroke of
// a single point is a press held in place. RoomSwipe places no task and reads the camera's turn
// instead.
const PressCase kCases[] = {
    {"BarbellDrop", {"Barbell", "BarbellModel", {1.2f, 0, 0}, {0, 90, 0}},
     Until<Barbell>([](Barbell& b) { return b.IsPlay(); }), At({{540, 900}}),
     Of<Barbell>([](Barbell& b) {
       // 0 while the current plate still hangs under `gamePoint`, 1 once it has another parent or
       // another plate is current.
       return b.CurrentPlate()->GetNode()->Parent() == b.gamePoint.Get() ? 0.0f : 1.0f;
     })},
    {"FireFanning", {"Fire", "FireModel", {3.4f, 0, 0}, {0, 90, 0}}, Until<Fire>([](Fire& f) { return f.IsPlay(); }),
     At({{540, 900}}), Of<Fire>([](Fire& f) { return f.CheckTime() > 0 ? 1.0f : 0.0f; })},
    {"CabinetPush", {"Cabinet", "CabinetModel", {3.4f, 0, 0}, {0, 90, 0}},
     Until<Cabinet>([](Cabinet& c) { return c.IsPlay(); }), At({{540, 900}, {560, 900}}),
     Of<Cabinet>([](Cabinet& c) { return c.TidyUpElapsed(); })},
    {"StainsRubbing", {"Stains", "StainsModel", {3.4f, 0, 0}, {0, 90, 0}},
     Until<Stains>([](Stains& s) { return s.IsPlay(); }, 0.3), Rub(&Stains::stainsPaintable),
     Of<Stains>([](Stains& s) { return s.stainsPaintable->Coverage(); })},
    {"KnifeRubbing", {"StainsKnife", "StainsKnifeModel", {1.2f, 0.785f, 0}, {0, 90, 0}},
     [](PressTest& t) {
       // Until returns a function, which is called on the spot so that the tool can be switched
       // afterwards.
       Until<StainsKnife>([](StainsKnife& k) { return k.IsPlay(); }, 0.4)(t);
       StainsKnife* knife = t.Only<StainsKnife>();
       // The rag has to be picked before the stroke, and the assertion below confirms that the
       // click really switched the tool.
       t.Click(knife->switchTools->GetChild(StainsKnife::kRag)->GetComponent<hf::Button>());
       ASSERT_TRUE(knife->IsSwitchTool());
       t.Seconds(1);
     },
     Rub(&StainsKnife::stainsPaintable), Of<StainsKnife>([](StainsKnife& k) { return k.stainsPaintable->Coverage(); })},
    {"BoardRubbing", {"Board", "BoardModel", {0.6f, 0, 0}, {0, 90, 0}}, Until<Board>([](Board& b) { return b.IsPlay(); }),
     At({{300, 700}, {350, 700}}), Of<Board>([](Board& b) { return b.CurWornBoardWeight(); })},
    {"ColoringPatches", {"Coloring", "ColoringModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}},
     Until<Coloring>([](Coloring& c) { return c.IsPlay() && c.NowProgress() == 1; }, 0.3),
     Rub(&Coloring::wallPaintable), Of<Coloring>([](Coloring& c) { return c.wallPaintable->Coverage(); })},
    {"WallpaperTearing", {"Wallpaper", "WallpaperModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}},
     Until<Wallpaper>([](Wallpaper& w) { return w.IsPlay(); }), At({{540, 900}, {560, 900}}),
     Of<Wallpaper>([](Wallpaper& w) { return w.TearWeight(); })},
    {"RightingSwipe", {"Righting", "RightingModel", {3.95f, 1.6f, 0}, {0, 90, 0}},
     Until<Righting>([](Righting& r) { return r.IsPlay(); }), At({{540, 1100}, {640, 1100}}),
     Of<Righting>([](Righting& r) { return r.CurrentTilt(); })},
    {"SpiderWebSweep", {"SpiderWeb", "", {3.5f, 2.8f, 0}, {0, 90, 0}},
     Until<SpiderWeb>([](SpiderWeb& w) { return w.IsPlay(); }), At({{540, 900}, {540, 1000}}),
     [](PressTest& t) { return t.Only<SpiderWeb>()->IsFirst() + t.game->PlayerHand()->GetNode()->LocalPosition().y; }},
    {"FridgeHeldOnABox", {"FridgeTwoDoor", "FridgeTwoDoorModel", {3.4f, 0, 0}, {0, 90, 0}},
     Until<Fridge>([](Fridge& f) { return f.IsPlay(); }),
     [](PressTest& t) { return std::vector<hf::Vector2>{t.ScreenPointOf(t.Only<Fridge>()->fridgeBox->GetChild(0))}; },
     Of<Fridge>([](Fridge& f) { return f.IsOpenBox() ? 1.0f : 0.0f; })},
    {"RoomSwipe", {"", "", {}, {}}, [](PressTest&) {}, At({{300, 900}, {600, 900}}),
     [](PressTest& t) { return t.game->mainCamera->LocalEulerAngles().y; }},
};

// Twelve cases with two starts each give 24 tests.
INSTANTIATE_TEST_SUITE_P(Families, PressOverInterfaceTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Start::OnSettings, Start::InTheRoom)),
                         [](const auto& info) {
                           // Yields names such as BarbellDrop_OnSettings. GoogleTest needs them
                           // unique and made of letters, digits and underscores, so a new case's
                           // name must keep to that.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Start::OnSettings ? "_OnSettings" : "_InTheRoom");
                         });

}  // namespace
