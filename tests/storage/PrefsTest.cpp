/*
 * Checks the process-wide Prefs front: which store its static calls land in, and what its write
 * listener is told. The installed store and the listener belong to no single test, so the
 * fixture's TearDown resets both to keep tests apart. One test writes to a database in a scratch
 * folder and reads it back from inside the listener; the others use stores in memory.
 */
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>

#include "storage/StorageSupport.h"

using namespace hf;
using hftest::CommittedValue;
using hftest::ScratchDir;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Listeners here capture the fixture or a test's locals, so a write made after they are gone
    // must find no listener to call.
    Prefs::SetWriteListener(nullptr);
    Prefs::Install(nullptr);
  }
  std::vector<std::string> heard;
  Prefs::WriteListener Recorder() {
    return [this](const std::string& key, const std::string& value) { heard.push_back(key + " " + value); };
  }
};

}  // namespace

TEST_F(PrefsTest, WithNothingInstalledTheRunGetsAStoreInMemory) {
  EXPECT_FALSE(Prefs::Store().IsPersistent());
  Prefs::SetInt("LevelIndex", 2);
  EXPECT_EQ(Prefs::GetInt("LevelIndex"), 2);
  EXPECT_TRUE(Prefs::HasKey("LevelIndex"));
  // Installing nothing starts over.
  Prefs::Install(nullptr);
  EXPECT_FALSE(Prefs::HasKey("LevelIndex"));
}

TEST_F(PrefsTest, TheListenerHearsEveryWriteInOrderAfterItIsCommitted) {
  ScratchDir tmp;
  Prefs::Install(PrefStore::Open(tmp.Path().string()));
  const std::string path = Prefs::Store().Path();
  std::vector<std::string> seenOnDisk;
  Prefs::SetWriteListener([&](const std::string& key, const std::string& value) {
    heard.push_back(key + " " + value);
    // Reads through its own read-only connection, which sees the new value only once the write's
    // transaction has ended.
    seenOnDisk.push_back(CommittedValue(path, key));
  });
  Prefs::SetInt("LevelIndex", 3);
  Prefs::SetString("LevelList", R"({"target":[3,1,2]})");
  Prefs::SetInt("LevelIndex", 3);  // an unchanged value is still a write
  EXPECT_EQ(Prefs::GetInt("LevelIndex"), 3);  // reads say nothing
  EXPECT_EQ(heard, (std::vector<std::string>{"LevelIndex 3", "LevelList {\"target\":[3,1,2]}", "LevelIndex 3"}));
  EXPECT_EQ(seenOnDisk, (std::vector<std::string>{"3", R"({"target":[3,1,2]})", "3"}));
}

TEST_F(PrefsTest, TheListenerFollowsTheStoreThatIsInstalledAndCanBeRemoved) {
  Prefs::SetWriteListener(Recorder());
  Prefs::SetInt("A", 1);
  Prefs::Install(PrefStore::InMemory());
  Prefs::SetInt("B", 2);
  // A store made before the listener was set still reports through it once installed.
  auto later = PrefStore::InMemory();
  // Goes to the store directly, before it is installed, so "Unheard 0" must be missing from the
  // list below.
  later->SetInt("Unheard", 0);
  Prefs::Install(std::move(later));
  Prefs::SetString("C", "three");
  Prefs::SetWriteListener(nullptr);
  Prefs::SetInt("D", 4);
  EXPECT_EQ(heard, (std::vector<std::string>{"A 1", "B 2", "C three"}));
}
