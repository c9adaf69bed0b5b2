// End-to-end: the real game started headless on saves that a kill, another tool or
// a bad disk left behind. Every one of them starts, plays on, and keeps what it can.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/AppSupport.h"
#include "engine/storage/DataDirLock.h"
#include "engine/storage/PrefStore.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using hftest::Result;

namespace {

// A finished task's record. Cases store it under a task's key, such as Level01Microwave_0, so the
// game finds that task already done when it starts.
const std::string kDone = R"({"levelType":0,"isDone":true,"chooseIndex":0})";

class SaveTest : public ::testing::Test {
 protected:

  // Only names the directory. Nothing in the fixture creates it; that is left to whichever store,
  // lock or game opens it first.
  std::string Data() const { return (dir_ / "data").string(); }

  // Output files are numbered by runs_, so a test that starts several games keeps them all: out0
  // and err0, then out1 and err1.
  Result Run(const std::vector<std::string>& args) {
    fs::path out = dir_ / ("out" + std::to_string(runs_)), err = dir_ / ("err" + std::to_string(runs_));
    ++runs_;
    return hftest::RunProgram(HOMEFIX_EXE, args, out, err);
  }
  /// The game played by autoplay for `seconds` of game time on the save in Data().
  Result Play(double seconds) {
    // The fixed seed keeps runs repeatable, and --trace is what the " scene " checks on the output
    // rely on.
    return Run({"--headless", "--autoplay", "--trace", "--seed", "3", "--seconds", std::to_string(seconds),
                "--data-dir", Data()});
  }

