// The level manager: room swipes, the hand and its tools, the view between the
// room and a task, and the end of each task and of the level.

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/ui/RawImage.h"
#include "flow/FlowSupport.h"
#include "support/Cases.h"

namespace hftest {
namespace {

// Checks the room view, the hand with its tools and the task camera, mostly by calling GameManager
// directly and then letting engine time run. The fixture loads the two-task level for each test,
// sends drags through the input queue and reads the results back from scene nodes. Several timings
// are checked from both sides, such as 0.45 s and 0.55 s around a wait of 0.5 s, so a changed
// delay means moving both samples. The swipe and tool suites run their rows on that same fixture.
constexpr float kTol = 1e-3f;

class LevelManagerTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    LoadLevel();
  }
  /// One finger down at `from`, moved by `by` over a few frames, then lifted.
  void Drag(hf::Vector2 from, hf::Vector2 by, int steps = 8) {
    auto& in = engine.GetInput();
    in.QueueDown(from);
    engine.Step();
    // One equal part of the way per frame: 100 pixels in 8 steps is 12.5 a frame. The cast
    // matters, since integer division would give 0 until the last step.
    for (int i = 1; i <= steps; ++i) {
      in.QueueMove(from + by * (static_cast<float>(i) / steps));
      engine.Step();
    }
    in.QueueUp(from + by);
    engine.Step();
  }
  hf::Node* RoomCamera() { return game->mainCamera.Get(); }
  float Yaw() { return RoomCamera()->LocalEulerAngles().y; }
  float Pitch() { return RoomCamera()->LocalEulerAngles().x; }
  hf::Node* Hand() { return game->PlayerHand()->GetNode(); }
  // The animator's integer that selects the hand's pose; 0 is the rest pose.
  int Status() { return game->PlayerHand()->Anim()->GetInteger("Status"); }
  int ToolsShown() {
    int n = 0;
    // Each active child adds 1. ActiveSelf looks at the child's own flag, so a hidden parent would
    // not change the count.
    for (int i = 0; i < game->toolsParent->ChildCount(); ++i) n += game->toolsParent->GetChild(i)->ActiveSelf();
    return n;
  }
  // Below the tasks and clear of every button.
  const hf::Vector2 kOpenFloor{540, 400};
};

TEST_F(LevelManagerTest, CountsEveryChildOfTheLevelParentAsATask) {
  EXPECT_EQ(game->CurLevelGameCount(), 2);
  EXPECT_FALSE(game->IsPlay());
  // x is the pitch and y the yaw, in degrees. The expected angles in the swipe tests are worked
  // out from this start of 10 and 90.
  EXPECT_NEAR(game->Offs().x, 10, kTol);
  EXPECT_NEAR(game->Offs().y, 90, kTol);
}

// ------------------------------------------------------------------ room swipe

struct SwipeCase : hftest::Case {
  hf::Vector2 by;  // pixels
  // A pixel is worth 0.1 degree from the starting 90, held between 65 and 115: 100 pixels give 90
  // + 10 = 100, -150 give 75, and 2000 would give 290 but stop at 115.
  float yaw;       // degrees after the swipe
};

using SwipeTest = hftest::Rows<LevelManagerTest, SwipeCase>;

TEST_P(SwipeTest, TurnsTheYawWithinItsBoundsAndNeverThePitch) {
  Drag(kOpenFloor, GetParam().by);
  EXPECT_NEAR(Yaw(), GetParam().yaw, kTol);
  EXPECT_NEAR(Pitch(), 10, kTol);
  // The stored angle has to be clamped along with the camera, because the next swipe continues
  // from it.
  EXPECT_NEAR(game->Offs().y, GetParam().yaw, kTol);
}

