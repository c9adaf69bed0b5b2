// A task plays with the level's own hands: each family that moves a hand when it
// starts moves the one the level manager holds, the left, the right or the player's.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

struct HandCase {
  const char* name;
  Placement placement;
  /// The hand below the level's main camera: "LeftHand", "RightHand" or "PlayerHand".
  const char* hand;
  /// How long after the tap the hand is well on its way.
  double seconds;
};
void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class TaskHandsTest : public MiniGameTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(TaskHandsTest, TheStartMovesTheLevelsHand) {
  const HandCase& c = GetParam();
  Load({c.placement});
  LevelStatus* task = Task<LevelStatus>(c.placement.task);
  ASSERT_TRUE(task);
  hf::Node* hand = Find(std::string("/LevelBase/Main Camera/") + c.hand);
  ASSERT_TRUE(hand);
  const hf::Vector3 rest = hand->LocalPosition();
  Tap(task->GetNode());
  Seconds(c.seconds);
  EXPECT_GT(hf::Vector3::Distance(hand->LocalPosition(), rest), 0.05f) << c.hand << " stayed where it was";
}

INSTANTIATE_TEST_SUITE_P(
    Families, TaskHandsTest,
    ::testing::Values(
        HandCase{"MicrowaveLeft", {"Microwave", "MicrowaveModel", {3.4f, 0, 0}, {0, 90, 0}}, "LeftHand", 1},
        HandCase{"MicrowaveRight", {"Microwave", "MicrowaveModel", {3.4f, 0, 0}, {0, 90, 0}}, "RightHand", 1.5},
        HandCase{"BoardLeft", {"Board", "BoardModel", {0.6f, 0, 0}, {0, 90, 0}}, "LeftHand", 1},
        HandCase{"ColoringLeft", {"Coloring", "ColoringModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}}, "LeftHand", 0.5},
        // Back from the level manager's away-and-back, the idle hand leaves the corner.
        HandCase{"ColoringPlayer", {"Coloring", "ColoringModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}}, "PlayerHand", 1.5},
        HandCase{"StainsLeft", {"Stains", "StainsModel", {3.4f, 0, 0}, {0, 90, 0}}, "LeftHand", 0.5},
        HandCase{"StainsKnifeLeft", {"StainsKnife", "StainsKnifeModel", {1.2f, 0.785f, 0}, {0, 90, 0}}, "LeftHand", 0.5},
        HandCase{"RightingLeft", {"Righting", "RightingModel", {3.95f, 1.6f, 0}, {0, 90, 0}}, "LeftHand", 1},
        HandCase{"RightingRight", {"Righting", "RightingModel", {3.95f, 1.6f, 0}, {0, 90, 0}}, "RightHand", 1},
        HandCase{"RightingPlayer", {"Righting", "RightingModel", {3.95f, 1.6f, 0}, {0, 90, 0}}, "PlayerHand", 1.5},
        // The level manager's own away-and-back is over by then: only the cabinet's reach is left.
        HandCase{"CabinetPlayer", {"Cabinet", "CabinetModel", {3.4f, 0, 0}, {0, 90, 0}}, "PlayerHand", 1.5}),
    [](const ::testing::TestParamInfo<HandCase>& info) { return std::string(info.param.name); });

}  // namespace
