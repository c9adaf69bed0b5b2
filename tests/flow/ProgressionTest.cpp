/*
 * Checks how LocalData walks the list of levels and how LevelMaterial picks the room's texture,
 * with the progress of both kept in Prefs. GameInit reads the stored index and list, SetLevelIndex
 * moves on and stores the result, and passing the end of the list starts a new cycle and raises a
 * flag on LevelMaterial. CreateNewLevelMaterial then lowers that flag, draws a texture and stores
 * which ones the current pass has used. Stored values must be in place before GameInit runs or the
 * LevelMaterial node is activated, because that is when they are read. Each test gets its own
 * in-memory store.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/flow/LevelMaterial.h"
#include "game/foundation/Data.h"
#include "game/foundation/LocalData.h"

namespace {

struct ProgressionTest : ::testing::Test {
  hf::Engine engine{nullptr, 1};
  // LocalData's fields are static and outlive a test, so they are reset along with the store;
  // otherwise the result would depend on the order of the tests.
  void SetUp() override {
    hf::Prefs::Install(hf::PrefStore::InMemory());
    LocalData::levelList.clear();
    LocalData::curLevelIndex = 0;
    LocalData::levelRounds = 0;
  }
  // The default list: level scenes 1 to 40 in order, so index 0 is level 1 and the last index is
  // 39.
  std::vector<int> Ascending() {
    std::vector<int> v;
    for (int i = 1; i <= 40; ++i) v.push_back(i);
    return v;
  }
};

TEST_F(ProgressionTest, FreshInstallStartsAtLevelOneAndWritesNothing) {
  LocalData::GameInit();
  EXPECT_EQ(LocalData::curLevelIndex, 0);
  EXPECT_EQ(LocalData::levelRounds, 0);
  EXPECT_EQ(LocalData::levelList, Ascending());
  EXPECT_EQ(LocalData::GetLevelIndex(), 1);
  EXPECT_TRUE(hf::Prefs::Store().All().empty());
  LocalData::GameInit();  // the build screen calls it again
  // A second call must not append the defaults again, which would give 80 entries.
  EXPECT_EQ(LocalData::levelList.size(), 40u);
}

TEST_F(ProgressionTest, FinishingTheLastLevelStartsAShuffledCycleAndFlagsANewTexture) {
  auto* mat = engine.CreateNode("LevelMaterial")->AddComponent<LevelMaterial>();
  LocalData::GameInit();
  // One step before the last index: the first call moves to 39, still inside the list, and the
  // second reaches 40 and wraps to 0 with the round raised to 1.
  LocalData::curLevelIndex = 38;
  LocalData::SetLevelIndex();
  EXPECT_EQ(hf::Prefs::GetInt(Data::levelIndex, -1), 39);
  EXPECT_FALSE(mat->IsSwitchMaterial());
  EXPECT_FALSE(hf::Prefs::HasKey(Data::levelRounds));
  LocalData::SetLevelIndex();
  EXPECT_EQ(LocalData::curLevelIndex, 0);
  EXPECT_EQ(LocalData::levelRounds, 1);
  EXPECT_EQ(hf::Prefs::GetInt(Data::levelRounds, -1), 1);
  EXPECT_EQ(hf::Prefs::GetInt(Data::levelIndex, -1), 0);
  EXPECT_TRUE(mat->IsSwitchMaterial());
  // Sorting a copy shows that the shuffle neither lost nor repeated a level, while the comparison
  // after it shows that the order did change.
  auto sorted = LocalData::levelList;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, Ascending());
  EXPECT_NE(LocalData::levelList, Ascending());
  // Searching backwards from position 0 can match only at the start, so this tests a prefix
  // without fixing the shuffled order.
  EXPECT_EQ(hf::Prefs::GetString(Data::levelList).rfind("{\"target\":[", 0), 0u);
}

TEST_F(ProgressionTest, StoredIndexPastTheListWrapsAtOnce) {
  // One past the last valid index of 39, so GameInit itself has to begin the next cycle and store
  // its list.
  hf::Prefs::SetInt(Data::levelIndex, 40);
  LocalData::GameInit();
  EXPECT_EQ(LocalData::curLevelIndex, 0);
  EXPECT_EQ(LocalData::levelRounds, 1);
  EXPECT_TRUE(hf::Prefs::HasKey(Data::levelList));
}

TEST_F(ProgressionTest, StoredListIsUsedAsItIsButAnEmptyOneReadsAsAbsent) {
  hf::Prefs::SetString(Data::levelList, "{\"target\":[5,3]}");
  hf::Prefs::SetInt(Data::levelIndex, 1);
  LocalData::GameInit();
  // Entry 1 of [5,3] is 3: a list shorter than 40 is neither filled up nor replaced.
  EXPECT_EQ(LocalData::GetLevelIndex(), 3);

  hf::Prefs::SetString(Data::levelList, "{\"target\":[]}");
  hf::Prefs::SetInt(Data::levelIndex, 0);
  // Reads the store again even though a list is already in memory: the empty one gives way to the
  // ascending default, whose entry 0 is level 1.
  LocalData::GameInit();
  EXPECT_EQ(LocalData::GetLevelIndex(), 1);
}

// Scene 0 is the loading scene and 41 the build scene: neither may be played as a level.
TEST_F(ProgressionTest, AStoredListWithASceneOutsideTheLevelsReadsAsAbsentWithOneLogLine) {
  struct Case {
    const char* name;
    const char* stored;
    // Chosen with the list so the outcome can be told apart: entry 1 of [3,0,2] would be scene 0,
    // while entry 1 of the default list is level 2.
    int index;
    int expectedScene;
    bool fault;
  };
  const Case cases[] = {
      {"LoadingScene", "{\"target\":[3,0,2]}", 1, 2, true},
      {"BuildScene", "{\"target\":[41]}", 0, 1, true},
      {"FarOutside", "{\"target\":[7,99]}", 0, 1, true},
      {"Negative", "{\"target\":[-1,4]}", 1, 2, true},
      {"BothEndsOfTheLevels", "{\"target\":[40,1]}", 0, 40, false},
      {"ShortListKept", "{\"target\":[5,3]}", 1, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, so a line logged by one case cannot be counted in the next.
    std::vector<std::string> errors;
    hf::Log::SetSink([&](bool isError, std::string_view line) {
      if (isError) errors.emplace_back(line);
    });
    hf::Prefs::SetString(Data::levelList, c.stored);
    hf::Prefs::SetInt(Data::levelIndex, c.index);
    LocalData::GameInit();
    // Removed before the vector it writes to goes out of scope, and before the checks, so only
    // lines logged up to the end of GameInit are counted.
    hf::Log::SetSink(nullptr);
    EXPECT_EQ(LocalData::GetLevelIndex(), c.expectedScene);
    EXPECT_EQ(errors.size(), c.fault ? 1u : 0u);
    if (c.fault) {
      EXPECT_EQ(LocalData::levelList, Ascending());
      ASSERT_FALSE(errors.empty());
      EXPECT_NE(errors[0].find("\"LevelList\""), std::string::npos) << errors[0];
    }
    EXPECT_EQ(hf::Prefs::GetString(Data::levelList), c.stored) << "nothing stored is lost";
  }
}

struct MaterialTest : ::testing::Test {
  hf::Engine engine{nullptr, 3};
  std::shared_ptr<hf::Material> room = hf::Material::Create();
  std::vector<std::shared_ptr<hf::Texture>> textures;
  void SetUp() override {
    hf::Prefs::Install(hf::PrefStore::InMemory());
    // Separate objects, so comparing pointers tells which texture the material carries.
    for (int i = 0; i < 4; ++i) textures.push_back(std::make_shared<hf::Texture>());
  }
  // The node stays inactive while the fields are filled, because the component reads the store and
  // sets the texture when it is activated. The count may not exceed the four textures made in
  // SetUp.
  LevelMaterial* Make(size_t count = 4) {
    hf::Node* n = engine.ActiveScene().CreateRoot("LevelMaterial");
    n->SetActive(false);
    auto* m = n->AddComponent<LevelMaterial>();
    m->mainMaterial = room;
    m->allLevelTextures.assign(textures.begin(), textures.begin() + count);
    n->SetActive(true);
    return m;
  }
};

TEST_F(MaterialTest, FreshInstallStoresTheFirstTexture) {
  Make();
  EXPECT_EQ(hf::Prefs::GetString(Data::CompletedLevelMaterials), "{\"target\":[0]}");
  EXPECT_EQ(room->MainTexture(), textures[0]);
}

TEST_F(MaterialTest, NextTextureIsTheOneNotUsedYetThenThePassStartsOver) {
  hf::Prefs::SetString(Data::CompletedLevelMaterials, "{\"target\":[0,2,3]}");
  auto* m = Make();
  // The last entry of the stored list is the texture in use, here 3.
  EXPECT_EQ(room->MainTexture(), textures[3]);
  m->SetIsSwitchMaterial(true);
  // Only texture 1 is missing from [0,2,3], so the draw has one possible result.
  m->CreateNewLevelMaterial();
  EXPECT_FALSE(m->IsSwitchMaterial());
  EXPECT_EQ(hf::Prefs::GetString(Data::CompletedLevelMaterials), "{\"target\":[0,2,3,1]}");
  EXPECT_EQ(room->MainTexture(), textures[1]);
  m->CreateNewLevelMaterial();
  // With all four used, the pass restarts with a single entry. Which one is drawn is left open, so
  // the check looks the texture up through the stored index.
  ASSERT_EQ(m->CompletedLevelMaterials().size(), 1u);
  EXPECT_EQ(room->MainTexture(), textures[m->CompletedLevelMaterials()[0]]);
}

// With one texture every draw completes a pass, so the list is restarted each time and stays [0]
// instead of growing.
TEST_F(MaterialTest, SingleTextureIsDrawnAgainEveryCycle) {
  auto* m = Make(1);
  m->CreateNewLevelMaterial();
  m->CreateNewLevelMaterial();
  EXPECT_EQ(hf::Prefs::GetString(Data::CompletedLevelMaterials), "{\"target\":[0]}");
}

}  // namespace
