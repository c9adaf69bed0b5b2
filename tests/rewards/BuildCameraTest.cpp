// The shipped build scene's views: each tab's camera point shows every variant
// of its piece whole, in the part of the screen the open furniture panel and
// the title bar leave free, on a 9:16 and on a taller phone.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/data/Asset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "game/rewards/BuildManager.h"
#include "rewards/RewardRig.h"

using FT = FurnitureType;

// A failing tab is named, not shown as its bytes (found by gtest next to the type).
static void PrintTo(FurnitureType type, std::ostream* os) { *os << hf::EnumName(type); }

namespace {

struct ScreenBox {
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
  bool behind = false;
  std::string Text() const {
    std::ostringstream os;
    os << "[" << left << ".." << right << "] x [" << bottom << ".." << top << "]" << (behind ? " behind" : "");
    return os.str();
  }
};

class BuildCameraTest : public rewardtest::RewardTest, public ::testing::WithParamInterface<FT> {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    hf::Assets::SetContentRoot(HOMEFIX_CONTENT_DIR);
  }

  /// Pixels of everything drawn below `root`, seen by the main camera.
  ScreenBox Project(hf::Node* root) {
    ScreenBox box;
    hf::Camera* cam = hf::Camera::Main();
    for (hf::MeshRenderer* r : root->GetComponentsInChildren<hf::MeshRenderer>()) {
      hf::Vector3 lo, hi;
      if (!r->WorldBounds(lo, hi)) continue;
      for (int c = 0; c < 8; ++c) {
        hf::Vector3 corner{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
        hf::Vector3 v = cam->WorldToViewportPoint(corner);
        if (v.z <= 0) box.behind = true;
        float x = v.x * static_cast<float>(engine.ScreenWidth()), y = v.y * static_cast<float>(engine.ScreenHeight());
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.bottom = std::min(box.bottom, y);
        box.top = std::max(box.top, y);
      }
    }
    return box;
  }
};

TEST_P(BuildCameraTest, TheTabsViewShowsEveryVariantWholeAboveTheOpenPanel) {
  const FT type = GetParam();
  const std::string name = hf::EnumName(type);
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine.SetScreenSize(w, h);
    auto result = hf::LoadSceneFile("scenes/Build.json", "Build", 41);
    ASSERT_TRUE(result.scene);
    engine.ActivateScene(std::move(result.scene));
    engine.Step();
    BuildManager* build = BuildManager::Instance();
    ASSERT_NE(build, nullptr);
    build->OpenSwitchFurniture();
    build->SwitchTab(true, static_cast<int>(type));
    engine.RunSeconds(0.6);  // the panel is in and the camera at the tab's point

    hf::Scene& scene = engine.ActiveScene();
    auto* panel = hf::RectTransform::Of(scene.Find("/Canvas/SwitchContent"));
    auto* title = hf::RectTransform::Of(scene.Find("/Canvas/TitleBar"));
    ASSERT_TRUE(panel && title);
    const float freeBottom = panel->ScreenRect().y + panel->ScreenRect().height;
    const float freeTop = title->ScreenRect().y;
    const float freeHeight = freeTop - freeBottom;
    ASSERT_GT(freeHeight, 0.3f * static_cast<float>(h));

    hf::Node* models = scene.Find("/FurnitureModel/" + name + "/Models");
    ASSERT_NE(models, nullptr);
    // The pieces of Other stand together; every other type shows one variant at a time.
    const bool together = type == FT::Other;
    for (int v = together ? -1 : 0; v < (together ? 0 : models->ChildCount()); ++v) {
      for (int i = 0; i < models->ChildCount(); ++i) models->GetChild(i)->SetActive(together || i == v);
      SCOPED_TRACE(together ? std::string("all") : models->GetChild(v)->Name());
      ScreenBox box = Project(models);
      EXPECT_FALSE(box.behind) << box.Text();
      EXPECT_GE(box.left, 0) << box.Text();
      EXPECT_LE(box.right, static_cast<float>(w)) << box.Text();
      EXPECT_GE(box.bottom, freeBottom) << "hidden by the panel " << box.Text();
      EXPECT_LE(box.top, freeTop) << "under the title bar " << box.Text();
      // Framed, not a speck in the distance: it fills a good part of the free space one way or the other.
      EXPECT_TRUE(box.top - box.bottom > 0.25f * freeHeight || box.right - box.left > 0.25f * static_cast<float>(w))
          << box.Text();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tabs, BuildCameraTest,
                         ::testing::Values(FT::Bed, FT::Floor, FT::Wall, FT::Clock, FT::Carpet, FT::Chair, FT::Curtain,
                                           FT::Window, FT::Mural, FT::Toy, FT::Other),
                         [](const auto& info) { return std::string(hf::EnumName(info.param)); });

}  // namespace
