// When the store puts its log on the disk: after a Synced commit, on its own thread, and
// never in the way of a write. The disk is stood in for by a sync that is counted.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine/storage/PrefStore.h"
#include "storage/StorageSupport.h"

using namespace hf;
using hftest::CommittedValue;
using hftest::ErrorLog;
using hftest::ScratchDir;
namespace fs = std::filesystem;
using Durability = PrefStore::Durability;

namespace {

// The disk as the store sees it: every sync is written down (which file, and what of the
// game's progress was committed when it ran); a closed gate holds the sync up.
class CountedDisk {
 public:
  explicit CountedDisk(const ScratchDir& dir) : db_(dir / "homefix.db") {}

  PrefStoreOptions Options() {
    return {.lockTimeoutMs = 2000, .syncFile = [this](int fd) { return Sync(fd); }};
  }

  struct Call {
    std::string file;        // "log" (homefix.db-wal), "folder" or "other"
    std::string levelIndex;  // "LevelIndex" as committed when the sync ran
  };
  std::vector<Call> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  int LogSyncs() {
    int n = 0;
    for (auto& c : Calls()) n += c.file == "log";
    return n;
  }

  void CloseGate() {
    std::lock_guard lock(mutex_);
    gateOpen_ = false;
  }
  void OpenGate() {
    {
      std::lock_guard lock(mutex_);
      gateOpen_ = true;
    }
    changed_.notify_all();
  }
  bool HeldUpForever() {
    std::lock_guard lock(mutex_);
    return heldUpForever_;
  }
  /// Until a sync is held at the closed gate (false if none came: the test would hang otherwise).
  bool WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return held_; });
  }
  int failWith = 0;  // errno to fail every sync with

 private:
  int Sync(int fd) {
    struct stat st {}, wal {};
    Call call;
    fstat(fd, &st);
    if (S_ISDIR(st.st_mode)) call.file = "folder";
    else if (stat((db_ + "-wal").c_str(), &wal) == 0 && wal.st_ino == st.st_ino) call.file = "log";
    else call.file = "other";
    call.levelIndex = CommittedValue(db_, "LevelIndex");
    std::unique_lock lock(mutex_);
    calls_.push_back(call);
    held_ = true;
    changed_.notify_all();
    // A writer that waited for this sync could never open the gate: say so rather than hang.
    if (!changed_.wait_for(lock, std::chrono::seconds(60), [&] { return gateOpen_; })) heldUpForever_ = true;
    held_ = false;
    if (failWith) {
      errno = failWith;
      return -1;
    }
    return 0;
  }

  const std::string db_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Call> calls_;
  bool gateOpen_ = true, held_ = false, heldUpForever_ = false;
};

class DurabilityTest : public ::testing::Test {
 protected:
  ScratchDir tmp;
  CountedDisk disk{tmp};
  std::unique_ptr<PrefStore> store = PrefStore::Open(tmp.Path().string(), disk.Options());
};

TEST_F(DurabilityTest, PlainWritesAndCachedTransactionsAreNeverSynced) {
  store->SetInt("LevelIndex", 1);
  store->SetString("Settings", R"({"music":true,"sound":false})");
  {
    PrefStore::Transaction together(*store);
    store->SetString("Level02Fridge_0", R"({"levelType":0,"isDone":true,"chooseIndex":0})");
    store->SetString("LevelRewardData", R"({"curRewardIndex":0,"doneProgress":1,"maxProgress":3})");
  }
  store->WaitForSyncs();
  EXPECT_TRUE(disk.Calls().empty());
}

TEST_F(DurabilityTest, ASyncedTransactionHasTheLogSyncedOnceAfterItCommitted) {
  store->SetInt("LevelIndex", 1);
  {
    PrefStore::Transaction together(*store, Durability::Synced);
    store->SetString("Level02Fridge_0", R"({"levelType":0,"isDone":true,"chooseIndex":0})");
    store->SetInt("LevelIndex", 2);
  }
  store->WaitForSyncs();
  auto calls = disk.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].file, "log");
  EXPECT_EQ(calls[0].levelIndex, "2") << "synced before its commit";
  // A log made in this run: its directory entry goes to the disk too, once.
  EXPECT_EQ(calls[1].file, "folder");

  {
    PrefStore::Transaction together(*store, Durability::Synced);
    store->SetInt("LevelIndex", 3);
  }
  store->WaitForSyncs();
  calls = disk.Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].file, "log");
  EXPECT_EQ(calls[2].levelIndex, "3");
}

