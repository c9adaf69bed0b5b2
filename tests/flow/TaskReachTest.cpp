// The room-camera reach check of `homefix validate`: a task's tap collider must
// be the first collider on the line from the room camera, and some yaw of the
// swipe must bring it into view.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "flow/FlowSupport.h"
#include "game/flow/TaskReach.h"
#include "support/Cases.h"

namespace hftest {
namespace {

struct ReachCase : hftest::Case {
  hf::Vector3 task;                     // where the task's tap box stands
  std::optional<hf::Vector3> blocker;   // a 0.5 m box elsewhere in the room
  bool blockerEnabled;
  const char* fault;                    // part of the one expected fault, or null
};


class TaskReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(TaskReachTest, ReportsWhatWouldTakeTheTapOrHideTheTask) {
  const ReachCase& c = GetParam();
  hf::Engine engine;
  hf::Node* root = engine.CreateNode("LevelBase");
  hf::Node* camera = root->CreateChild("RoomCamera");
  camera->SetPosition({-2.6f, 3, 0});
  camera->SetEulerAngles({24, 90, 0});
  hf::Node* level = root->CreateChild("Level");
  hf::Node* task = level->CreateChild("Task");
  task->SetPosition(c.task);
  task->AddComponent<hf::BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
  if (c.blocker) {
    hf::Node* block = engine.CreateNode("Crate");
    block->SetPosition(*c.blocker);
    block->AddComponent<hf::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    block->GetComponent<hf::BoxCollider>()->SetEnabled(c.blockerEnabled);
  }
  auto* game = root->AddComponent<GameManager>();
  game->mainCamera = camera;
  game->levelParent = level;

  hf::ValidationReport report;
  TaskReach::Check(*game, report);
  if (!c.fault) {
    EXPECT_TRUE(report.Ok()) << report.Faults().front();
  } else {
    ASSERT_EQ(report.Faults().size(), 1u);
    EXPECT_NE(report.Faults()[0].find(c.fault), std::string::npos) << report.Faults()[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, TaskReachTest,
    ::testing::Values(
        ReachCase{"OnTheBackWallInTheOpen", {3.4f, 1, 0}, std::nullopt, true, nullptr},
        ReachCase{"ACrateInFront", {3.4f, 1, 0}, hf::Vector3{1.0f, 1.9f, 0}, true, "would land on \"/Crate\""},
        ReachCase{"ACrateBehind", {3.0f, 1, 0}, hf::Vector3{3.8f, 0.8f, 0}, true, nullptr},
        ReachCase{"ASwitchedOffColliderInFront", {3.4f, 1, 0}, hf::Vector3{1.0f, 1.9f, 0}, false, nullptr},
        ReachCase{"OnASideWallSeenOnceTurned", {3.0f, 1.6f, 3.9f}, std::nullopt, true, nullptr},
        ReachCase{"BehindTheCamera", {-3.5f, 1, 0}, std::nullopt, true, "no turn of the room brings"},
        ReachCase{"OnTheSideWallNearTheCamera", {-1.5f, 1.6f, 3.9f}, std::nullopt, true, "no turn of the room"}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hftest
