// The forty rooms as the generators furnish them: no piece of furniture stands between a task and
// the room camera or the task's own camera, the walls of every room wear the material whose texture
// changes each cycle (and every cycle's texture has the same size, so each room's cell of it is in
// the same place), and every bedroom has a bed.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BootTestSupport.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "game/flow/LevelMaterial.h"
#include "game/flow/LevelStatus.h"
#include "game/flow/RoomTheme.h"

namespace {

using boottest::BootTest;
using boottest::GameContent;

struct Box {
  hf::Vector3 lo, hi;
};

/// Whether the segment a-b passes through the box (slab test).
bool Crosses(hf::Vector3 a, hf::Vector3 b, const Box& box) {
  float t0 = 0, t1 = 1;
  const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
  const float lo[3] = {box.lo.x, box.lo.y, box.lo.z}, hi[3] = {box.hi.x, box.hi.y, box.hi.z};
  for (int i = 0; i < 3; ++i) {
    float d = to[i] - from[i];
    if (d == 0) {
      if (from[i] < lo[i] || from[i] > hi[i]) return false;
      continue;
    }
    float u = (lo[i] - from[i]) / d, v = (hi[i] - from[i]) / d;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

/// The world box of everything a piece draws, drawn a centimetre in (what merely touches is clear).
bool DrawnBox(const hf::Node& piece, Box& out) {
  bool any = false;
  for (hf::MeshRenderer* r : piece.GetComponentsInChildren<hf::MeshRenderer>(true)) {
    hf::Vector3 lo, hi;
    if (!r->WorldBounds(lo, hi)) continue;
    if (!any) out = {lo, hi};
    out.lo = {std::min(out.lo.x, lo.x), std::min(out.lo.y, lo.y), std::min(out.lo.z, lo.z)};
    out.hi = {std::max(out.hi.x, hi.x), std::max(out.hi.y, hi.y), std::max(out.hi.z, hi.z)};
    any = true;
  }
  out.lo = out.lo + hf::Vector3{0.01f, 0.01f, 0.01f};
  out.hi = out.hi - hf::Vector3{0.01f, 0.01f, 0.01f};
  return any;
}

/// The node a task plays from, read through its declared members (the field itself is the task's own).
hf::Node* PlayCamera(const hf::Scene& scene, const LevelStatus& status) {
  for (auto& field : hf::MembersOf<LevelStatus>())
    if (field->name == "playCamera") {
      hf::Json path;
      field->Write(&status, path);
      return path.is_string() ? scene.Find(path.get<std::string>()) : nullptr;
    }
  return nullptr;
}

std::string LevelName(int level) {
  char name[16];
  std::snprintf(name, sizeof name, "Level%02d", level);
  return name;
}

class RoomTest : public BootTest, public ::testing::WithParamInterface<int> {
 protected:
  RoomTest() : BootTest(GameContent()) {}
  void SetUp() override {
    BootTest::SetUp();
    auto result = hf::LoadSceneFile("scenes/" + LevelName(GetParam()) + ".json", LevelName(GetParam()), GetParam());
    scene = std::move(result.scene);
    ASSERT_NE(scene, nullptr);
    room = scene->Find("/Room");
    ASSERT_NE(room, nullptr);
  }
  std::unique_ptr<hf::Scene> scene;
  hf::Node* room = nullptr;
};

TEST_P(RoomTest, NoFurnitureStandsBetweenATaskAndItsCameras) {
  hf::Node* furniture = room->Find("Furniture");
  hf::Node* roomCamera = scene->Find("/LevelBase/RoomCamera");
  hf::Node* level = scene->Find("/LevelBase/Level");
  ASSERT_TRUE(furniture && roomCamera && level);
  std::vector<std::pair<std::string, Box>> pieces;
  for (int i = 0; i < furniture->ChildCount(); ++i) {
    Box b;
    if (DrawnBox(*furniture->GetChild(i), b)) pieces.emplace_back(furniture->GetChild(i)->Name(), b);
  }
  int tasks = 0, withCamera = 0;
  for (int i = 0; i < level->ChildCount(); ++i) {
    hf::Node* task = level->GetChild(i);
    auto* status = task->GetComponent<LevelStatus>();
    if (!status) continue;
    ++tasks;
    if (PlayCamera(*scene, *status)) ++withCamera;
    // The room camera sees a task from just above where it stands or hangs (the middle of one on
    // the floor); its own camera sees it from lower still.
    struct View {
      const char* what;
      hf::Vector3 from, to;
    };
    std::vector<View> views = {{"the room camera", roomCamera->Position(), task->Position() + hf::Vector3{0, 0.6f, 0}}};
    if (hf::Node* own = PlayCamera(*scene, *status))
      views.push_back({"its own camera", own->Position(), task->Position() + hf::Vector3{0, 0.3f, 0}});
    for (auto& v : views)
      for (auto& [name, box] : pieces)
        EXPECT_FALSE(Crosses(v.from, v.to, box)) << name << " hides " << task->Name() << " from " << v.what;
  }
  EXPECT_GT(tasks, 0);
  EXPECT_GT(withCamera, 0) << "no task's own camera was found";
}

TEST_P(RoomTest, WallsWearTheMaterialEachCycleRetextures) {
  auto shared = hf::Assets::Load<hf::Material>("Room");
  ASSERT_NE(shared, nullptr);
  int walls = 0;
  for (hf::MeshRenderer* r : room->GetComponentsInChildren<hf::MeshRenderer>(true))
    if (r->GetMaterial() == shared) ++walls;
  EXPECT_GE(walls, 3) << "the back and both side walls";
}

INSTANTIATE_TEST_SUITE_P(Levels, RoomTest, ::testing::Range(1, LocalData::TotalLevel + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return LevelName(info.param); });

class RoomsTest : public BootTest {
 protected:
  RoomsTest() : BootTest(GameContent()) {}
};

TEST_F(RoomsTest, EveryBedroomHasABed) {
  int bedrooms = 0;
  for (int n = 1; n <= LocalData::TotalLevel; ++n) {
    auto result = hf::LoadSceneFile("scenes/" + LevelName(n) + ".json", LevelName(n), n);
    ASSERT_NE(result.scene, nullptr);
    hf::Node* room = result.scene->Find("/Room");
    ASSERT_NE(room, nullptr);
    auto* theme = room->GetComponent<RoomTheme>();
    ASSERT_NE(theme, nullptr) << LevelName(n);
    if (theme->theme != "bedroom") continue;
    ++bedrooms;
    EXPECT_NE(room->Find("Furniture/Bed"), nullptr) << LevelName(n);
  }
  EXPECT_GE(bedrooms, 9);
}

TEST_F(RoomsTest, EveryCycleTextureHasTheSameSize) {
  auto result = hf::LoadSceneFile("scenes/Loading.json", "Loading", 0);
  ASSERT_NE(result.scene, nullptr);
  auto* manager = result.scene->Find("/LevelMaterial")->GetComponent<LevelMaterial>();
  ASSERT_NE(manager, nullptr);
  ASSERT_GE(manager->allLevelTextures.size(), 2u);
  auto& first = manager->allLevelTextures[0];
  ASSERT_NE(first, nullptr);
  for (auto& t : manager->allLevelTextures) {
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, first->width) << t->Name();
    EXPECT_EQ(t->height, first->height) << t->Name();
  }
}

}  // namespace
