// The rendering camera's blends, and what the boot components ask of their scenes.

#include "BootTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/data/RecordAsset.h"
#include "engine/scene/SceneValidation.h"
#include "game/flow/MainCamera.h"

namespace {

using boottest::BootTest;
using boottest::GameContent;

// Uses the game's content because the blend settings under test are loaded from its resources.
class MainCameraTest : public BootTest {
 protected:
  MainCameraTest() : BootTest(GameContent()) {}
  /// A rendering camera node, built inactive and then switched on so MainCamera runs last.
  hf::Node* MakeCamera(bool withBrain) {
    hf::Node* n = engine->CreateNode("Main Camera");
    // Adding a component to an active node could start it at once. While the node is inactive the
    // start waits, so MainCamera can find a brain that was added before it.
    n->SetActive(false);
    n->AddComponent<hf::Camera>();
    if (withBrain) brain = n->AddComponent<hf::CameraBrain>();
    n->AddComponent<MainCamera>();
    n->SetActive(true);
    return n;
  }
  hf::CameraBrain* brain = nullptr;
};

TEST_F(MainCameraTest, InstallsTheGameBlendsOnTheBrain) {
  MakeCamera(true);
  auto blends = hf::Resources::Load<hf::CameraBlendSettings>(MainCamera::kBlendsResource);
  ASSERT_NE(blends, nullptr);
  // Pointer equality: the brain must share the loaded asset itself, not hold settings that merely
  // look alike.
  EXPECT_EQ(brain->customBlends, blends);
  // The room view and a task's view blend both ways.
  hf::CameraBlendDefinition def;
  // A pair has a direction, so both orders are looked up. Each successful lookup fills def again,
  // and the IsCut check after it belongs to that lookup.
  EXPECT_TRUE(blends->FindPair("RoomCamera", "GameCamera", def));
  EXPECT_FALSE(def.IsCut());
  EXPECT_TRUE(blends->FindPair("GameCamera", "RoomCamera", def));
  EXPECT_FALSE(def.IsCut());
  EXPECT_TRUE(errors.empty());
}

TEST_F(MainCameraTest, WithoutABrainSaysSoOnceAndGoesOn) {
  MakeCamera(false);
  // The extra frame gives a message repeated per frame the chance to appear, so the count of one
  // covers more than the activation.
  engine->Step();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "/Main Camera: MainCamera: no CameraBrain on the node, the view cannot blend");
}

TEST_F(MainCameraTest, MissingBlendsKeepTheBrainsDefault) {
  // SetUp has already chosen the game's content, so the switch must come before the camera is
  // built. TearDown puts the root back.
  hf::Assets::SetContentRoot(boottest::FixtureContent());  // has no resources
  MakeCamera(true);
  EXPECT_EQ(brain->customBlends, nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("MainCameraBlends"), std::string::npos) << errors[0];
}

// There is no fixture here, so the test sets the content root and puts it back itself. It does so
// before the comparison, so a failure cannot leave later tests on the wrong folder.
TEST(BootValidation, NamesWhatEachComponentMisses) {
  hf::Assets::SetContentRoot(std::string(HOMEFIX_TEST_FIXTURES) + "/boot/validate");
  std::vector<std::string> faults = hf::SceneValidation::Run();
  hf::Assets::SetContentRoot(GameContent());
  // Whole vectors are compared, so an extra fault, a missing one or a changed order fails as well.
  // A new validation rule that the fixture scene breaks needs its line added here.
  EXPECT_EQ(faults, (std::vector<std::string>{
                        "scenes/Bad.json: /Bare: TransitionAnim needs an Animator on its node",
                        "scenes/Bad.json: /Looping: TransitionAnim: state \"Cover\" entered on \"Start\" loops, so "
                        "the cover would never be done",
                        "scenes/Bad.json: /NoEnd: TransitionAnim: the animator needs a trigger \"End\"",
                        "scenes/Bad.json: /NoEnd: TransitionAnim: no animator transition is taken on \"Start\"",
                        "scenes/Bad.json: /Loading: LoadingManager.progressImage: the image at /Canvas/Plain is not "
                        "a filled image, so the bar would not grow",
                        "scenes/Bad.json: /Loading: LoadingManager.progressText is not set",
                        "scenes/Bad.json: /Camera: MainCamera needs a CameraBrain on its node",
                    }));
}

}  // namespace