INSTANTIATE_TEST_SUITE_P(
    Swipes, SwipeTest,
    ::testing::Values(SwipeCase{"Right", {100, 0}, 100}, SwipeCase{"Left", {-150, 0}, 75},
                      SwipeCase{"FarRightStopsAtMax", {2000, 0}, 115}, SwipeCase{"FarLeftStopsAtMin", {-2000, 0}, 65},
                      SwipeCase{"UpAndDownDoNothing", {0, 600}, 90}, SwipeCase{"DiagonalUsesOnlyX", {80, -300}, 98}),
    hftest::CaseName());

TEST_F(LevelManagerTest, AtTheBoundTheNextSwipeBackStartsFromTheBound) {
  // 3000 pixels ask for 390 degrees and stop at 115, so 100 pixels back give 105. If the unclamped
  // 390 were kept, the way back would reach only 380 and the view would still sit at the bound.
  Drag(kOpenFloor, {3000, 0});
  Drag(kOpenFloor, {-100, 0});
  EXPECT_NEAR(Yaw(), 105, kTol);
}

TEST_F(LevelManagerTest, TwoFingersOrAFingerOverTheUiDoNotTurnTheRoom) {
  // One extra touch besides the dragging finger makes two.
  engine.GetInput().SetExtraTouchCount(1);
  Drag(kOpenFloor, {100, 0});
  EXPECT_NEAR(Yaw(), 90, kTol);
  engine.GetInput().SetExtraTouchCount(0);

  hf::Vector2 onBuild = hf::RectTransform::Of(Menu("Build"))->ScreenCenter();
  Drag(onBuild, {40, 0});  // stays on the button
  EXPECT_NEAR(Yaw(), 90, kTol);

  // 40 pixels give 94, which shows that swiping works again and that neither refused drag left a
  // hidden offset behind.
  Drag(kOpenFloor, {40, 0});
  EXPECT_NEAR(Yaw(), 94, kTol);
}

TEST_F(LevelManagerTest, NoSwipeWhileATaskIsPlayed) {
  game->GamePlay(LevelType::Default, "Fridge");
  // In an idle room this same drag ends at 100 degrees, so an unchanged 90 shows that play blocks
  // it.
  Drag(kOpenFloor, {100, 0});
  EXPECT_NEAR(Yaw(), 90, kTol);
}

// ------------------------------------------------------------------ tools

struct ToolCase {
  ToolType tool;
  const char* node;
  // Tools may share a pose: the broom and the mop both use 3.
  int status;
  // GoogleTest prints a failing parameter through this operator; without it the row would appear
  // as raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const ToolCase& c) { return os << c.node; }
};

using SwitchToolTest = hftest::Rows<LevelManagerTest, ToolCase>;

