// The finished room's celebration as the generators write it: nothing of a balloon that casts a
// shadow starts its rise under the floor (it would stretch the shadow map's box, and the whole map
// would be redrawn at each step it comes up), and the photograph's backdrop lies under the whole
// menu, so what the menu shows is drawn over the still as it was over the room.

#include <memory>
#include <string>

#include "BootTestSupport.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/BalloonRise.h"

namespace {

using boottest::BootTest;
using boottest::GameContent;

class CelebrationContentTest : public BootTest {
 protected:
  CelebrationContentTest() : BootTest(GameContent()) {}
  void SetUp() override {
    BootTest::SetUp();
    scene = hf::LoadSceneFile("scenes/Level01.json", "Level01", 1).scene;
    ASSERT_NE(scene, nullptr);
  }
  std::unique_ptr<hf::Scene> scene;
};

TEST_F(CelebrationContentTest, NothingOfABalloonThatCastsStartsItsRiseUnderTheFloor) {
  hf::Node* models = scene->Find("/LevelBase/DoneModel/Models");
  hf::Node* floor = scene->Find("/Room/Floor");
  ASSERT_TRUE(models && floor);
  auto balloons = models->GetComponentsInChildren<BalloonRise>(true);
  ASSERT_FALSE(balloons.empty());
  for (BalloonRise* balloon : balloons)
    for (hf::MeshRenderer* r : balloon->GetNode()->GetComponentsInChildren<hf::MeshRenderer>(true)) {
      hf::Vector3 lo, hi;
      if (!r->castShadows || !r->WorldBounds(lo, hi)) continue;
      EXPECT_GE(lo.y - balloon->riseHeight, floor->Position().y - 0.01f)
          << balloon->GetNode()->Name() << "/" << r->GetNode()->Name();
    }
}

TEST_F(CelebrationContentTest, ThePhotographsBackdropCoversTheScreenUnderTheWholeMenu) {
  hf::Node* menu = scene->Find("/LevelBase/Canvas/Menu");
  ASSERT_TRUE(menu && menu->ChildCount() > 0);
  hf::Node* backdrop = menu->GetChild(0);
  EXPECT_EQ(backdrop->Name(), "PhotoBackdrop");
  EXPECT_FALSE(backdrop->ActiveSelf()) << "shown once the photograph is taken";
  EXPECT_TRUE(backdrop->GetComponent<hf::RawImage>());
  auto* rect = hf::RectTransform::Of(backdrop);
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->anchorMin, (hf::Vector2{0, 0}));
  EXPECT_EQ(rect->anchorMax, (hf::Vector2{1, 1}));
  EXPECT_EQ(rect->sizeDelta, (hf::Vector2{0, 0}));
}

}  // namespace