TEST_F(DurabilityTest, ASyncedTransactionInsideAnotherIsSyncedWhenTheOutermostCommits) {
  {
    PrefStore::Transaction win(*store);
    store->SetString("LevelRewardData", R"({"curRewardIndex":0,"doneProgress":1,"maxProgress":3})");
    {
      PrefStore::Transaction levelEnd(*store, Durability::Synced);
      store->SetInt("LevelIndex", 4);
    }
    store->WaitForSyncs();
    EXPECT_EQ(disk.LogSyncs(), 0) << "nothing is committed yet: the end of a task is one transaction";
  }
  store->WaitForSyncs();
  ASSERT_EQ(disk.LogSyncs(), 1);
  EXPECT_EQ(disk.Calls()[0].levelIndex, "4");
}

TEST_F(DurabilityTest, NoWriteWaitsForASyncAndTheSyncsAskedMeanwhileAreServedByOne) {
  disk.CloseGate();
  {
    PrefStore::Transaction together(*store, Durability::Synced);
    store->SetInt("LevelIndex", 1);
  }
  ASSERT_TRUE(disk.WaitUntilHeld()) << "no sync came";
  // The disk is stuck in the first sync: the game goes on writing, two levels' ends included.
  for (int i = 0; i < 10; ++i) store->SetInt("Counter", i);
  for (int level : {2, 3}) {
    PrefStore::Transaction together(*store, Durability::Synced);
    store->SetInt("LevelIndex", level);
  }
  EXPECT_EQ(CommittedValue(tmp / "homefix.db", "LevelIndex"), "3") << "every commit went through";
  EXPECT_EQ(CommittedValue(tmp / "homefix.db", "Counter"), "9");
  disk.OpenGate();
  store->WaitForSyncs();
  EXPECT_FALSE(disk.HeldUpForever()) << "a write waited for the disk";
  ASSERT_EQ(disk.LogSyncs(), 2);
  EXPECT_EQ(disk.Calls().back().file, "log");
  EXPECT_EQ(disk.Calls().back().levelIndex, "3") << "the last sync covers both later ends";
}

TEST_F(DurabilityTest, ClosingTheStoreFirstMakesTheSyncsAskedFor) {
  {
    PrefStore::Transaction together(*store, Durability::Synced);
    store->SetInt("LevelIndex", 5);
  }
  store.reset();
  ASSERT_EQ(disk.LogSyncs(), 1);
  EXPECT_EQ(disk.Calls()[0].levelIndex, "5");
}

TEST_F(DurabilityTest, ASyncTheDiskRefusesIsReportedOnceAndWritesGoOn) {
  disk.failWith = EIO;
  ErrorLog log;
  for (int level : {1, 2}) {
    {
      PrefStore::Transaction together(*store, Durability::Synced);
      store->SetInt("LevelIndex", level);
    }
    store->WaitForSyncs();
  }
  EXPECT_EQ(disk.LogSyncs(), 2);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(tmp / "homefix.db-wal"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("power cut"), std::string::npos) << log.lines[0];
  EXPECT_EQ(store->GetInt("LevelIndex"), 2);
  EXPECT_EQ(CommittedValue(tmp / "homefix.db", "LevelIndex"), "2");
}

TEST(DurabilityOnDisk, TheSystemsOwnSyncPutsTheLogOnTheDiskWithoutALine) {
  ScratchDir tmp;
  ErrorLog log;
  auto store = PrefStore::Open(tmp.Path().string());
  {
    PrefStore::Transaction together(*store, Durability::Synced);
    store->SetInt("LevelIndex", 1);
  }
  store->WaitForSyncs();
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

}  // namespace