TEST_P(SwitchToolTest, HidesAtOnceAndShowsTheToolHalfASecondLater) {
  // Something must be visible beforehand, or finding no tool right after the call would prove
  // nothing about hiding.
  Level("Tools/Mop")->SetActive(true);
  game->SwitchTool(GetParam().tool, 0.5f);
  EXPECT_EQ(ToolsShown(), 0);
  // Still short of the 0.5 s wait: neither the tool nor its pose may have changed. The next 0.1 s
  // crosses it.
  Seconds(0.45);
  EXPECT_EQ(ToolsShown(), 0);
  EXPECT_EQ(Status(), 0);
  Seconds(0.1);
  EXPECT_TRUE(Level(std::string("Tools/") + GetParam().node)->ActiveSelf());
  EXPECT_EQ(ToolsShown(), 1);
  EXPECT_EQ(Status(), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Tools, SwitchToolTest,
                         ::testing::Values(ToolCase{ToolType::Hammer, "Hammer", 1}, ToolCase{ToolType::Clip, "Clip", 5},
                                           ToolCase{ToolType::Broom, "Broom", 3}, ToolCase{ToolType::Paint, "Paint", 1},
                                           ToolCase{ToolType::Spatula, "Spatula", 1},
                                           ToolCase{ToolType::Hamburger, "Hamburger", 1},
                                           ToolCase{ToolType::Mop, "Mop", 3}, ToolCase{ToolType::Hammer2, "Hammer2", 1},
                                           ToolCase{ToolType::Rag, "Rag", 6},
                                           ToolCase{ToolType::WaterPipe, "WaterPipe", 1}),
                         [](const auto& info) { return std::string(info.param.node); });

TEST_F(LevelManagerTest, TheWaterPipeStartsItsEffect) {
  auto* effect = Level("Tools/WaterPipe/Effect")->GetComponent<hf::ParticleEffect>();
  game->SwitchTool(ToolType::WaterPipe, 0.5f);
  Seconds(0.55);
  EXPECT_TRUE(effect->IsEmitting());
}

TEST_F(LevelManagerTest, AValueOutsideTheToolsOnlyHides) {
  Level("Tools/Rag")->SetActive(true);
  // No tool stands behind this value. The rag must still be hidden, and after twice the wait
  // nothing has taken its place.
  game->SwitchTool(static_cast<ToolType>(10), 0.5f);
  Seconds(1);
  EXPECT_EQ(ToolsShown(), 0);
  EXPECT_EQ(Status(), 0);
}

TEST_F(LevelManagerTest, TwoSwitchesWithinTheWaitBothShowTheirTool) {
  // Due at 0.5 s, while the rag below is due at 0.7 s. The second switch does not cancel the
  // first, so at 0.55 s only the hammer shows and at 0.75 s both do, with the pose of the later
  // one.
  game->SwitchTool(ToolType::Hammer, 0.5f);
  Seconds(0.2);
  game->SwitchTool(ToolType::Rag, 0.5f);  // the hammer is not shown yet: nothing to hide
  Seconds(0.35);
  EXPECT_TRUE(Level("Tools/Hammer")->ActiveSelf());
  EXPECT_FALSE(Level("Tools/Rag")->ActiveSelf());
  Seconds(0.2);
  EXPECT_TRUE(Level("Tools/Hammer")->ActiveSelf());
  EXPECT_TRUE(Level("Tools/Rag")->ActiveSelf());
  EXPECT_EQ(Status(), 6);
}

// ------------------------------------------------------------------ a task starts

TEST_F(LevelManagerTest, TheHandGoesAwayAndComesBackExceptForChooseTasks) {
  float z = Hand()->LocalPosition().z;
  game->GamePlay(LevelType::Default, "Fridge");
  EXPECT_EQ(game->CurGameName(), "Fridge");
  EXPECT_TRUE(game->IsPlay());
  Seconds(0.5);
  // Sampled near the turning point, where the hand is about 2 units back, hence the wider
  // tolerance. By 1.05 s it must be home again.
  EXPECT_NEAR(Hand()->LocalPosition().z, z - 2, 0.05f);
  Seconds(0.55);
  EXPECT_NEAR(Hand()->LocalPosition().z, z, kTol);

  // For this type the hand goes the same 2 units away but does not return, even after 1.5 s.
  game->GamePlay(LevelType::Choose, "Stove");
  Seconds(1.5);
  EXPECT_NEAR(Hand()->LocalPosition().z, z - 2, kTol);
}

TEST_F(LevelManagerTest, TheGameCameraMovesUnderTheTaskPointAndBecomesTheView) {
  hf::Node* point = fridge->GetNode()->Find("CameraPoint");
  hf::Node* cam = game->GameCamera();
  // A scale other than one, so that the reset under the new parent can be seen.
  cam->SetLocalScale({2, 2, 2});
  // Without animation the camera is in place when the call returns; no frame runs before the
  // checks.
  game->SetGameCamera(point, 40, false);
  EXPECT_EQ(cam->Parent(), point);
  EXPECT_EQ(cam->LocalPosition(), hf::Vector3::Zero());
  EXPECT_NEAR(hf::Vector3::Distance(cam->Position(), point->Position()), 0, kTol);
  EXPECT_EQ(cam->LocalScale(), hf::Vector3::One());
  EXPECT_FLOAT_EQ(cam->GetComponent<hf::VirtualCamera>()->FieldOfView(), 40);
  EXPECT_FALSE(RoomCamera()->ActiveSelf());
  EXPECT_TRUE(cam->ActiveSelf());
  EXPECT_TRUE(cam->GetComponent<hf::VirtualCamera>()->IsLive());
}

TEST_F(LevelManagerTest, AnAnimatedCameraMoveArrivesAfterOneSecond) {
  hf::Node* point = stove->GetNode()->Find("CameraPoint");
  hf::Node* cam = game->GameCamera();
  game->SetGameCamera(point, 50, true);
  EXPECT_GT(cam->LocalPosition().Magnitude(), 0.5f);  // starts where it stood in the world
  Seconds(0.5);
  EXPECT_GT(cam->LocalPosition().Magnitude(), kTol);
  Seconds(0.55);
  EXPECT_NEAR(cam->LocalPosition().Magnitude(), 0, kTol);
  // The turn has to arrive as well as the move, here compared as the angle between the two view
  // directions.
  EXPECT_NEAR(hf::Vector3::Angle(cam->Forward(), point->Forward()), 0, 0.05f);
}

// ------------------------------------------------------------------ back to the room

TEST_F(LevelManagerTest, NextGameWaitsTurnsHomeAndReleasesTheTasksTwoSecondsLater) {
  // 200 pixels bring the yaw from 90 to 110.
  Drag(kOpenFloor, {200, 0});  // the yaw the next swipe continues from
  game->GamePlay(LevelType::Default, "Fridge");
  game->SetGameCamera(fridge->GetNode()->Find("CameraPoint"), 40, false);
  game->SwitchTool(ToolType::Rag, 0.5f);
  // Drops the lines written so far, so the event check below sees only what follows NextGame.
  ClearTrace();

  // Counted from this call, the room view returns between 0.95 s and 1.05 s, and the tasks are
  // released between 1.95 s and 2.05 s.
  game->NextGame();
  Seconds(0.95);
  EXPECT_FALSE(RoomCamera()->ActiveSelf());
  Seconds(0.1);
  EXPECT_TRUE(RoomCamera()->ActiveSelf());
  EXPECT_FALSE(game->GameCamera()->ActiveSelf());
  Seconds(0.9);
  EXPECT_TRUE(TraceOf("event").empty());
  Seconds(0.1);
  EXPECT_EQ(TraceOf("event"), std::vector<std::string>{"event OnOverGame Fridge"});
  EXPECT_NEAR(Yaw(), 90, kTol);  // turned home (from 110)

  // Tasks left: swiping back on, hands home, rest pose, no tool.
  EXPECT_FALSE(game->IsPlay());
  EXPECT_EQ(ToolsShown(), 0);
  EXPECT_EQ(Status(), 0);
  EXPECT_EQ(Hand()->LocalPosition(), game->PlayerHand()->DefaultPos());
  EXPECT_NEAR(game->LeftHand()->LocalEulerAngles().y, 10, kTol);
  // The stored 110 survives the turn home, so -50 pixels give 105. Starting from the 90 on screen
  // would give 85.
  Drag(kOpenFloor, {-50, 0});
  EXPECT_NEAR(Yaw(), 105, kTol);  // from the yaw reached before the task
}

TEST_F(LevelManagerTest, HandsAreRestoredToWhereTheyStoodAtCreation) {
  game->LeftHand()->SetLocalPosition({5, 5, 5});
  game->RightHand()->SetLocalEulerAngles({0, 45, 0});
  Hand()->SetLocalPosition({0, 0, 0});
  game->SetHandDefaultPosition();
  EXPECT_EQ(game->LeftHand()->LocalPosition(), (hf::Vector3{-1, -1, 3}));
  // Angles read back between 0 and 360, so 350 stands for a turn of -10 degrees.
  EXPECT_NEAR(game->RightHand()->LocalEulerAngles().y, 350, kTol);
  EXPECT_EQ(Hand()->LocalPosition(), (hf::Vector3{0, -1, 3}));
}

TEST_F(LevelManagerTest, WithNoTaskLeftTheRoomIsPhotographedAndSwipingStaysOff) {
  game->GamePlay(LevelType::Default, "Fridge");
  // A count of zero makes NextGame take the level-done path, where the usual return of swiping is
  // left out.
  game->SetCurLevelGameCount(0);
  float z = Hand()->LocalPosition().z;
  game->NextGame();
  Seconds(2.05);

  hf::Node* doneModel = Level("DoneModel");
  EXPECT_TRUE(doneModel->Find("Models")->ActiveSelf());
  EXPECT_TRUE(doneModel->Find("Camera")->ActiveSelf());
  auto& target = doneModel->Find("Camera")->GetComponent<hf::Camera>()->targetTexture;
  ASSERT_TRUE(target);
  // The picture has the size of the screen, as it is shown in place of the live room once the
  // level-done photograph is up.
  EXPECT_EQ(target->width, engine.ScreenWidth());
  EXPECT_EQ(target->height, engine.ScreenHeight());
  // The camera holds its target as a general texture; the cast gives null for another kind, which
  // the assertion then reports.
  auto* rt = dynamic_cast<hf::RenderTexture*>(target.get());
  ASSERT_TRUE(rt);
  EXPECT_TRUE(rt->hasDepth);
  EXPECT_EQ(game->doneImage->GetTexture(), target);
  EXPECT_TRUE(menu->LevelDoneSequence().IsValid());
  EXPECT_TRUE(game->IsPlay());
  Seconds(0.2);
  EXPECT_NEAR(Hand()->LocalPosition().z, z - 2, kTol);  // away and back, then away for good

  Drag(kOpenFloor, {100, 0});
  EXPECT_NEAR(Yaw(), 90, 0.05f);
}

TEST_F(LevelManagerTest, WithTheRoomDoneTheHandLeavesAndThenGoes) {
  game->SetCurLevelGameCount(0);
  game->LevelDoneOnLoad();
  Seconds(1.05);
  EXPECT_TRUE(Hand()->ActiveSelf()) << "on its way out";
  Seconds(0.1);
  EXPECT_FALSE(Hand()->ActiveSelf()) << "out of sight, it casts no shadow either";
}

TEST_F(LevelManagerTest, TheLastTaskDoneAdvancesTheProgressionAtOnce) {
  game->GameDone();
  EXPECT_EQ(game->CurLevelGameCount(), 1);
  // The first of two tasks must not write the key at all. The default of -1 below tells a missing
  // key from a stored 0.
  EXPECT_FALSE(hf::Prefs::HasKey("LevelIndex"));
  game->GameDone();
  EXPECT_EQ(game->CurLevelGameCount(), 0);
  EXPECT_EQ(hf::Prefs::GetInt("LevelIndex", -1), 1);
  // The stored place is 1 while this returns 2, the number under which Level02 is loaded.
  EXPECT_EQ(LocalData::GetLevelIndex(), 2);
}

TEST_F(LevelManagerTest, TheDoneEffectIsACopyPlacedOnTheTarget) {
  hf::Node* spot = fridge->GetNode()->Find("DonePosition");
  hf::Node* effect = game->CreateDoneEffect(spot);
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->Parent(), spot);
  // The template itself must stay untouched and inactive, so that further effects can be copied
  // from it.
  EXPECT_NE(effect, game->doneEffect.Get());
  EXPECT_EQ(effect->LocalPosition(), hf::Vector3::Zero());
  EXPECT_EQ(effect->LocalScale(), hf::Vector3::One());
  EXPECT_TRUE(effect->ActiveInHierarchy());
  EXPECT_FALSE(game->doneEffect->ActiveSelf());
}

}  // namespace
}  // namespace hftest
