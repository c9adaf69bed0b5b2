/*
 * Plays clips through ClipPlayer on small node trees and checks what reaches the nodes: position,
 * rotation, scale, a component's alpha and the active flag. Each test builds its nodes on the
 * inherited engine, starts the player by name, by its default clip or by re-enabling the node,
 * then steps whole frames of 1/60 s, so every expected pose is a fixed function of the frame
 * count. Faults come back by two routes: messages collected in the inherited errors list while
 * playing, and a ValidationReport that needs no playing at all.
 */
#include "animation/AnimTestSupport.h"
#include "engine/data/Validation.h"

using namespace hf;
using animtest::FakeAlpha;

namespace {

class ClipTest : public animtest::AnimFixture {
 protected:
  // A door with a leaf, a label with an opacity and a badge, as door.json animates it.
  Node* MakeDoor(const std::string& name) {
    Node* door = engine.CreateNode(name);
    Node* leaf = door->CreateChild("Leaf");
    label = leaf->CreateChild("Label")->AddComponent<FakeAlpha>();
    badge = leaf->CreateChild("Badge");
    return door;
  }
  // Null until MakeDoor runs, and each further call points label and badge at the newest door.
  FakeAlpha* label = nullptr;
  Node* badge = nullptr;
};

TEST_F(ClipTest, KeyframeTracksInterpolateEachPropertyAndStepTheActiveFlag) {
  Node* door = MakeDoor("Door");
  auto* player = door->AddComponent<ClipPlayer>();
  player->clips.push_back(Assets::Load<AnimationClip>("door"));
  ASSERT_TRUE(player->clips[0]);
  ASSERT_TRUE(player->Play("Take 001"));
  Node* leaf = door->Find("Leaf");

  struct Check {
    int frame;  // since Play, at 1/60 s
    Vector3 position;
    float leafYaw, leafScale, alpha;
    bool badgeActive, playing;
  };
  // The door moves 4 units in 60 frames, so frame 15 gives x = 1 and frame 27 gives 1.8. Yaw gains
  // 3 degrees a frame and holds at 90 from frame 30, where alpha peaks at 1 and turns back: 0.95
  // at frame 33. The rows must stay in rising frame order, because only the difference is run.
  const Check checks[] = {
      {15, {1, 0, -0.5f}, 45, 1.25f, 0.5f, false, true},
      {27, {1.8f, 0, -0.9f}, 81, 1.45f, 0.9f, false, true},
      {33, {2.2f, 0, -1.1f}, 90, 1.55f, 0.95f, true, true},
      {45, {3, 0, -1.5f}, 90, 1.75f, 0.75f, true, true},
      {70, {4, 0, -2}, 90, 2, 0.5f, true, false},  // ended: the last pose stays
  };
  int done = 0;
  for (const Check& c : checks) {
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    engine.RunFrames(c.frame - done);
    done = c.frame;
    EXPECT_NEAR(door->LocalPosition().x, c.position.x, 1e-3f);
    EXPECT_NEAR(door->LocalPosition().z, c.position.z, 1e-3f);
    EXPECT_NEAR(leaf->LocalEulerAngles().y, c.leafYaw, 1e-2f);
    EXPECT_NEAR(leaf->LocalScale().y, c.leafScale, 1e-3f);
    EXPECT_NEAR(label->alpha, c.alpha, 1e-3f);
    EXPECT_EQ(badge->ActiveSelf(), c.badgeActive);
    EXPECT_EQ(player->IsPlaying(), c.playing);
  }
  engine.RunFrames(10);
  EXPECT_NEAR(door->LocalPosition().x, 4.0f, 1e-3f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ClipTest, LoopingClipWrapsUntilStoppedAndStopLeavesThePose) {
  Node* wheel = engine.CreateNode("Wheel");
  auto* player = wheel->AddComponent<ClipPlayer>();
  player->playAutomatically = false;
  player->clip = Assets::Load<AnimationClip>("spin");
  ASSERT_TRUE(player->Play());
  EXPECT_TRUE(player->IsPlaying("Spin"));
  engine.RunFrames(75);  // 1.25 s
  EXPECT_TRUE(player->IsPlaying());
  // A turn of 90 degrees after 1.25 s fits one revolution a second: 450 degrees, read back as 90.
  EXPECT_NEAR(wheel->LocalEulerAngles().z, 90.0f, 0.05f);
  player->Stop();
  engine.RunFrames(10);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_NEAR(wheel->LocalEulerAngles().z, 90.0f, 0.05f);
}

TEST_F(ClipTest, PlayerStartsItsDefaultClipWhenEnabledAndRestartsOnPlay) {
  Node* door = MakeDoor("AutoDoor");
  auto* player = door->AddComponent<ClipPlayer>();
  EXPECT_FALSE(player->IsPlaying()) << "no default clip yet";
  player->clip = Assets::Load<AnimationClip>("door");
  // The player was enabled before it had a clip, so the node goes off and on again to trigger the
  // automatic start.
  door->SetActive(false);
  door->SetActive(true);
  EXPECT_TRUE(player->IsPlaying("Take 001"));
  engine.RunFrames(30);
  EXPECT_TRUE(player->Play("Take 001"));
  // Had Play carried on from frame 30, these 15 frames would end at x = 3 instead of 1.
  engine.RunFrames(15);
  EXPECT_NEAR(door->LocalPosition().x, 1.0f, 1e-3f) << "Play starts over from the beginning";
}

TEST_F(ClipTest, PlayerAdvancesOnScaledTimeUnlessToldOtherwise) {
  for (bool unscaled : {false, true}) {
    SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
    Node* door = MakeDoor(unscaled ? "Unscaled" : "Scaled");
    auto* player = door->AddComponent<ClipPlayer>();
    player->unscaledTime = unscaled;
    player->clips.push_back(Assets::Load<AnimationClip>("door"));
    player->Play("Take 001");
    Time::SetTimeScale(0);
    engine.RunFrames(15);
    // The scale is global, so it goes back to 1 before the next pass builds and plays its own
    // door.
    Time::SetTimeScale(1);
    EXPECT_NEAR(door->LocalPosition().x, unscaled ? 1.0f : 0.0f, 1e-3f);
  }
}

TEST_F(ClipTest, UnknownClipAndMissingTrackNodeAreReportedOnceAndValidationSaysWhere) {
  Node* door = engine.CreateNode("Bare");  // no Leaf below it
  auto* player = door->AddComponent<ClipPlayer>();
  player->clips.push_back(Assets::Load<AnimationClip>("door"));
  EXPECT_FALSE(player->Play("Take 002"));
  EXPECT_FALSE(player->IsPlaying());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("clip player on \"/Bare\": no clip \"Take 002\""), std::string::npos) << errors[0];

  player->Play("Take 001");
  engine.RunFrames(20);
  EXPECT_NEAR(door->LocalPosition().x, 4.0f * 20 / 60, 1e-3f) << "the tracks that do bind still play";
  std::vector<std::string> missing;
  // The unknown clip's message is still in the list, so only the missing-node lines are counted.
  for (auto& e : errors)
    if (e.find("no node") != std::string::npos) missing.push_back(e);
  EXPECT_EQ(missing.size(), 3u) << "one line per missing path, not one per frame";

  ValidationReport report;
  report.file = "scene.json";
  player->Validate(report);
  ASSERT_FALSE(report.Ok());
  EXPECT_NE(report.Faults()[0].find("animates \"Leaf\""), std::string::npos) << report.Faults()[0];
  // A player given no clip at all must fail validation too.
  auto* empty = engine.CreateNode("Empty")->AddComponent<ClipPlayer>();
  ValidationReport r2;
  empty->Validate(r2);
  EXPECT_FALSE(r2.Ok());
}

TEST_F(ClipTest, ActiveTrackMaySwitchOffTheAnimatedNodeItself) {
  std::string err;
  auto clip = AnimationClip::FromJson(Json::parse(R"({"name": "Vanish", "tracks": [
      {"property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.25, "value": false}]}]})"),
                                      "Vanish", err);
  ASSERT_TRUE(clip) << err;
  Node* n = engine.CreateNode("Vanishing");
  auto* player = n->AddComponent<ClipPlayer>();
  player->clip = clip;
  player->Play();
  // The flag turns false at 0.25 s, which is frame 15, so 20 frames are enough to pass it.
  engine.RunFrames(20);
  EXPECT_FALSE(n->ActiveSelf());
  EXPECT_FALSE(player->IsPlaying()) << "switching its own node off stops the player";
}

}  // namespace
