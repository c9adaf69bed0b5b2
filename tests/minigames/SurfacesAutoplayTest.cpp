// A small room with a task on each kind of surface the level generator uses —
// boards on the floor, a coffee corner on a table, a wall to paint on a side
// wall out of view at rest — built from the generated prefabs and meshes: it
// passes its scene checks (the room camera reaches every tap), and the real
// autoplay driver turns the room, taps each task and wins it.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Trace.h"
#include "game/autoplay/AutoplayDriver.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

// Poses as the level generator gives them.
const std::vector<Placement> kRoom = {
    {"Coffee", "CoffeeModel", {1.3f, 0.785f, 0}, {0, 90, 0}},
    {"Board", "BoardModel", {1.6f, 0, 1.65f}, {0, 68.6f, 0}},
    {"Coloring", "ColoringModel", {3, 1.6f, 3.96f}, {0, 0, 0}},
};

class SurfacesAutoplayTest : public MiniGameTest {};

TEST_F(SurfacesAutoplayTest, EveryTaskIsReachableAndTheDriverWinsThemAll) {
  AddAudio();
  // The game's own level base (menus and reward panel included), as a level scene has it.
  hf::Json level = hf::Json::array();
  hf::Json scene = {{"nodes", hf::Json::array()}};
  for (const Placement& p : kRoom) {
    level.push_back({{"prefab", p.task}, {"position", {p.position.x, p.position.y, p.position.z}},
                     {"rotation", {p.rotation.x, p.rotation.y, p.rotation.z}}});
  }
  scene["nodes"].push_back({{"prefab", "LevelBase"}, {"set", {{"Level", {{"children", level}}}}}});
  for (const Placement& p : kRoom)
    scene["nodes"].push_back({{"prefab", p.model}, {"position", {p.position.x, p.position.y, p.position.z}},
                              {"rotation", {p.rotation.x, p.rotation.y, p.rotation.z}}});
  LoadJson(scene);
  std::vector<std::string> faults = Faults();
  EXPECT_TRUE(std::none_of(faults.begin(), faults.end(),
                           [](const std::string& f) { return f.find("/LevelBase/Level/") != std::string::npos; }))
      << ::testing::PrintToString(faults);

  AutoplayDriver driver;
  hf::Trace::SetSink([&](const std::string& line) {
    trace.push_back(line);
    driver.OnTraceLine(line);
  });
  auto won = [&](const char* task) { return HasTrace(std::string("task ") + task + " won"); };
  for (int frame = 0; frame < 60 * 600 && !(won("Coffee") && won("Board") && won("Coloring")); ++frame) {
    driver.Update(engine.GetTime().unscaledTime, engine.GetInput());
    engine.Step();
    ASSERT_FALSE(driver.Failed()) << ::testing::PrintToString(TraceOf("autoplay")) << ::testing::PrintToString(TraceOf("task")) << ::testing::PrintToString(errors);
  }
  EXPECT_TRUE(won("Coffee"));
  EXPECT_TRUE(won("Board"));
  EXPECT_TRUE(won("Coloring"));
  // The wall is out of view at rest: the driver turned the room to reach it.
  std::vector<std::string> moves = TraceOf("autoplay");
  EXPECT_TRUE(std::any_of(moves.begin(), moves.end(),
                          [](const std::string& l) { return l.rfind("autoplay swipe toward", 0) == 0; }))
      << ::testing::PrintToString(moves);
}

}  // namespace
