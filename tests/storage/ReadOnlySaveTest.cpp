// Saves this user may read but not write: a store and folder owned by another user (or
// made read-only), and a lock file left by another user. Root may write anything, so
// these skip as root; scripts/test runs them again as an unprivileged user.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "engine/storage/DataDirLock.h"
#include "engine/storage/PrefStore.h"
#include "storage/StorageSupport.h"

using namespace hf;
using hftest::ErrorLog;
using hftest::ReadBytes;
using hftest::ScratchDir;
namespace fs = std::filesystem;

namespace {

// A macro because GTEST_SKIP returns from the function it stands in; a helper function would only
// leave itself and let the test go on.
#define SKIP_AS_ROOT()                                                                                  \
  if (geteuid() == 0)                                                                                   \
  GTEST_SKIP() << "runs as root, who may write any file; scripts/test runs this case as an unprivileged " \
                  "user"

constexpr fs::perms kReadOnlyFile = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// Mode 0555: the execute bits keep files in the folder reachable by name, while without write
// permission no entry can be made, renamed or removed.
constexpr fs::perms kReadOnlyDir = kReadOnlyFile | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// Gives the folder and its files back to their owner when the test ends, so they can go.
struct Restore {
  explicit Restore(fs::path d) : dir(std::move(d)) {}
  // ScratchDir ignores errors when it removes its folder, so one left read-only would stay behind
  // unnoticed. Declare a Restore after the ScratchDir it serves, so that it is destroyed first.
  ~Restore() {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, ec);
    for (auto& e : fs::directory_iterator(dir, ec)) fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write, ec);
  }
  fs::path dir;
};

// A set, because directories are listed in no fixed order and two snapshots must compare equal
// when they hold the same names.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

// ------------------------------------------------------------------ a save in a folder it may not write

struct ForeignSave {
  const char* name;
  std::function<void(const std::string& dir)> leave;  // how the owner's last run left it
  bool fileWritable;                                  // the file itself (the folder never is)
  int levelIndex;                                     // what a read-only open reads; -1: cannot be read
};
void PrintTo(const ForeignSave& c, std::ostream* os) { *os << c.name; }

// The store is closed when it goes out of scope, unlike the one in WriteThenGetKilled, whose
// values stay behind in the -wal.
void CleanExit(const std::string& dir) {
  auto store = PrefStore::Open(dir);
  store->SetInt("LevelIndex", 7);
  store->SetString("Level01Microwave_0", "done");
}

class ReadOnlySave : public ::testing::TestWithParam<ForeignSave> {};

