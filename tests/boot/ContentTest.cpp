// The game's own content: every scene passes validation, the scene list is
// in build order, the loading scene brings up the managers that live for the
// run, the hand has a pose for every "Status", the sound table is complete
// with sounds a player can tell apart, and a fresh start reaches level 1 on time.

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <unistd.h>

#include "BootTestSupport.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneValidation.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelMaterial.h"
#include "game/flow/TransitionAnim.h"
#include "game/services/AudioManager.h"

namespace {

using boottest::BootTest;
using boottest::GameContent;

// Only the content root differs from the base fixture. SetUp still installs an empty in-memory
// preference store and a new engine for each test, so every test here sees the real content as a
// first run would.
class ContentTest : public BootTest {
 protected:
  ContentTest() : BootTest(GameContent()) {}
};

TEST_F(ContentTest, EverySceneValidates) {
  // Each fault is its own string. They are joined so that one failed run prints them all.
  std::vector<std::string> faults = hf::SceneValidation::Run();
  std::string all;
  for (auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

TEST_F(ContentTest, SceneListIsLoadingThenFortyLevelsThenBuild) {
  auto list = hf::SceneList::Current();
  // The two extra entries are Loading at index 0 and Build at the end. That leaves each level at
  // the index equal to its number, which is why scene 1 can be loaded as Level01 elsewhere in
  // these tests.
  ASSERT_EQ(list->Count(), LocalData::TotalLevel + 2);
  EXPECT_EQ(list->NameOf(0), "Loading");
  for (int i = 1; i <= LocalData::TotalLevel; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", i);
    EXPECT_EQ(list->NameOf(i), name);
  }
  EXPECT_EQ(list->NameOf(list->Count() - 1), "Build");
}

TEST_F(ContentTest, LoadingSceneBringsUpTheManagersThatLiveForTheRun) {
  hf::SceneManager::Get().LoadScene(0);
  ASSERT_NE(TransitionAnim::Instance(), nullptr);
  ASSERT_NE(LevelMaterial::Instance(), nullptr);
  ASSERT_NE(AudioManager::Instance(), nullptr);
  // Membership of the persistent scene is what keeps a manager alive when the active scene is
  // replaced. The list type is spelled out because the three pointers have different types and a
  // bare braced list would not deduce.
  for (hf::Component* c : std::initializer_list<hf::Component*>{TransitionAnim::Instance(), LevelMaterial::Instance(),
                                                                 AudioManager::Instance()})
    EXPECT_EQ(c->GetNode()->GetScene(), &engine->PersistentScene()) << c->TypeName() << " would go with the scene";
  EXPECT_NE(AudioManager::Instance()->audioData, nullptr);

  // The room textures differ, so each cycle of the list looks different.
  auto& textures = LevelMaterial::Instance()->allLevelTextures;
  ASSERT_GE(textures.size(), 4u);
  // The set compares pixel contents, not pointers. Two textures with the same pixels collapse into
  // one entry, so four textures with one repeated would give 3 against 4.
  std::set<std::vector<uint8_t>> looks;
  for (auto& t : textures) {
    ASSERT_NE(t, nullptr);
    looks.insert(t->pixels);
  }
  EXPECT_EQ(looks.size(), textures.size());
  // This compares pointers, so the manager must hold the very object that Load returns for "Room".
  // An equal copy would fail, since changing it would leave the walls as they were.
  EXPECT_EQ(LevelMaterial::Instance()->mainMaterial, hf::Assets::Load<hf::Material>("Room"))
      << "the walls of the levels use the material the manager changes";
}

TEST_F(ContentTest, TheRoomTextureManagerIsUpBeforeTheProgressionIsRestored) {
  // A stored position past the end of the list starts a new cycle during the restore.
  hf::Prefs::SetInt("LevelIndex", LocalData::TotalLevel);
  // The restore happens inside this call, as no frame is stepped before the checks. The preference
  // therefore has to be stored first. SetUp zeroed levelRounds, so the 1 below comes from this
  // wrap alone.
  hf::SceneManager::Get().LoadScene(0);
  EXPECT_EQ(LocalData::levelRounds, 1);
  ASSERT_NE(LevelMaterial::Instance(), nullptr);
  EXPECT_TRUE(LevelMaterial::Instance()->IsSwitchMaterial()) << "the new cycle's texture request was lost";
}

TEST_F(ContentTest, FromTheLoadingSceneTheFirstLevelComesInWithItsMusic) {
  hf::SceneManager::Get().LoadScene(0);
  // The bar needs 2.5 s plus a quarter second at full, so 4 s leaves over a second of slack before
  // this counts as a failure.
  ASSERT_TRUE(StepUntil([this] { return ActiveScene() == "Level01"; }, 4));
  engine->Step();
  ASSERT_NE(AudioManager::Instance(), nullptr);
  EXPECT_TRUE(AudioManager::Instance()->IsBackgroundPlaying()) << "the level's settings start the music";
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_EQ(GameManager::Instance()->Offs().y, 90) << "the room camera starts facing the back wall";
}

TEST_F(ContentTest, TheHandHasAPoseForEveryStatus) {
  hf::SceneManager::Get().LoadScene(1);
  engine->Step();
  ASSERT_NE(GameManager::Instance(), nullptr);
  HandController* hand = GameManager::Instance()->PlayerHand();
  ASSERT_NE(hand, nullptr);
  // Knock comes last because it ends by itself. The checks after the loop rely on it being the
  // state still in progress.
  struct Case {
    int status;
    const char* state;
  } cases[] = {{1, "Hold"}, {3, "Sweep"}, {5, "Pinch"}, {6, "Wipe"}, {0, "Rest"}, {2, "Knock"}};
  for (auto& c : cases) {
    hand->SetStatus(c.status);
    // A condition that never holds turns StepUntil into a plain wait, here 0.2 s for the animator
    // to reach the new state.
    StepUntil([] { return false; }, 0.2);
    EXPECT_EQ(hand->Anim()->CurrentStateName(), c.state) << "Status " << c.status;
  }
  // The knock is one swing: it goes back to holding the tool.
  StepUntil([] { return false; }, 0.6);
  EXPECT_EQ(hand->Anim()->CurrentStateName(), "Hold");
  // The test last set Status to 2, so reading 1 here shows that the end of the swing also resets
  // the parameter, not just the state.
  EXPECT_EQ(hand->Anim()->GetInteger("Status"), 1);
}

TEST_F(ContentTest, SoundTableHasADistinctClipForEveryEffect) {
  auto table = hf::Resources::Load<AudioData>("AudioData");
  ASSERT_NE(table, nullptr);
  std::set<const hf::AudioClip*> clips;
  for (int t = 0; t <= static_cast<int>(AudioType::BarbellVictory); ++t) {
    const AudioItemData* item = table->Find(static_cast<AudioType>(t));
    // This has to be an ASSERT, because the lines below dereference both the item and its clip.
    ASSERT_TRUE(item && item->audio) << hf::EnumName(static_cast<AudioType>(t));
    EXPECT_GT(item->audio->Length(), 0.05f) << hf::EnumName(item->audioType);
    EXPECT_GT(item->volume, 0) << hf::EnumName(item->audioType);
    clips.insert(item->audio.get());
  }
  // The loop covers every value from 0 to BarbellVictory, so 17 distinct clips means that
  // BarbellVictory is 16. Adding an effect before it needs this count raised, and one added after
  // it is not visited by the loop.
  EXPECT_EQ(clips.size(), 17u) << "two effects share a clip";
  auto music = hf::Assets::Load<hf::AudioClip>("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_GT(music->Length(), 5.0f);
  // It loops: the last sample leads back into the first without a click.
  EXPECT_NEAR(music->Samples().back(), music->Samples().front(), 0.01f);
}

/// Runs a shell command and returns what it printed.
std::string Capture(const std::string& command) {
  // Stays empty when popen fails, so a caller sees that as missing output. The command's exit
  // status is not reported.
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
  }
  return out;
}

TEST(FreshStart, ReachesLevelOneBehindTheBarAndStoresOnlyTheRoomTexture) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's data. The
  // folder is cleared first, because preferences left by an earlier process with the same id would
  // make this no fresh start.
  fs::path data = fs::temp_directory_path() / ("homefix-boot-" + std::to_string(::getpid()));
  fs::remove_all(data);
  std::string dataDir = " --data-dir '" + data.string() + "'";
  std::string trace = Capture(std::string(HOMEFIX_EXE) + " --headless --seconds 6 --trace --seed 3 --content '" +
                              GameContent() + "'" + dataDir);
  double level = -1;
  std::istringstream lines(trace);
  // stod reads the leading time field and stops at the space, so "2.783 scene 1 Level01" gives
  // 2.783. Without such a line the value stays at -1 and the ASSERT prints the whole trace.
  for (std::string line; std::getline(lines, line);)
    if (line.find(" scene 1 Level01") != std::string::npos) level = std::stod(line);
  ASSERT_GE(level, 0) << trace;
  EXPECT_GE(level, 2.5 + 0.25);
  EXPECT_LE(level, 3.0);

  // A second process reads the same data directory, so this sees what the first run really wrote
  // to disk.
  std::string prefs = Capture(std::string(HOMEFIX_EXE) + " prefs" + dataDir);
  EXPECT_NE(prefs.find("CompletedLevelMaterials\t{\"target\":[0]}\n"), std::string::npos) << prefs;
  EXPECT_EQ(prefs.find("LevelIndex"), std::string::npos) << "nothing of the progression is stored before a level ends";
  fs::remove_all(data);
}

}  // namespace
