// A power cut costs at most the level being played: the end of every level is a Synced
// commit, and nothing else the game stores waits on the disk or asks for a sync.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/Data.h"
#include "game/foundation/LocalData.h"

namespace {

namespace fs = std::filesystem;

class LevelEndSync : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hf-level-end-sync-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    hf::PrefStoreOptions options;
    // What the game has committed when the log goes to the disk, read as homefix prefs would.
    options.syncFile = [this](int fd) {
      struct stat st {};
      if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return 0;
      std::string error;
      auto look = hf::PrefStore::OpenForReading(dir_.string(), error);
      std::lock_guard lock(mutex_);
      synced_.push_back(look ? std::to_string(look->GetInt(Data::levelIndex, -1)) + " round " +
                                   std::to_string(look->GetInt(Data::levelRounds, 0))
                             : error);
      return 0;
    };
    hf::Prefs::Install(hf::PrefStore::Open(dir_.string(), options));
    LocalData::levelList.clear();
    LocalData::curLevelIndex = 0;
    LocalData::levelRounds = 0;
    LocalData::GameInit();
  }
  void TearDown() override {
    hf::Prefs::Install(nullptr);
    fs::remove_all(dir_);
  }
  std::vector<std::string> Synced() {
    hf::Prefs::Store().WaitForSyncs();
    std::lock_guard lock(mutex_);
    return synced_;
  }

  hf::Engine engine{nullptr, 1};
  fs::path dir_;
  std::mutex mutex_;
  std::vector<std::string> synced_;
};

TEST_F(LevelEndSync, EveryLevelsEndIsSyncedAndATaskWonBeforeItIsNot) {
  hf::Prefs::SetString("Level01Microwave_0", R"({"levelType":0,"isDone":true,"chooseIndex":0})");
  EXPECT_EQ(Synced(), (std::vector<std::string>{}));
  LocalData::SetLevelIndex();
  EXPECT_EQ(Synced(), (std::vector<std::string>{"1 round 0"}));
  LocalData::SetLevelIndex();
  EXPECT_EQ(Synced(), (std::vector<std::string>{"1 round 0", "2 round 0"}));
}

TEST_F(LevelEndSync, TheEndOfACycleIsSyncedWithItsNewRoundAndList) {
  LocalData::curLevelIndex = 39;
  LocalData::SetLevelIndex();
  EXPECT_EQ(Synced(), (std::vector<std::string>{"0 round 1"}));
  EXPECT_TRUE(hf::Prefs::HasKey(Data::levelList));
}

}  // namespace
