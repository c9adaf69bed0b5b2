// The shipped build scene's views: each tab's camera point shows every variant
// of its piece whole, in the part of the screen the open furniture panel and
// the title bar leave free, on a 9:16 and on a taller phone; the room's own
// surfaces (floor, walls) fill that part; and every view stands inside the room.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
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

  /// Loads the scene on a w x h screen with the panel open on `type`'s tab and the camera there.
  void OpenOn(FT type, int w, int h) {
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
    freeBottom = panel->ScreenRect().y + panel->ScreenRect().height;
    freeTop = title->ScreenRect().y;
    ASSERT_GT(freeTop - freeBottom, 0.3f * static_cast<float>(h));
  }

  /// Whether the ray through screen point `p` meets the box of a mesh below `root` before `far`.
  static bool Hits(hf::Node* root, const hf::Ray& ray, float far) {
    for (hf::MeshRenderer* r : root->GetComponentsInChildren<hf::MeshRenderer>()) {
      hf::Vector3 lo, hi;
      if (!r->WorldBounds(lo, hi)) continue;
      float t0 = 0, t1 = far;
      bool miss = false;
      for (int k = 0; k < 3 && !miss; ++k) {
        float o = ray.origin[k], d = ray.direction[k];
        if (std::fabs(d) < 1e-6f) {
          miss = o < lo[k] || o > hi[k];
          continue;
        }
        float a = (lo[k] - o) / d, b = (hi[k] - o) / d;
        t0 = std::max(t0, std::min(a, b));
        t1 = std::min(t1, std::max(a, b));
        miss = t0 > t1;
      }
      if (!miss) return true;
    }
    return false;
  }

  float freeBottom = 0, freeTop = 0;
};

class BuildPieceViewTest : public BuildCameraTest {};

TEST_P(BuildPieceViewTest, TheTabsViewShowsEveryVariantWholeAboveTheOpenPanel) {
  const FT type = GetParam();
  const std::string name = hf::EnumName(type);
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    OpenOn(type, w, h);
    const float freeHeight = freeTop - freeBottom;
    hf::Node* models = engine.ActiveScene().Find("/FurnitureModel/" + name + "/Models");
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

INSTANTIATE_TEST_SUITE_P(Pieces, BuildPieceViewTest,
                         ::testing::Values(FT::Bed, FT::Clock, FT::Carpet, FT::Chair, FT::Curtain, FT::Window,
                                           FT::Mural, FT::Toy, FT::Other),
                         [](const auto& info) { return std::string(hf::EnumName(info.param)); });

// The floor and the walls are the room itself: their views are taken from inside it, so they cannot
// be seen whole; instead they fill most of the free part of the screen.
class BuildSurfaceViewTest : public BuildCameraTest {};

TEST_P(BuildSurfaceViewTest, TheTabsViewIsFilledByItsSurfaceAboveTheOpenPanel) {
  const FT type = GetParam();
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    OpenOn(type, w, h);
    hf::Node* surface = engine.ActiveScene().Find(std::string("/FurnitureModel/") + hf::EnumName(type) + "/Models");
    ASSERT_NE(surface, nullptr);
    for (int i = 0; i < surface->ChildCount(); ++i) surface->GetChild(i)->SetActive(i == 0);
    // A grid of points over the free part of the screen: most of them look at the surface.
    hf::Camera* cam = hf::Camera::Main();
    int hit = 0, all = 0;
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 7; ++gx, ++all) {
        hf::Vector2 p{(gx + 0.5f) / 7 * static_cast<float>(w), freeBottom + (gy + 0.5f) / 7 * (freeTop - freeBottom)};
        hit += Hits(surface, cam->ScreenPointToRay(p), 20) ? 1 : 0;
      }
    EXPECT_GE(hit, all * 6 / 10) << hit << " of " << all << " points see the " << hf::EnumName(type);
  }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, BuildSurfaceViewTest, ::testing::Values(FT::Floor, FT::Wall),
                         [](const auto& info) { return std::string(hf::EnumName(info.param)); });

// The room closes round every view: each camera anchor, the default one too, stands inside the walls and
// under the ceiling, so what surrounds the furniture is the room and never the empty background.
TEST_F(BuildCameraTest, EveryViewStandsInsideTheRoom) {
  auto result = hf::LoadSceneFile("scenes/Build.json", "Build", 41);
  ASSERT_TRUE(result.scene);
  engine.ActivateScene(std::move(result.scene));
  engine.Step();
  hf::Scene& scene = engine.ActiveScene();
  hf::Node* walls = scene.Find("/FurnitureModel/Wall/Models")->GetChild(0);
  hf::Node* ceiling = scene.Find("/Room/Ceiling");
  ASSERT_TRUE(walls && ceiling);
  hf::Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  std::vector<std::string> sides;
  for (hf::MeshRenderer* r : walls->GetComponentsInChildren<hf::MeshRenderer>()) {
    hf::Vector3 a, b;
    ASSERT_TRUE(r->WorldBounds(a, b));
    sides.push_back(r->GetNode()->Name());
    // The inner faces of the walls bound the room.
    hf::Vector3 c = (a + b) * 0.5f;
    if (b.x - a.x < b.z - a.z) (c.x < 0 ? lo.x : hi.x) = c.x < 0 ? b.x : a.x;
    else (c.z < 0 ? lo.z : hi.z) = c.z < 0 ? b.z : a.z;
  }
  EXPECT_EQ(sides.size(), 4u) << "four walls";
  hf::Vector3 ca, cb;
  ASSERT_TRUE(ceiling->GetComponent<hf::MeshRenderer>()->WorldBounds(ca, cb));
  std::vector<hf::Node*> anchors{scene.Find("/CameraDefaultPoint")};
  hf::Node* map = scene.Find("/Map");
  for (int i = 0; i < map->ChildCount(); ++i) anchors.push_back(map->GetChild(i)->Find("CameraPoint"));
  for (hf::Node* a : anchors) {
    ASSERT_NE(a, nullptr);
    hf::Vector3 p = a->Position();
    SCOPED_TRACE(a->Parent() ? a->Parent()->Name() : a->Name());
    EXPECT_GT(p.x, lo.x);
    EXPECT_LT(p.x, hi.x);
    EXPECT_GT(p.z, lo.z);
    EXPECT_LT(p.z, hi.z);
    EXPECT_GT(p.y, 0.2f) << "above the floor";
    EXPECT_LT(p.y, ca.y) << "under the ceiling";
  }
}

}  // namespace
