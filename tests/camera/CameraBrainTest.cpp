/*
 * Runs a camera brain through simulated frames and checks where the camera stands, how wide it
 * sees and whether a blend is under way when the active virtual camera changes. The fixture sets
 * two virtual cameras 10 units, 90 degrees of yaw and 30 degrees of view apart, so the blend
 * fraction can be read straight off the camera. A test switches nodes on and off and then steps
 * the engine, because the brain takes up a switch during a step. Further tests need no brain: they
 * check which blend a pair of names selects, the shape of the blend curves, and how blend files
 * load or fail.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/RecordAsset.h"

using namespace hf;

namespace {

void ExpectNear(Vector3 got, Vector3 want, float eps, const std::string& where) {
  EXPECT_NEAR(got.x, want.x, eps) << where;
  EXPECT_NEAR(got.y, want.y, eps) << where;
  EXPECT_NEAR(got.z, want.z, eps) << where;
}

// Frames of 0.1 s keep blend times round.
class Brain : public ::testing::Test {
 protected:
  Brain() : engine(std::make_unique<SimulatedClock>(0.1)) {
    // The content root is static state that outlives this fixture; resource loads in these tests
    // resolve against it.
    Assets::SetContentRoot(HOMEFIX_TEST_FIXTURES "/render");
    Node* n = engine.CreateNode("Main Camera");
    n->SetTag(Camera::kMainCameraTag);
    camera = n->AddComponent<Camera>();
    brain = n->AddComponent<CameraBrain>();
    // One second is ten frames here, so after the frame that starts a blend each further frame
    // moves the camera a tenth of the way.
    brain->defaultBlend = {CameraBlendStyle::Linear, 1};
    room = Make("RoomCamera", {0, 1, 0}, {0, 0, 0}, 60);
    game = Make("GameCamera", {10, 1, 0}, {0, 90, 0}, 30);
    // Leaves the room camera as the one active candidate for the first step.
    game->GetNode()->SetActive(false);
  }
  VirtualCamera* Make(const char* name, Vector3 pos, Vector3 euler, float fov) {
    Node* n = engine.CreateNode(name);
    n->SetPosition(pos);
    n->SetEulerAngles(euler);
    auto* v = n->AddComponent<VirtualCamera>();
    v->lens.fieldOfView = fov;
    return v;
  }
  // The level's switch to a task view: room off, task camera on.
  void SwitchTo(VirtualCamera* on, VirtualCamera* off) {
    // For a moment neither camera is active. The brain does not see that gap, because no frame
    // runs between the two calls.
    off->GetNode()->SetActive(false);
    on->GetNode()->SetActive(true);
  }
  Vector3 Position() const { return camera->GetNode()->Position(); }
  float Yaw() const { return camera->GetNode()->EulerAngles().y; }

  // Owns the nodes and their components; the raw pointers below stay valid only while those nodes
  // exist.
  Engine engine;
  Camera* camera;
  CameraBrain* brain;
  VirtualCamera *room, *game;
};

TEST_F(Brain, TakesTheFirstLiveCameraAtOnce) {
  engine.Step();
  ExpectNear(Position(), {0, 1, 0}, 1e-6f, "at the room camera");
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
  // The default blend lasts a second, but with no earlier virtual camera to come from there is
  // nothing to blend.
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(brain->ActiveVirtualCamera(), room);
}

TEST_F(Brain, LinearBlendIsHalfwayAtHalfTimeAndArrivesAtTheEnd) {
  engine.Step();
  SwitchTo(game, room);
  engine.Step();  // the switch is seen: the blend starts where the camera is
  EXPECT_TRUE(brain->IsBlending());
  ExpectNear(Position(), {0, 1, 0}, 1e-5f, "start");
  // Half a second of the one: x is halfway from 0 to 10, the field of view halfway from 60 to 30,
  // and the yaw halfway from 0 to 90.
  engine.RunFrames(5);
  ExpectNear(Position(), {5, 1, 0}, 1e-4f, "halfway");
  EXPECT_NEAR(camera->fieldOfView, 45, 1e-3f);
  EXPECT_NEAR(Yaw(), 45, 1e-2f);
  // The tenth frame after the start brings the time to a full second, and the blend ends in that
  // same frame.
  engine.RunFrames(5);
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(Position(), {10, 1, 0}, 1e-5f, "end");
  EXPECT_FLOAT_EQ(camera->fieldOfView, 30);
  EXPECT_NEAR(Yaw(), 90, 1e-3f);
}

TEST_F(Brain, KeepsFollowingTheLiveCameraAndItsLensAfterTheBlend) {
  engine.Step();
  // A task that sets its camera's field of view from the screen after switching to it.
  room->GetNode()->SetPosition({0, 2, -3});
  room->SetFieldOfView(75);
  // The live camera is still the same one, so no blend starts and a single step carries over the
  // whole change of pose and lens.
  engine.Step();
  ExpectNear(Position(), {0, 2, -3}, 1e-6f, "moved");
  EXPECT_FLOAT_EQ(camera->fieldOfView, 75);
}

TEST_F(Brain, CutBlendsAndZeroTimesSwitchAtOnce) {
  // Two ways to get no blend: a Cut ignores its time of 2 s, and a Linear blend of 0 s has no time
  // to run.
  for (CameraBlendDefinition d : {CameraBlendDefinition{CameraBlendStyle::Cut, 2}, CameraBlendDefinition{CameraBlendStyle::Linear, 0}}) {
    brain->defaultBlend = d;
    engine.Step();
    SwitchTo(game, room);
    engine.Step();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Position(), {10, 1, 0}, 1e-5f, "cut to the game camera");
    // The next round's first step takes in this switch under that round's definition, so the round
    // starts from the room again.
    SwitchTo(room, game);
  }
}

TEST_F(Brain, InterruptedBlendStartsTheNextFromWhereTheCameraIs) {
  engine.Step();
  SwitchTo(game, room);
  // One frame sees the switch and three advance it: 0.3 of the way from 0 to 10 is x = 3.
  engine.RunFrames(4);  // 0.3 s into the 1 s blend
  Vector3 mid = Position();
  ExpectNear(mid, {3, 1, 0}, 1e-4f, "part way");
  SwitchTo(room, game);
  engine.Step();
  // The new blend sets out from the camera's own pose at x = 3. Starting from the game camera's
  // pose would make it jump to x = 10.
  ExpectNear(Position(), mid, 1e-5f, "no jump when the blend is interrupted");
  // The way back is shorter, but it still gets the full second.
  EXPECT_FLOAT_EQ(brain->BlendDuration(), 1);
  engine.RunFrames(5);
  ExpectNear(Position(), {1.5f, 1, 0}, 1e-4f, "halfway from where it was back to the room");
  engine.RunFrames(5);
  ExpectNear(Position(), {0, 1, 0}, 1e-5f, "home");
}

TEST_F(Brain, BlendsPauseWithTimeScaleZeroUnlessTheyIgnoreIt) {
  for (bool ignore : {false, true}) {
    brain->ignoreTimeScale = ignore;
    engine.Step();
    SwitchTo(game, room);
    engine.Step();
    // Set after the frame that starts the blend, so the five frames that follow measure progress
    // alone.
    Time::SetTimeScale(0);
    engine.RunFrames(5);
    ExpectNear(Position(), ignore ? Vector3{5, 1, 0} : Vector3{0, 1, 0}, 1e-4f, ignore ? "unscaled" : "paused");
    Time::SetTimeScale(1);
    // Ten frames finish the blend in both rounds, whether it stood at the start or was already
    // halfway.
    engine.RunFrames(10);
    SwitchTo(room, game);
    // A cut brings the camera home in one step. The linear default may return only after that
    // step, or the next round would begin in the middle of a blend.
    brain->defaultBlend = {CameraBlendStyle::Cut, 0};
    engine.Step();
    brain->defaultBlend = {CameraBlendStyle::Linear, 1};
  }
}

TEST_F(Brain, CustomBlendsChooseByPairBeforeTheirDefault) {
  auto blends = Resources::Load<CameraBlendSettings>("MainCameraBlends");
  ASSERT_TRUE(blends);
  brain->SetCustomBlends(blends);
  // RoomCamera -> GameCamera is listed (Linear, 1 s); back again only the default (EaseInOut, 3 s).
  EXPECT_EQ(brain->BlendBetween(room, game).style, CameraBlendStyle::Linear);
  engine.Step();
  SwitchTo(game, room);
  engine.Step();
  EXPECT_FLOAT_EQ(brain->BlendDuration(), 1);
  engine.RunFrames(5);
  ExpectNear(Position(), {5, 1, 0}, 1e-4f, "linear pair halfway");
  engine.RunFrames(5);
  SwitchTo(room, game);
  engine.Step();
  // The brain's own default is still 1 s, so a duration of 3 shows that the settings' default
  // applies once they are assigned.
  EXPECT_FLOAT_EQ(brain->BlendDuration(), 3);
  // Fifteen frames are 1.5 of the 3 s. At t = 0.5 the curve gives 3 * 0.25 - 2 * 0.125 = 0.5, so x
  // = 5.
  engine.RunFrames(15);
  ExpectNear(Position(), {5, 1, 0}, 1e-3f, "eased default halfway in time is halfway in place");
  engine.RunFrames(5);
  // Two thirds of the time: 3t^2 - 2t^3 = 20/27 of the way from 10 to 0, ahead of linear.
  EXPECT_NEAR(Position().x, 10 * (1 - 20.0f / 27), 1e-3f);
}

TEST(CameraBlendSettingsLookup, ExactPairThenAnyToThenFromAnyThenAnyAnyThenDefault) {
  CameraBlendSettings s;
  s.defaultBlend = {CameraBlendStyle::EaseInOut, 9};
  // Listed from the widest match to the narrowest, so taking the first match would give 4 for
  // every case below. The times differ, which tells the entries apart.
  s.customBlends = {{"*", "*", CameraBlendStyle::Linear, 4},
                    {"A", "*", CameraBlendStyle::EaseIn, 3},
                    {"*", "B", CameraBlendStyle::EaseOut, 2},
                    {"A", "B", CameraBlendStyle::Cut, 1}};
  struct Case {
    const char *from, *to;
    float time;
  };
  // A to B matches all four entries and takes the exact one, 1. C to B matches the first and third
  // and takes 2; A to C matches the first and second and takes 3.
  const Case cases[] = {{"A", "B", 1}, {"C", "B", 2}, {"A", "C", 3}, {"C", "D", 4}, {"", "B", 2}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(s.Find(c.from, c.to).time, c.time) << c.from << " -> " << c.to;
  // Removes the any-to-any entry, the only one that C to D could match.
  s.customBlends.erase(s.customBlends.begin());
  EXPECT_FLOAT_EQ(s.Find("C", "D").time, 9) << "nothing matches: the default";
  CameraBlendDefinition d;
  // FindPair reports that nothing matched, where Find falls back to the default.
  EXPECT_FALSE(s.FindPair("C", "D", d));
}

TEST(CameraBlendCurves, RunFromZeroToOneWithTheirOwnShape) {
  using S = CameraBlendStyle;
  struct Case {
    S style;
    float atQuarter;
  };
  // The values at t = 0.25 agree with t^2 and t^3 for the In styles, 1 - 0.75^2 and 1 - 0.75^3 for
  // the Out styles, and 3t^2 - 2t^3 for EaseInOut: 0.1875 - 0.03125 = 0.15625.
  const Case cases[] = {{S::Linear, 0.25f},  {S::EaseIn, 0.0625f},      {S::EaseOut, 0.4375f},
                        {S::HardIn, 0.015625f}, {S::HardOut, 0.578125f}, {S::EaseInOut, 0.15625f}};
  for (const Case& c : cases) {
    const char* name = EnumName(c.style);
    EXPECT_FLOAT_EQ(EvaluateBlend(c.style, 0), 0) << name;
    EXPECT_FLOAT_EQ(EvaluateBlend(c.style, 1), 1) << name;
    EXPECT_FLOAT_EQ(EvaluateBlend(c.style, 2), 1) << name << " clamps";
    EXPECT_NEAR(EvaluateBlend(c.style, 0.25f), c.atQuarter, 1e-6f) << name;
    for (float t = 0.05f; t <= 1; t += 0.05f)
      EXPECT_GE(EvaluateBlend(c.style, t), EvaluateBlend(c.style, t - 0.05f)) << name << " never turns back";
  }
  // Kept out of the table because a Cut has already arrived at time 0, where the other styles must
  // give 0.
  EXPECT_FLOAT_EQ(EvaluateBlend(S::Cut, 0), 1);
}

TEST(CameraBlendFiles, BadEntriesFailWithTheFileAndItemNamed) {
  Assets::SetContentRoot(HOMEFIX_TEST_FIXTURES "/render");
  std::vector<std::string> errors;
  // Keeps just the lines flagged as errors. The sink refers to the local vector, so it has to be
  // taken off before the test returns.
  Log::SetSink([&](bool e, std::string_view l) {
    if (e) errors.emplace_back(l);
  });
  EXPECT_FALSE(Resources::Load<CameraBlendSettings>("NegativeBlend"));
  EXPECT_FALSE(Resources::Load<CameraBlendSettings>("UnknownStyle"));
  EXPECT_FALSE(Resources::Load<CameraBlendSettings>("NoSuchBlends"));
  Log::SetSink(nullptr);
  // One error per failed load, in load order. The assertion stops the test here because the checks
  // below index the list.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("NegativeBlend.json: customBlends: item 0: time must be 0 or more seconds"), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find("UnknownStyle.json: customBlends: item 0: style: unknown value \"Wobbly\""), std::string::npos)
      << errors[1];
  EXPECT_NE(errors[2].find("NoSuchBlends.json: cannot open the file"), std::string::npos) << errors[2];
}

}  // namespace

namespace {

TEST(CameraBlendFiles, TheGamesOwnBlendSettingsLoad) {
  Assets::SetContentRoot(HOMEFIX_CONTENT_DIR);
  auto blends = Resources::Load<CameraBlendSettings>("MainCameraBlends");
  ASSERT_TRUE(blends);
  EXPECT_FALSE(blends->defaultBlend.IsCut()) << "task views are reached by a visible move";
  // Puts the shared root back to the fixtures for whatever runs next in this process.
  Assets::SetContentRoot(HOMEFIX_TEST_FIXTURES "/render");
}

}  // namespace
