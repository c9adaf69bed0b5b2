// Every camera a task turns on keeps the width of its view on a taller screen: the
// lens is the task's own framing on a 9:16 screen (1080 x 1920) and, on a 9:20 one
// (1080 x 2400), as much wider as keeps the horizontal field the same, whether the
// task is seen through the level's task camera or through a camera of its own.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/furniture/SwitchFurniture.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

struct LensCase {
  const char* name;
  Placement placement;
  float designed;  // the task's framing, degrees on a 9:16 screen
  /// What brings the camera in question on, after the tap (none: the tap itself).
  std::function<void(MiniGameTest&)> then;
};
void PrintTo(const LensCase& c, std::ostream* os) { *os << c.name; }

class TaskLensTest : public MiniGameTest, public ::testing::WithParamInterface<LensCase> {
 public:
  using MiniGameTest::Click;
  using MiniGameTest::Tap;
  using MiniGameTest::Task;

  /// The live lens once the task's camera has been turned on, on a screen of 1080 x `height`.
  float LiveLens(int height) {
    const LensCase& c = GetParam();
    engine.SetScreenSize(1080, height);
    hf::Prefs::Install(hf::PrefStore::InMemory());  // a task won on the first screen starts afresh
    Load({c.placement});
    LevelStatus* task = Task<LevelStatus>(c.placement.task);
    if (!task) return -1;
    Tap(task->GetNode());
    Seconds(2.5);
    if (c.then) {
      c.then(*this);
      Seconds(1.5);
    }
    hf::VirtualCamera* live = hf::VirtualCamera::Live();
    return live ? live->FieldOfView() : -1;
  }
  /// The tangent of half the horizontal field of a lens on a screen of 1080 x `height`.
  static float HalfWidth(float lens, int height) {
    return std::tan(lens * 0.5f * hf::Mathf::Deg2Rad) * 1080.0f / static_cast<float>(height);
  }
};

TEST_P(TaskLensTest, TheViewKeepsItsWidthOnATallerScreen) {
  const float designed = LiveLens(1920);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_NEAR(designed, GetParam().designed, 0.01f) << "as framed, on the screen it was framed for";
  const float taller = LiveLens(2400);
  EXPECT_GT(taller, designed);
  EXPECT_NEAR(HalfWidth(taller, 2400), HalfWidth(designed, 1920), 1e-4f)
      << taller << " degrees at 1080 x 2400 against " << designed << " at 1080 x 1920";
}

const Placement kSwitch{"SwitchFurniture", "SwitchFurnitureModel", {3.4f, 0, 0}, {0, 90, 0}};

void ChooseTheFirstChair(MiniGameTest& t) {
  auto& lens = static_cast<TaskLensTest&>(t);
  auto* furniture = lens.Task<SwitchFurniture>("SwitchFurniture");
  lens.Tap(hf::RectTransform::Of(furniture->switchContent->GetNode()->Find("List/Item0"))->ScreenCenter());
  lens.Click(furniture->ReplaceBtn());
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, TaskLensTest,
    ::testing::Values(
        LensCase{"Barbell", {"Barbell", "BarbellModel", {1.2f, 0, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"Board", {"Board", "BoardModel", {0.6f, 0, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"Brick", {"Brick", "BrickModel", {0.6f, 0, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"Cabinet", {"Cabinet", "CabinetModel", {3.4f, 0, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"Classify", {"Classify", "ClassifyModel", {0.4f, 0.75f, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"Coffee", {"Coffee", "CoffeeModel", {1.5f, 0.785f, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"Coloring", {"Coloring", "ColoringModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}}, 78, nullptr},
        LensCase{"Fire", {"Fire", "FireModel", {3.4f, 0, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"FixMirror", {"FixMirror", "FixMirrorModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}}, 75, nullptr},
        LensCase{"FridgeOneDoor", {"FridgeOneDoor", "FridgeOneDoorModel", {3.4f, 0, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"FridgeTwoDoor", {"FridgeTwoDoor", "FridgeTwoDoorModel", {3.4f, 0, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"FridgeWide", {"FridgeWide", "FridgeWideModel", {3.4f, 0, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"Garbage", {"Garbage", "", {1.0f, 0, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"Garbage2", {"Garbage2", "", {1.0f, 0, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"Microwave", {"Microwave", "MicrowaveModel", {3.4f, 0, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"Puzzle", {"Puzzle", "PuzzleModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}}, 75, nullptr},
        LensCase{"Righting", {"Righting", "RightingModel", {3.95f, 1.6f, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"SpiderWeb", {"SpiderWeb", "", {3.5f, 2.8f, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"Stains", {"Stains", "StainsModel", {3.4f, 0, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"StainsKnife", {"StainsKnife", "StainsKnifeModel", {1.2f, 0.785f, 0}, {0, 90, 0}}, 60, nullptr},
        LensCase{"Wallpaper", {"Wallpaper", "WallpaperModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}}, 78, nullptr},
        LensCase{"SwitchFurnitureChoosing", kSwitch, 60, nullptr},
        LensCase{"SwitchFurnitureChosen", kSwitch, 60, ChooseTheFirstChair}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