// The row's save is written while the folder is still writable. Only then are permissions taken
// away and names and bytes recorded, so the comparison at the end covers both ways of opening it.
TEST_P(ReadOnlySave, IsPlayedOnAtItsStoredValuesAndLeftAsItWas) {
  SKIP_AS_ROOT();
  const ForeignSave& c = GetParam();
  ScratchDir tmp;
  const std::string dir = tmp.Path().string();
  c.leave(dir);
  Restore restore(tmp.Path());
  for (auto& e : fs::directory_iterator(tmp.Path())) fs::permissions(e.path(), kReadOnlyFile);
  // 0444 plus owner write gives 0644. The expectations stay those of a read-only file, since
  // SQLite also has to make its journal in the folder.
  if (c.fileWritable) fs::permissions(tmp / "homefix.db", kReadOnlyFile | fs::perms::owner_write);
  fs::permissions(tmp.Path(), kReadOnlyDir);
  const std::set<std::string> names = Names(tmp.Path());
  const std::string bytes = ReadBytes(tmp / "homefix.db");

  // Set up after the save was made, so the single line expected below can only come from opening
  // it read-only.
  ErrorLog log;
  {
    auto store = PrefStore::Open(dir);
    // An assert, because the lines after it index lines[0].
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(tmp / "homefix.db"), std::string::npos) << log.lines[0];
    // Open still returns a store for this row, but one without the save's values: a LevelIndex of
    // 7 from the clean run would hide that the killed run had reached 9.
    if (c.levelIndex < 0) {
      EXPECT_FALSE(store->IsReadOnly()) << "a journal it cannot replay is not skipped over";
      EXPECT_FALSE(store->HasKey("LevelIndex"));
    } else {
      EXPECT_NE(log.lines[0].find("progress cannot be kept"), std::string::npos) << log.lines[0];
      EXPECT_TRUE(store->IsReadOnly());
      EXPECT_FALSE(store->IsPersistent());
      EXPECT_EQ(store->GetInt("LevelIndex"), c.levelIndex);
      EXPECT_EQ(store->GetString("Level01Microwave_0"), "done");
      // Wins live on in memory for the run.
      {
        // The transaction ends with this block, so the reads below see its result. Asking for
        // Synced where nothing can reach the disk must not log a second line.
        PrefStore::Transaction together(*store, PrefStore::Durability::Synced);
        store->SetString("Level08Fire_0", "done");
        store->SetInt("LevelIndex", c.levelIndex + 1);
      }
      EXPECT_EQ(store->GetInt("LevelIndex"), c.levelIndex + 1);
      EXPECT_EQ(store->GetString("Level08Fire_0"), "done");
      EXPECT_EQ(log.lines.size(), 1u);
    }
  }
  std::string error;
  // There is no fallback store on this route: an unreadable save gives nothing back. Finding
  // levelIndex again, not levelIndex + 1, shows that the win above stayed in memory.
  auto look = PrefStore::OpenForReading(dir, error);  // homefix prefs
  if (c.levelIndex < 0) {
    EXPECT_FALSE(look);
  } else {
    ASSERT_TRUE(look) << error;
    EXPECT_EQ(look->GetInt("LevelIndex"), c.levelIndex);
  }
  EXPECT_EQ(Names(tmp.Path()), names) << "nothing made beside it";
  // Compared inside EXPECT_TRUE so that a failure does not print the whole database.
  EXPECT_TRUE(ReadBytes(tmp / "homefix.db") == bytes) << "the save changed";
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ReadOnlySave,
    ::testing::Values(
        ForeignSave{"after_a_clean_exit", CleanExit, false, 7},
        ForeignSave{"after_a_clean_exit_file_writable", CleanExit, true, 7},
        ForeignSave{"after_a_killed_run_with_its_journal_beside",
                    [](const std::string& dir) {
                      // The clean run stores 7 and the killed one leaves 9 in the -wal, so reading
                      // 9 proves the journal was taken into account.
                      CleanExit(dir);
                      hftest::WriteThenGetKilled(dir, [](PrefStore& s) { s.SetInt("LevelIndex", 9); });
                    },
                    false, 9},
        ForeignSave{"after_a_killed_run_with_its_index_gone",
                    [](const std::string& dir) {
                      CleanExit(dir);
                      hftest::WriteThenGetKilled(dir, [](PrefStore& s) { s.SetInt("LevelIndex", 9); });
                      // The -shm is SQLite's index into the -wal. It cannot be made again in a
                      // read-only folder, so the 9 is out of reach and the row expects -1.
                      fs::remove(fs::path(dir) / "homefix.db-shm");
                    },
                    false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ a lock file it may not write

class ReadOnlyLock : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, but TearDown still runs.
    SKIP_AS_ROOT();
    std::string error;
    ASSERT_TRUE(DataDirLock::Take(tmp.Path().string(), error)) << error;  // made, then let go
  }
  void TearDown() override {
    std::error_code ec;
    // The error code covers a lock file that is not there, as after a skip or in the test that
    // removes it.
    fs::permissions(tmp / "homefix.lock", fs::perms::owner_read | fs::perms::owner_write, ec);
  }
  ScratchDir tmp;
};

TEST_F(ReadOnlyLock, ALockFileItMayOnlyReadStillStopsASecondGame) {
  fs::permissions(tmp / "homefix.lock", kReadOnlyFile);
  std::string error;
  auto first = DataDirLock::Take(tmp.Path().string(), error);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->Held());
  EXPECT_EQ(error, "");

  // Both takes come from this one process, so the lock must also hold between two takers in the
  // same process.
  auto second = DataDirLock::Take(tmp.Path().string(), error);
  EXPECT_FALSE(second);
  EXPECT_NE(error.find("another game is running"), std::string::npos) << error;

  // The lock lasts as long as its object, so the first must go before a third take can succeed.
  first.reset();
  auto third = DataDirLock::Take(tmp.Path().string(), error);
  ASSERT_TRUE(third);
  EXPECT_TRUE(third->Held()) << error;
}

TEST_F(ReadOnlyLock, NoLockFileInAFolderItMayNotWriteLetsTheGamePlayUnlockedSayingWhy) {
  // Has to come before the folder turns read-only, since removing a file needs write permission on
  // its folder.
  fs::remove(tmp / "homefix.lock");
  Restore restore(tmp.Path());
  fs::permissions(tmp.Path(), kReadOnlyDir);
  std::string error;
  auto lock = DataDirLock::Take(tmp.Path().string(), error);
  ASSERT_TRUE(lock);
  // Take has three outcomes: null when another game holds the lock, a held lock, or, as here, an
  // object that holds nothing, with the reason in error.
  EXPECT_FALSE(lock->Held());
  EXPECT_NE(error.find(tmp / "homefix.lock"), std::string::npos) << error;
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << "why it could not be made: " << error;
}

}  // namespace
