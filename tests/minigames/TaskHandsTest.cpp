// A task plays with the level's own hands: each family that moves a hand when it
// starts moves the one the level manager holds, the left, the right or the player's.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/foundation/BaseAction.h"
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

class TaskHandsTest : public MiniGameTest, public ::testing::WithParamInterface<HandCase> {
 protected:
  /// Loads the row's level and finds its task and its hand.
  void LoadRow() {
    const HandCase& c = GetParam();
    Load({c.placement});
    task = Task<LevelStatus>(c.placement.task);
    ASSERT_TRUE(task);
    hand = Find(std::string("/LevelBase/Main Camera/") + c.hand);
    ASSERT_TRUE(hand);
  }
  LevelStatus* task = nullptr;
  hf::Node* hand = nullptr;
};

TEST_P(TaskHandsTest, TheStartMovesTheLevelsHand) {
  const HandCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LoadRow());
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

// ------------------------------------------------------------------ while the task is played

template <class C>
std::string RowName(const ::testing::TestParamInfo<C>& info) { return std::string(info.param.name); }

// Another hand does the work: the player's would only idle in a corner of the view.
using IdleHandTest = TaskHandsTest;

TEST_P(IdleHandTest, ThePlayersHandLeavesTheViewWhileTheTaskIsPlayed) {
  const HandCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LoadRow());
  const float rest = hand->LocalPosition().z;
  Tap(task->GetNode());
  Seconds(c.seconds);
  EXPECT_LT(hand->LocalPosition().z, rest - 1.5f) << "behind the camera, out of view";
}

INSTANTIATE_TEST_SUITE_P(
    Families, IdleHandTest,
    ::testing::Values(
        HandCase{"Wallpaper", {"Wallpaper", "WallpaperModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}}, "PlayerHand", 1.5},
        HandCase{"Board", {"Board", "BoardModel", {0.6f, 0, 0}, {0, 90, 0}}, "PlayerHand", 2}),
    RowName<HandCase>);

// The working hand is turned so its back takes the room's light and its arm leaves the view by a
// corner; the next task gets it as it was.
using TurnedHandTest = TaskHandsTest;

TEST_P(TurnedHandTest, TheWorkingHandIsTurnedWhileItWorksAndTurnedBackAfterASkip) {
  const HandCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LoadRow());
  const hf::Quaternion rest = hand->LocalRotation();
  Tap(task->GetNode());
  Seconds(c.seconds);
  EXPECT_GT(hf::Quaternion::Angle(hand->LocalRotation(), rest), 30) << c.hand << " held as it rests";
  BaseAction::SkipGame(c.placement.task);
  Seconds(0.5);
  EXPECT_NEAR(hf::Quaternion::Angle(hand->LocalRotation(), rest), 0, 0.01f) << "the next task gets it turned as before";
}

INSTANTIATE_TEST_SUITE_P(
    Families, TurnedHandTest,
    ::testing::Values(
        HandCase{"WallpaperRight", {"Wallpaper", "WallpaperModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}}, "RightHand", 1.5},
        HandCase{"CabinetPlayer", {"Cabinet", "CabinetModel", {3.4f, 0, 0}, {0, 90, 0}}, "PlayerHand", 2}),
    RowName<HandCase>);

// The hand holds the tool of the work while it is done, and goes on to other tasks without it.
using BoardSanderTest = MiniGameTest;

TEST_F(BoardSanderTest, TheRightHandSandsWithABlockAndGoesOnWithoutItAfterASkip) {
  Load({{"Board", "BoardModel", {0.6f, 0, 0}, {0, 90, 0}}});
  LevelStatus* task = Task<LevelStatus>("Board");
  ASSERT_TRUE(task);
  hf::Node* sander = Find("/LevelBase/Main Camera/RightHand/Sander");
  ASSERT_TRUE(sander);
  EXPECT_FALSE(sander->ActiveSelf()) << "other tasks use the right hand bare";
  Tap(task->GetNode());
  Seconds(1.5);
  EXPECT_TRUE(sander->ActiveSelf()) << "the worn boards are rubbed bare-handed";
  BaseAction::SkipGame("Board");
  Seconds(0.5);
  EXPECT_FALSE(sander->ActiveSelf());
}

}  // namespace