  hftest::ScratchDir scratch_{"homefix-save"};
  const fs::path dir_ = scratch_.Path();
  int runs_ = 0;
};

// Raw SQL on the save, as another tool would write it.
void Sql(const std::string& dataDir, const std::string& sql) {
  sqlite3* db = nullptr;
  // A fatal assertion in a helper leaves only the helper: the calling test goes on, marked as
  // failed.
  ASSERT_EQ(sqlite3_open((fs::path(dataDir) / "homefix.db").c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // Does not return on failure, so the message is still freed and the connection closed below.
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
  for (auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// The device language the game logs at start (a debug line, not an error).
bool IsLanguageLine(const std::string& line) { return line == "English"; }

std::vector<std::string> MovedAside(const fs::path& dir) {
  std::vector<std::string> out;
  // directory_iterator throws on a missing directory; here that simply counts as nothing moved
  // aside.
  if (!fs::exists(dir)) return out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path().string());
  return out;
}

// ------------------------------------------------------------------ bad stores

struct BadStore {
  const char* name;
  std::function<void(hf::PrefStore&, const std::string& dataDir)> make;
  // Each is part of an error line, and every error line holds one (a record is read, and
  // reported, once by each scene that reads it).
  std::vector<std::string> errorMentions;
  std::vector<std::string> scenes;         // level scenes the trace must show, in order
  // Key and value text after the run; a value ending in "..." is the start of the text.
  std::vector<std::pair<std::string, std::string>> storedAfter;
  std::vector<std::string> neverTraced = {};  // trace lines (or their ends) the run must not show
};

std::string Name(const ::testing::TestParamInfo<BadStore>& info) { return info.param.name; }

// Level03 holds Brick and Cabinet; Brick's record says done, of level type `type`.
BadStore UnknownLevelType(const char* name, int type) {
  return BadStore{name,
                  [type](hf::PrefStore& s, const std::string&) {
                    s.SetInt("LevelIndex", 2);
                    s.SetString("Level03Brick_0",
                                R"({"levelType":)" + std::to_string(type) + R"(,"isDone":true,"chooseIndex":0})");
                  },
                  {"Level03Brick_0: LevelInfo record: levelType " + std::to_string(type) +
                   " is not a level type; read as Default"},
                  {"3 Level03", "4 Level04"},
                  {},
                  {"task Brick start"}};
}
void PrintTo(const BadStore& c, std::ostream* os) { *os << c.name; }

class BadStores : public SaveTest, public ::testing::WithParamInterface<BadStore> {};

TEST_P(BadStores, StartAndPlayOnKeepingEveryOtherValue) {
  const BadStore& c = GetParam();
  {
    auto store = hf::PrefStore::Open(Data());
    store->SetString("Untouched", "kept");
    c.make(*store, Data());
  }
  Result r = Play(26);
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> errors;
  for (auto& l : r.ErrLines())
    if (l.starts_with("error: ")) errors.push_back(l);
  for (auto& m : c.errorMentions) EXPECT_TRUE(HasLine(errors, m)) << "no line naming " << m << "\n" << r.err;
  for (auto& l : errors) {
    bool expected = false;
    for (auto& m : c.errorMentions) expected = expected || l.find(m) != std::string::npos;
    EXPECT_TRUE(expected) << "unexpected: " << l;
  }

  size_t from = 0;
  auto out = r.OutLines();
  for (auto& scene : c.scenes) {
    bool found = false;
    for (; from < out.size() && !found; ++from) found = out[from].find(" scene " + scene) != std::string::npos;
    EXPECT_TRUE(found) << "scene " << scene << " not reached in order\n" << r.out;
  }
  for (auto& line : c.neverTraced) EXPECT_FALSE(HasLine(out, line)) << line << "\n" << r.out;
  EXPECT_TRUE(MovedAside(Data()).empty());
  std::string error;
  auto after = hf::PrefStore::OpenForReading(Data(), error);
  ASSERT_TRUE(after) << error;
  EXPECT_EQ(after->GetString("Untouched"), "kept");
  for (auto& [key, value] : c.storedAfter) {
    std::string text = "<absent>";
    for (auto& [k, v] : after->All())
      if (k == key) text = v;
    if (value.ends_with("...")) EXPECT_TRUE(text.starts_with(value.substr(0, value.size() - 3))) << key << ": " << text;
    else EXPECT_EQ(text, value) << key;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, BadStores,
    ::testing::Values(
        // Killed between the last task's record and the level index (before they were one commit).
        BadStore{"every_task_of_the_current_level_done",
                 [](hf::PrefStore& s, const std::string&) { s.SetString("Level01Microwave_0", kDone); },
                 {},
                 {"1 Level01", "2 Level02"},
                 {}},
        BadStore{"index_stored_as_text_with_level_one_done",
                 [](hf::PrefStore& s, const std::string&) {
                   s.SetString("Level01Microwave_0", kDone);
                   s.SetString("Level02FridgeOneDoor_0", kDone);
                   s.SetString("LevelIndex", "two");
                 },
                 {},
                 {"1 Level01", "2 Level02", "3 Level03"},
                 {}},
        BadStore{"a_level_twice_in_the_list",
                 [](hf::PrefStore& s, const std::string&) {
                   s.SetString("LevelList", R"({"target":[1,2,1,3]})");
                   s.SetInt("LevelIndex", 2);
                   s.SetString("Level01Microwave_0", kDone);
                   s.SetString("Level02FridgeOneDoor_0", kDone);
                 },
                 {},
                 {"1 Level01", "3 Level03"},
                 {}},
        BadStore{"largest_int_as_index",
                 [](hf::PrefStore& s, const std::string&) { s.SetInt("LevelIndex", INT_MAX); },
                 {"\"LevelIndex\" holds 2147483647"},
                 {"1 Level01", "2 Level02"},
                 {{"LevelIndex", "1"}}},
        BadStore{"negative_index",
                 [](hf::PrefStore& s, const std::string&) { s.SetInt("LevelIndex", -5); },
                 {"\"LevelIndex\" holds -5"},
                 {"1 Level01"},
                 {}},
        BadStore{"largest_int_as_rounds",
                 [](hf::PrefStore& s, const std::string&) {
                   s.SetInt("LevelRounds", INT_MAX);
                   s.SetInt("LevelIndex", 40);  // the cycle ends at once and counts the rounds up
                 },
                 {"\"LevelRounds\" holds 2147483647"},
                 {},
                 {{"LevelRounds", "1"}}},
        BadStore{"largest_int_as_reward_progress",
                 [](hf::PrefStore& s, const std::string&) {
                   s.SetString("LevelRewardData", R"({"curRewardIndex":0,"doneProgress":2147483647,"maxProgress":3})");
                 },
                 {"LevelRewardData: LevelRewardData record: curRewardIndex 0, doneProgress 2147483647"},
                 {"1 Level01", "2 Level02"},
                 {{"LevelRewardData", R"({"curRewardIndex":0,"doneProgress":1,...)"}}},
        BadStore{"a_record_nested_100000_deep",
                 [](hf::PrefStore& s, const std::string&) {
                   s.SetString("Settings", std::string(100000, '[') + std::string(100000, ']'));
                 },
                 {"Settings: SettingsData record: nested deeper than 128 levels"},
                 {"1 Level01", "2 Level02"},
                 {}},
        BadStore{"a_row_that_breaks_the_table_check",
                 [](hf::PrefStore& s, const std::string& dir) {
                   s.SetInt("LevelIndex", 1);
                   Sql(dir, "PRAGMA ignore_check_constraints = ON;"
                            "INSERT INTO prefs VALUES ('Stray', 'float', 1.5)");
                 },
                 {"\"Stray\" holds a value that is not an int or a string"},
                 {"2 Level02"},
                 {{"LevelIndex", "2"}}},
        BadStore{"text_in_an_int_row",
                 [](hf::PrefStore& s, const std::string& dir) {
                   s.SetString("Level01Microwave_0", kDone);
                   Sql(dir, "INSERT INTO prefs VALUES ('LevelIndex', 'int', 'one')");
                 },
                 {"\"LevelIndex\" holds a value that is not an int or a string"},
                 {"1 Level01", "2 Level02"},
                 {}},
        // Done, of a kind no done look knows: the task counts as done and stays out of play.
        UnknownLevelType("a_done_task_of_level_type_7", 7), UnknownLevelType("a_done_task_of_level_type_2", 2),
        UnknownLevelType("a_done_task_of_level_type_minus_1", -1)),
    Name);

// ------------------------------------------------------------------ one game per save

TEST_F(SaveTest, ASecondGameOnTheSameSaveSaysSoInOneLineAndStops) {
  std::string error;
  // Held by the test process in place of a running game, until first.reset() below.
  auto first = hf::DataDirLock::Take(Data(), error);  // the game already playing
  ASSERT_TRUE(first && first->Held()) << error;
  {
    auto store = hf::PrefStore::Open(Data());
    store->SetInt("LevelIndex", 3);
  }
  Result second = Play(5);
  EXPECT_EQ(second.status, 1);
  ASSERT_EQ(second.ErrLines().size(), 1u) << second.err;
  EXPECT_NE(second.err.find("another game is running"), std::string::npos) << second.err;
  EXPECT_NE(second.err.find(Data()), std::string::npos) << second.err;
  // Even with --trace nothing reaches standard output: the game gives up before its first trace
  // line.
  EXPECT_EQ(second.out, "");

  // Reading the values works while the lock is held. The exact match also shows that the refused
  // game stored nothing of its own.
  Result look = Run({"prefs", "--data-dir", Data()});
  EXPECT_EQ(look.status, 0) << look.err;
  EXPECT_EQ(look.out, "LevelIndex\t3\n");

  first.reset();  // the first game ends: the next one plays
  Result after = Play(5);
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_NE(after.out.find(" scene 4 Level04"), std::string::npos) << after.out;
}

}  // namespace

// ------------------------------------------------------------------ a scene that cannot be had

namespace {

struct MissingFile {
  const char* name;
  const char* removed;  // under content/
};

class MissingFiles : public SaveTest, public ::testing::WithParamInterface<MissingFile> {};

TEST_P(MissingFiles, StopTheGameWithOneLineNamingTheFile) {
  const MissingFile& c = GetParam();
  const fs::path content = dir_ / "content";
  // Works on a copy, so the file is removed from the test's directory and not from the real
  // content.
  fs::copy(HOMEFIX_CONTENT_DIR, content, fs::copy_options::recursive);
  // remove returns false if there was no such file, so a renamed content file fails here instead
  // of leaving a run with nothing missing.
  ASSERT_TRUE(fs::remove(content / c.removed));
  hf::PrefStore::Open(Data())->SetInt("LevelIndex", 1);  // Level02 comes next

  // Calls Run directly because Play has no place for --content.
  Result r = Run({"--headless", "--seed", "3", "--seconds", "30", "--content", content.string(), "--data-dir", Data()});
  EXPECT_EQ(r.status, 1);
  auto lines = r.ErrLines();
  ASSERT_FALSE(lines.empty());
  // Only the last line is fixed; other error lines may come before it.
  EXPECT_TRUE(lines.back().starts_with("homefix: cannot go on: ")) << r.err;
  // Looks for the bare name, so scenes/Level02.json is matched by "Level02" whatever folder or
  // extension the message shows.
  EXPECT_NE(lines.back().find(fs::path(c.removed).stem().string()), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Content, MissingFiles,
                         ::testing::Values(MissingFile{"level_file", "scenes/Level02.json"},
                                           MissingFile{"prefab_of_the_level", "prefabs/FridgeOneDoor.json"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// ------------------------------------------------------------------ a save this player may only read

namespace {

// The store, its folder and (when there is one) the lock file belong to another user, who
// left them after a clean exit. Root may write anything, so this skips as root; scripts/test
// runs it again as an unprivileged user.
struct ForeignSave {
  const char* name;
  bool lockFileLeft;  // the owner's runs leave homefix.lock behind
};
void PrintTo(const ForeignSave& c, std::ostream* os) { *os << c.name; }

class ReadOnlySavePlayed : public SaveTest, public ::testing::WithParamInterface<ForeignSave> {
 protected:
  void TearDown() override {
    std::error_code ec;
    fs::permissions(Data(), fs::perms::owner_all, ec);
    SaveTest::TearDown();
  }
};

TEST_P(ReadOnlySavePlayed, AtItsStoredLevelWithOneLineAndPrefsReadsIt) {
  if (geteuid() == 0)
    GTEST_SKIP() << "runs as root, who may write any file; scripts/test runs this case as an unprivileged user";
  {
    auto store = hf::PrefStore::Open(Data());
    store->SetInt("LevelIndex", 3);
    store->SetString("Level01Microwave_0", kDone);
  }
  if (GetParam().lockFileLeft) {
    std::string error;
    ASSERT_TRUE(hf::DataDirLock::Take(Data(), error)) << error;
  }
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  for (auto& e : fs::directory_iterator(Data())) fs::permissions(e.path(), readOnly);
  fs::permissions(Data(), readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  std::vector<std::string> before;
  for (auto& e : fs::directory_iterator(Data())) before.push_back(e.path().filename().string());
  const std::string bytes = hftest::ReadAll(fs::path(Data()) / "homefix.db");

  Result r = Play(50);
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> errors;
  for (auto& l : r.ErrLines())
    if (!IsLanguageLine(l)) errors.push_back(l);
  ASSERT_EQ(errors.size(), 1u) << r.err;
  EXPECT_NE(r.err.find("progress cannot be kept"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find(" scene 4 Level04"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(" scene 1 Level01"), std::string::npos) << r.out;
  // The wins of the run are kept in memory: the level is counted won and the next one follows.
  EXPECT_NE(r.out.find(" scene 5 Level05"), std::string::npos) << r.out;

  Result look = Run({"prefs", "--data-dir", Data()});
  EXPECT_EQ(look.status, 0) << look.err;
  EXPECT_NE(look.out.find("LevelIndex\t3\n"), std::string::npos) << look.out;
  EXPECT_NE(look.out.find("Level01Microwave_0\t" + kDone + "\n"), std::string::npos) << look.out;

  std::vector<std::string> after;
  for (auto& e : fs::directory_iterator(Data())) after.push_back(e.path().filename().string());
  EXPECT_EQ(after, before) << "nothing made beside it";
  EXPECT_TRUE(hftest::ReadAll(fs::path(Data()) / "homefix.db") == bytes) << "the save changed";
}

// A lock file left read-only (or owned by root after one run with sudo) on a save the player owns.
class ReadOnlyLockFile : public SaveTest {};

TEST_F(ReadOnlyLockFile, StillStopsASecondGameOnTheSave) {
  if (geteuid() == 0)
    GTEST_SKIP() << "runs as root, who may write any file; scripts/test runs this case as an unprivileged user";
  std::string error;
  ASSERT_TRUE(hf::DataDirLock::Take(Data(), error)) << error;  // made, then let go
  fs::permissions(fs::path(Data()) / "homefix.lock", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  {
    auto first = hf::DataDirLock::Take(Data(), error);  // the game already playing
    ASSERT_TRUE(first && first->Held()) << error;
    Result second = Play(5);
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("another game is running"), std::string::npos) << second.err;
    EXPECT_EQ(second.out, "");
  }
  Result alone = Play(5);
  EXPECT_EQ(alone.status, 0) << alone.err;
  EXPECT_EQ(alone.err.find("error: "), std::string::npos) << alone.err;
  EXPECT_NE(alone.out.find(" scene 1 Level01"), std::string::npos) << alone.out;
}

INSTANTIATE_TEST_SUITE_P(Saves, ReadOnlySavePlayed,
                         ::testing::Values(ForeignSave{"with_the_owners_lock_file", true},
                                           ForeignSave{"without_a_lock_file", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// ------------------------------------------------------------------ names holding control characters

namespace {

TEST_F(SaveTest, ANameHoldingAControlCharacterIsOneLineInValidateAndInPlay) {
  const fs::path content = dir_ / "content";
  fs::copy(HOMEFIX_CONTENT_DIR, content, fs::copy_options::recursive);
  const fs::path level = content / "scenes/Level01.json";
  std::string text = hftest::ReadAll(level);
  // A material name with a newline, a node property key with a bell: outside text in an error.
  for (auto [from, to] : {std::pair<std::string, std::string>{R"(["FloorTile"])", R"(["Floor\nTile"])"},
                          {R"("name": "Floor",)", R"("name": "Floor", "sc\u0007ale": 1,)"}}) {
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  std::ofstream(level, std::ios::binary | std::ios::trunc) << text;

  Result check = Run({"validate", "--content", content.string()});
  EXPECT_EQ(check.status, 1);
  auto faults = check.OutLines();
  for (auto& l : faults) EXPECT_TRUE(l.starts_with("scenes/") || l.starts_with("prefabs/")) << "a split line: " << l;
  EXPECT_TRUE(HasLine(faults, R"(Floor\nTile)")) << check.out;
  EXPECT_TRUE(HasLine(faults, R"(/Room/Floor: sc\x07ale: unknown node property)")) << check.out;

  Result play = Run({"--headless", "--seed", "3", "--seconds", "5", "--content", content.string(), "--data-dir", Data()});
  EXPECT_EQ(play.status, 0) << play.err;
  auto errors = play.ErrLines();
  for (auto& l : errors) EXPECT_TRUE(l.starts_with("error: ") || IsLanguageLine(l)) << "a split line: " << l;
  EXPECT_TRUE(HasLine(errors, R"(Floor\nTile)")) << play.err;
  EXPECT_TRUE(HasLine(errors, R"(sc\x07ale)")) << play.err;
}

}  // namespace
