/*
 * Checks the preference store on real SQLite files in scratch directories: what it keeps, what it
 * reports and what it leaves alone. A typical test writes through one PrefStore, lets it close or
 * has its process killed, and then compares what a second store, a raw SQLite connection or the
 * file's bytes show. Tests of damage, locks and refused writes also collect the error lines,
 * because the store is expected to carry on and report the trouble once instead of failing. Order
 * matters throughout: a store has to be closed before its main file is edited, and an error log
 * has to exist before the store whose lines it collects.
 */
#include "engine/storage/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <regex>

#include "storage/StorageSupport.h"

using namespace hf;
using hftest::ErrorLog;
using hftest::ReadBytes;
using hftest::ScratchDir;
using hftest::WriteBytes;
using hftest::WriteThenGetKilled;
namespace fs = std::filesystem;

namespace {

// Another program's view of the file: raw SQL, no store in between.
struct RawDb {
  // The file is created if it is missing, which the cases that plant a foreign schema depend on.
  // EXPECT is used because googletest's ASSERT macros return from the function and cannot be used
  // in a constructor.
  explicit RawDb(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK); }
  // Closing a null handle does nothing, so a test may close `db` early as long as it sets it to
  // null afterwards.
  ~RawDb() { sqlite3_close(db); }
  // The handle has one owner; a copy would close the same connection a second time.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  // Runs several statements separated by semicolons and stops at the first that fails. The caller
  // gets SQLite's result code and has to check it where the setup matters.
  int Exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
  std::string Value(const std::string& key) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
    // The key is bound with its length and not spliced into the SQL, so quotes in it need no
    // escaping.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Stays in place when no row matches, so a missing key can be told from a stored text.
    std::string v = "<absent>";
    if (sqlite3_step(s) == SQLITE_ROW) v = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    // A statement left open would make sqlite3_close refuse to close the connection.
    sqlite3_finalize(s);
    return v;
  }
  sqlite3* db = nullptr;
};

// Overwrites page `n` (1-based, 4096 bytes) past its first bytes with a pattern.
void CorruptPage(const std::string& file, int n) {
  std::string bytes = ReadBytes(file);
  // A failed ASSERT leaves only this helper, not the calling test; it keeps the loop below inside
  // the buffer.
  ASSERT_GE(bytes.size(), n * 4096u);
  // For page 2 this fills bytes 4104 to 8191: the page starts at 4096 and its first 8 bytes stay.
  // The file keeps its length and its other pages, so the damage shows only when this page is
  // examined.
  for (size_t i = (n - 1) * 4096u + 8; i < n * 4096u; ++i) bytes[i] = static_cast<char>(0xA5);
  WriteBytes(file, bytes);
}

// A healthy database of several pages, closed (so everything is in the main file).
void WriteHealthyDatabase(const std::string& dir) {
  // The store closes when the function returns, and SQLite then copies the journal into the main
  // file. Without that, a later edit of the main file could miss the rows.
  auto store = PrefStore::Open(dir);
  // Twenty values of 500 bytes make 10,000 bytes, too much for two 4096-byte pages, so the table
  // has several leaves to damage.
  for (int i = 0; i < 20; ++i) store->SetString("Key" + std::to_string(i), std::string(500, static_cast<char>('a' + i)));
}

// Another program's lock is waited out for a moment only, so the tests that meet one stay quick.
PrefStoreOptions ShortLockWait() {
  PrefStoreOptions o;
  o.lockTimeoutMs = 20;
  return o;
}

// Names in `dir` that the store moved aside (main files, not their -wal/-shm).
std::vector<std::string> MovedAside(const fs::path& dir) {
  // Accepts a stamp of eight digits, T, six digits and Z, then an optional number such as "-2".
  // regex_match needs the whole name to fit, which is what keeps names ending in -wal and -shm
  // out.
  static const std::regex name(R"(homefix\.db\.damaged-\d{8}T\d{6}Z(-\d+)?)");
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir))
    if (std::regex_match(e.path().filename().string(), name)) out.push_back(e.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted to give a stable result.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// The first store lives in an inner block so that it is closed before the second opens the same
// file; what the second reads must come from the disk.
TEST(PrefStoreTest, StoresIntsAndStringsThatSurviveReopening) {
  ScratchDir tmp;
  const std::string dir = tmp / "nested/data";  // missing directories are made
  {
    auto store = PrefStore::Open(dir);
    EXPECT_EQ(store->Path(), (fs::path(dir) / "homefix.db").string());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("LevelIndex"));
    EXPECT_EQ(store->GetInt("LevelIndex"), 0);
    EXPECT_EQ(store->GetInt("LevelIndex", 7), 7);
    EXPECT_EQ(store->GetString("Settings", "none"), "none");

    store->SetInt("LevelIndex", 12);
    store->SetInt("LevelIndex", -3);  // a second write replaces the first
    store->SetString("Settings", R"({"music":true,"sound":false})");
    store->SetString("Empty", "");
    EXPECT_TRUE(store->HasKey("Empty"));
    // Open means the WAL journal: writes land in the -wal file first.
    EXPECT_TRUE(fs::exists(store->Path() + "-wal"));
  }
  auto again = PrefStore::Open(dir);
  // The default 99 differs from both values written, so neither a lost row nor the replaced 12
  // could pass for -3.
  EXPECT_EQ(again->GetInt("LevelIndex", 99), -3);
  EXPECT_EQ(again->GetString("Settings"), R"({"music":true,"sound":false})");
  // A stored empty text counts as a value: the default is for absent keys only.
  EXPECT_EQ(again->GetString("Empty", "default"), "");
  using Row = std::pair<std::string, std::string>;
  // The listing comes in key order, with ints given as decimal text.
  EXPECT_EQ(again->All(), (std::vector<Row>{{"Empty", ""}, {"LevelIndex", "-3"}, {"Settings", R"({"music":true,"sound":false})"}}));
}

// The kind is stored with the value and nothing is converted: the string "5" read as an int gives
// the caller's default -1, not 5.
TEST(PrefStoreTest, AKeyReadsOnlyAsTheTypeItWasLastWrittenWith) {
  struct Case {
    const char* name;
    std::function<void(PrefStore&)> write;
    int intRead;             // GetInt("K", -1)
    const char* stringRead;  // GetString("K", "def")
  };
  const Case cases[] = {
      {"int read as string", [](PrefStore& s) { s.SetInt("K", 5); }, 5, "def"},
      {"string read as int", [](PrefStore& s) { s.SetString("K", "5"); }, -1, "5"},
      {"int replaced by string", [](PrefStore& s) { s.SetInt("K", 5); s.SetString("K", "x"); }, -1, "x"},
      {"string replaced by int", [](PrefStore& s) { s.SetString("K", "x"); s.SetInt("K", 0); }, 0, "def"},
      {"extreme ints", [](PrefStore& s) { s.SetInt("K", INT_MIN); }, INT_MIN, "def"},
  };
  // The same reads are made before and after reopening, so the kind has to be in the file and not
  // just in the running store.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir tmp;
    {
      auto store = PrefStore::Open(tmp.Path().string());
      c.write(*store);
      EXPECT_EQ(store->GetInt("K", -1), c.intRead);
      EXPECT_EQ(store->GetString("K", "def"), c.stringRead);
    }
    auto reopened = PrefStore::Open(tmp.Path().string());
    EXPECT_TRUE(reopened->HasKey("K"));
    EXPECT_EQ(reopened->GetInt("K", -1), c.intRead);
    EXPECT_EQ(reopened->GetString("K", "def"), c.stringRead);
  }
}

TEST(PrefStoreTest, KeysAndValuesThatLookLikeSqlAreStoredLiterally) {
  // Keys and values with quotes, placeholders, line breaks, NUL bytes and non-ASCII text. The two
  // with a NUL are given their lengths (3 + 1 + 6 = 10 for the key), since building from a plain
  // literal would stop at the NUL.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"", "empty key"},
      {"'", "'"},
      {"a'b\"c", "x'); DROP TABLE prefs; --"},
      {"Robert'); DROP TABLE prefs;--", "1 OR 1=1"},
      {"?1", "?2"},
      {"key with spaces\tand\nnewline", "line one\nline two"},
      {std::string("nul\0inside", 10), std::string("v\0v", 3)},
      {"%s %d \\", "%n"},
      {"厨房Fridge_0", "{\"levelType\":0,\"isDone\":true,\"chooseIndex\":0}"},
  };
  ScratchDir tmp;
  {
    auto store = PrefStore::Open(tmp.Path().string());
    for (auto& [k, v] : rows) store->SetString(k, v);
  }
  auto store = PrefStore::Open(tmp.Path().string());
  for (auto& [k, v] : rows) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(store->HasKey(k));
    EXPECT_EQ(store->GetString(k, "<absent>"), v);
  }
  // std::string compares byte by byte, and the store's listing must follow the same order, so the
  // key with non-ASCII text comes last.
  auto expected = rows;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(store->All(), expected);
  // Reads past the store to show that the text reached the table unchanged and that the table
  // still exists.
  RawDb raw(store->Path());
  EXPECT_EQ(raw.Value("a'b\"c"), "x'); DROP TABLE prefs; --");
}

TEST(PrefStoreTest, AKilledProcessLosesNothingItHadStoredAndATransactionIsAllOrNothing) {
  struct Case {
    const char* name;
    std::function<void(PrefStore&)> write;  // then the process is killed
    // For Level01Microwave_0, which holds a string, the number only says whether it is there: 0
    // for present, -1 for absent.
    std::vector<std::pair<std::string, int>> after;  // -1: absent
  };
  const Case cases[] = {
      {"single writes",
       [](PrefStore& s) {
         // Nothing closes the store here, so these rows have to be recovered from what each write
         // left on disk.
         for (int i = 0; i < 50; ++i) s.SetInt("Count" + std::to_string(i), i);
       },
       {{"Count0", 0}, {"Count49", 49}}},
      {"killed inside the end of a level: none of it",
       [](PrefStore& s) {
         // Written before the transaction starts, so it is committed on its own and must survive
         // the kill that drops the rest.
         s.SetInt("Before", 1);
         PrefStore::Transaction together(s);
         s.SetString("Level01Microwave_0", "done");
         s.SetInt("LevelIndex", 1);
         // SIGKILL cannot be caught and no destructor runs, so the transaction never reaches the
         // end of its scope, where it would commit.
         kill(getpid(), SIGKILL);  // before the transaction ends
       },
       {{"Before", 1}, {"Level01Microwave_0", -1}, {"LevelIndex", -1}}},
      {"killed after it: all of it",
       [](PrefStore& s) {
         {
           PrefStore::Transaction together(s);
           s.SetString("Level01Microwave_0", "done");
           // Destroyed before `together`, being declared later; its end must leave the commit to
           // the outer one.
           PrefStore::Transaction nested(s);  // joins the outer one
           s.SetInt("LevelRounds", 2);
           s.SetInt("LevelIndex", 1);
         }
         s.SetInt("After", 1);
       },
       {{"Level01Microwave_0", 0}, {"LevelRounds", 2}, {"LevelIndex", 1}, {"After", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir tmp;
    const std::string dir = tmp.Path().string();
    // The write needs a process of its own, because one case kills the process it runs in.
    WriteThenGetKilled(dir, c.write);
    // Created after the kill, so it holds only lines from the reopening.
    ErrorLog log;
    auto store = PrefStore::Open(dir);
    for (auto& [key, value] : c.after) {
      SCOPED_TRACE(key);
      if (value < 0) EXPECT_FALSE(store->HasKey(key));
      else if (key == "Level01Microwave_0") EXPECT_EQ(store->GetString(key), "done");
      else EXPECT_EQ(store->GetInt(key, -1), value);
    }
    // Recovering from a kill is ordinary business: it must not be reported or mistaken for damage.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(MovedAside(tmp.Path()).empty());
  }
}

TEST(PrefStoreTest, ATransactionIsReadAtOnceAndAnnouncedWhenCommitted) {
  ScratchDir tmp;
  auto store = PrefStore::Open(tmp.Path().string());
  std::vector<std::string> heard;
  store->SetWriteListener([&](const std::string& k, const std::string& v) { heard.push_back(k + "=" + v); });
  {
    PrefStore::Transaction together(*store);
    store->SetInt("A", 1);
    store->SetString("B", "two");
    // The writing store sees its own pending values, while the second connection below sees only
    // what is committed.
    EXPECT_EQ(store->GetInt("A"), 1);
    EXPECT_TRUE(heard.empty());
    RawDb other(store->Path());
    EXPECT_EQ(other.Value("A"), "<absent>") << "not committed yet";
  }
  // The listener hears the writes after the block has ended, in the order they were made and with
  // ints as text.
  EXPECT_EQ(heard, (std::vector<std::string>{"A=1", "B=two"}));
  store.reset();
  auto again = PrefStore::Open(tmp.Path().string());
  EXPECT_EQ(again->GetString("B"), "two");
}

TEST(PrefStoreTest, ADamagedDatabaseIsMovedAsideIntactAndTheStoreStartsEmpty) {
  // `make` builds the damage in an empty scratch directory; the loop then expects the same outcome
  // for every kind: one error line, one file moved aside and a working empty store.
  struct Case {
    const char* name;
    std::function<void(const ScratchDir&)> make;
    std::vector<std::string> kept;  // paths after "homefix.db" whose bytes must survive the move
    std::string says = {};          // part of the error line, when it matters
  };
  const Case cases[] = {
      {"not a database",
       [](const ScratchDir& d) { WriteBytes(d / "homefix.db", "just some text, not a database at all\n"); },
       {""}},
      {"a corrupted table page",
       [](const ScratchDir& d) {
         WriteHealthyDatabase(d.Path().string());
         CorruptPage(d / "homefix.db", 2);
       },
       {""}},
      {"a corrupted page beside the journal of a killed run",
       [](const ScratchDir& d) {
         // The order counts. The killed run comes after the clean close, which would otherwise
         // fold its journal away, and the corruption comes last, because opening the store on a
         // corrupt file would already move it aside.
         WriteHealthyDatabase(d.Path().string());
         WriteThenGetKilled(d.Path().string(), [](PrefStore& s) { s.SetInt("Zed", 1); });
         CorruptPage(d / "homefix.db", 4);  // a leaf the journal does not hold
       },
       // The -shm is an index SQLite may rebuild while reading; it moves along, changed or not.
       {"", "-wal"}},
      {"a truncated file",
       [](const ScratchDir& d) {
         WriteHealthyDatabase(d.Path().string());
         // Leaves 5096 bytes: the first page whole and 1000 bytes of the second.
         fs::resize_file(d / "homefix.db", 4096 + 1000);
       },
       {""}},
      // SQLite's report of it spans several lines: they are folded into the one.
      {"a file cut inside its last page",
       [](const ScratchDir& d) {
         WriteHealthyDatabase(d.Path().string());
         // Only the last page is short, keeping 2096 of its 4096 bytes; the pages before it are
         // untouched.
         fs::resize_file(d / "homefix.db", fs::file_size(d / "homefix.db") - 2000);
       },
       {""},
       "failed its quick check (*** in database main ***; On tree page "},
      {"a table that is not ours",
       [](const ScratchDir& d) {
         // A sound SQLite file whose `prefs` table has other columns, so only a look at the schema
         // can reject it.
         RawDb raw(d / "homefix.db");
         raw.Exec("CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('LevelIndex', x'01')");
       },
       {""}},
      {"prefs is a view",
       [](const ScratchDir& d) {
         RawDb raw(d / "homefix.db");
         // The view offers the column names key, kind and value, so comparing names alone would
         // not tell it from a table.
         raw.Exec("CREATE TABLE t (key TEXT, kind TEXT, value); CREATE VIEW prefs AS SELECT * FROM t");
       },
       {""}},
      {"with its journal files",
       [](const ScratchDir& d) {
         WriteBytes(d / "homefix.db", std::string(5000, 'x'));
         WriteBytes(d / "homefix.db-wal", "wal bytes");
         WriteBytes(d / "homefix.db-shm", "shm bytes");
       },
       {"", "-wal", "-shm"}},
      {"a directory in its place",
       [](const ScratchDir& d) {
         // The name is taken by a directory, which has to move with its contents; the file inside
         // proves that it did.
         fs::create_directory(d / "homefix.db");
         WriteBytes(d / "homefix.db/inside.txt", "kept");
       },
       {"/inside.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir tmp;
    c.make(tmp);
    // The bytes are read before the store opens, since opening is what moves the files.
    std::vector<std::string> before;
    for (auto& k : c.kept) before.push_back(ReadBytes(tmp / ("homefix.db" + k)));
    // Wider than `kept`: a -shm file may change its bytes but must still move along with its
    // database.
    std::vector<std::string> sideFiles;
    for (const char* side : {"-wal", "-shm"})
      if (fs::exists(tmp / (std::string("homefix.db") + side))) sideFiles.push_back(side);

    ErrorLog log;
    {
      auto store = PrefStore::Open(tmp.Path().string());
      EXPECT_TRUE(store->IsPersistent());
      EXPECT_TRUE(store->All().empty());
      store->SetInt("LevelIndex", 4);
    }
    // ASSERT, because the lines below index the first entry.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(tmp / "homefix.db"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(c.says), std::string::npos) << log.lines[0];
    // Searches for a backslash followed by n: line breaks in SQLite's report must be folded away,
    // not written as escapes.
    EXPECT_EQ(log.lines[0].find("\\n"), std::string::npos) << "a report left unfolded: " << log.lines[0];

    auto aside = MovedAside(tmp.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(log.lines[0].find(aside[0]), std::string::npos) << log.lines[0];
    // Compared inside EXPECT_TRUE so that a mismatch names the file without printing its binary
    // contents.
    for (size_t i = 0; i < c.kept.size(); ++i)
      EXPECT_TRUE(ReadBytes(tmp / (aside[0] + c.kept[i])) == before[i]) << "homefix.db" << c.kept[i] << " changed";
    for (auto& side : sideFiles) EXPECT_TRUE(fs::exists(tmp / (aside[0] + side))) << side << " left behind";

    // The new database is a healthy one.
    auto reopened = PrefStore::Open(tmp.Path().string());
    EXPECT_EQ(reopened->GetInt("LevelIndex"), 4);
    // Still the one line from the first opening: the fresh database raised no complaint.
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

TEST(PrefStoreTest, MovingAsideNeverReplacesAnEarlierDamagedFile) {
  ScratchDir tmp;
  ErrorLog log;
  for (const char* bytes : {"first damaged file", "second damaged file", "third damaged file"}) {
    WriteBytes(tmp / "homefix.db", bytes);
    // The returned store is a temporary and closes at the end of this statement, before its files
    // are removed below.
    PrefStore::Open(tmp.Path().string());
    fs::remove(tmp / "homefix.db");  // the test's own doing: let the next garbage take its place
    fs::remove(tmp / "homefix.db-wal");
    fs::remove(tmp / "homefix.db-shm");
  }
  auto aside = MovedAside(tmp.Path());
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> contents;
  for (auto& a : aside) contents.push_back(ReadBytes(tmp / a));
  // Which name got which contents does not matter, only that all three survived, even when moved
  // within the same second.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first damaged file", "second damaged file", "third damaged file"}));
}

TEST(PrefStoreTest, AnUnusableDataDirectoryFallsBackToMemoryWithOneErrorLine) {
  ScratchDir tmp;
  WriteBytes(tmp / "file", "a file where a directory should be");
  // The parent of this path is a regular file, so the directory cannot be made.
  const std::string dir = tmp / "file/data";
  ErrorLog log;
  auto store = PrefStore::Open(dir);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(dir), std::string::npos) << log.lines[0];
  EXPECT_FALSE(store->IsPersistent());
  store->SetInt("LevelIndex", 3);
  EXPECT_EQ(store->GetInt("LevelIndex"), 3);
  EXPECT_EQ(ReadBytes(tmp / "file"), "a file where a directory should be");
}

TEST(PrefStoreTest, ADatabaseLockedByAnotherProgramIsLeftInPlace) {
  ScratchDir tmp;
  const std::string dir = tmp.Path().string();
  {
    auto store = PrefStore::Open(dir);
    store->SetInt("LevelIndex", 9);
  }
  RawDb other(tmp / "homefix.db");
  // With a WAL journal, BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode
  // is what shuts them out. The update writes the value already stored, so the last check expects
  // 9 either way.
  ASSERT_EQ(other.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 9"), SQLITE_OK);

  ErrorLog log;
  auto store = PrefStore::Open(dir, ShortLockWait());
  // A lock is not damage: the store runs from memory with one line, and the file keeps its place.
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(MovedAside(tmp.Path()).empty());

  other.Exec("COMMIT");
  // In exclusive locking mode the lock outlives the COMMIT, so the connection has to close before
  // the store can open the file.
  sqlite3_close(other.db);
  other.db = nullptr;
  EXPECT_EQ(PrefStore::Open(dir)->GetInt("LevelIndex"), 9);
}

TEST(PrefStoreTest, AWriteTheDiskRefusesIsKeptForTheRunAndReported) {
  ScratchDir tmp;
  auto store = PrefStore::Open(tmp.Path().string(), ShortLockWait());
  store->SetInt("LevelIndex", 1);
  std::vector<std::string> heard;
  store->SetWriteListener([&](const std::string& k, const std::string& v) { heard.push_back(k + "=" + v); });
  {
    RawDb other(store->Path());
    // Blocks other writers but not readers. The store's write gives up after its 20 ms wait and
    // the value is kept in memory.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the only write lock
    ErrorLog log;
    store->SetInt("LevelIndex", 2);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("LevelIndex"), std::string::npos) << log.lines[0];
    EXPECT_EQ(store->GetInt("LevelIndex"), 2);
    EXPECT_TRUE(heard.empty()) << "only committed writes are announced";
    other.Exec("ROLLBACK");
  }
  store->SetInt("Other", 5);
  // The refused LevelIndex is not retried or announced along with the next write that succeeds.
  EXPECT_EQ(heard, (std::vector<std::string>{"Other=5"}));
  store.reset();
  // The refused 2 lasted only for that run; the disk still holds the 1 committed before the lock.
  EXPECT_EQ(PrefStore::Open(tmp.Path().string())->GetInt("LevelIndex"), 1);
}

TEST(PrefStoreTest, RowsInAShapeItDoesNotKnowReadAsAbsentAndStayOnDisk) {
  ScratchDir tmp;
  {
    auto store = PrefStore::Open(tmp.Path().string());
    store->SetInt("Good", 1);
  }
  {
    RawDb raw(tmp / "homefix.db");
    // Three rows whose value does not suit their kind: bytes in a string row, a number above the
    // int limit of 2147483647, and text in an int row whose key contains a line break.
    ASSERT_EQ(raw.Exec("INSERT INTO prefs VALUES ('Blob', 'string', x'00ff'), ('Huge', 'int', 9000000000),"
                       " ('Line' || char(10) || 'Break', 'int', 'x')"),
              SQLITE_OK);
    // A row that breaks the table's own check: the file is still a sound database.
    ASSERT_EQ(raw.Exec("PRAGMA ignore_check_constraints = ON; INSERT INTO prefs VALUES ('Float', 'float', 1.5)"),
              SQLITE_OK);
  }
  ErrorLog log;
  {
    auto store = PrefStore::Open(tmp.Path().string());
    EXPECT_EQ(store->GetInt("Good"), 1);
    EXPECT_FALSE(store->HasKey("Blob"));
    EXPECT_FALSE(store->HasKey("Huge"));
    EXPECT_FALSE(store->HasKey("Float"));
    EXPECT_TRUE(store->IsPersistent());
    // Sound rows stay writable beside the odd ones, and this write must not clear those away.
    store->SetInt("Good", 2);
  }
  // One line for each odd row: the three above and the float.
  ASSERT_EQ(log.lines.size(), 4u);
  // A key is outside text: its newline is written as an escape, so the fault stays one line.
  for (const char* key : {"\"Blob\"", "\"Huge\"", "\"Float\"", R"("Line\nBreak")"})
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [&](auto& l) { return l.find(key) != l.npos; })) << key;
  EXPECT_TRUE(MovedAside(tmp.Path()).empty());
  RawDb raw(tmp / "homefix.db");
  EXPECT_EQ(raw.Value("Huge"), "9000000000");
  EXPECT_EQ(raw.Value("Good"), "2");
}

// Runs `check` as a user who may not write what `deny` makes read-only. Root may
// write anything, so as root it runs in a child process that gives that up first.
void AsPlayerWithout(const fs::path& dir, const std::function<void(const fs::path&)>& deny,
                     const std::function<void()>& check) {
  if (geteuid() != 0) {
    deny(dir);
    check();
    // Gives the permissions back so that the caller can reopen and clean up the directory.
    fs::permissions(dir, fs::perms::owner_all);
    for (auto& e : fs::directory_iterator(dir)) fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write);
    return;
  }
  const uid_t nobody = 65534;
  // The child gives up root, so it must own the files; the read-only bits set by `deny` are then
  // what stops it.
  ASSERT_EQ(chown(dir.c_str(), nobody, nobody), 0);
  for (auto& e : fs::directory_iterator(dir)) ASSERT_EQ(chown(e.path().c_str(), nobody, nobody), 0);
  deny(dir);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: once the user is no longer root, the group cannot be changed. Exit
    // code 3 tells this failure from a failed check, which gives 1.
    if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(3);
    check();
    // Failures noted in the child stay in its copy of memory, so the exit code carries them to the
    // parent. _exit also keeps the child from returning into the test and running the rest of it
    // twice.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal counts as a failure too, since it never exited normally.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check failed in the child (see above)";
}

TEST(PrefStoreTest, AReadOnlySaveIsPlayedOnAsItIsAndNothingIsMoved) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> deny;
  };
  const Case cases[] = {
      {"read-only file", [](const fs::path& d) { fs::permissions(d / "homefix.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); }},
      {"read-only file beside its journal of a killed run",
       [](const fs::path& d) {
         for (auto& e : fs::directory_iterator(d))
           fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir tmp;
    const std::string dir = tmp.Path().string();
    {
      auto store = PrefStore::Open(dir);
      store->SetInt("LevelIndex", 7);
      store->SetString("Level01Microwave_0", "done");
    }
    // The case's name decides whether a killed run is added, so renaming a case can change what it
    // tests.
    if (std::string(c.name).find("journal") != std::string::npos)
      WriteThenGetKilled(dir, [](PrefStore& s) { s.SetInt("LevelRounds", 2); });
    const std::string before = ReadBytes(tmp / "homefix.db");
    AsPlayerWithout(tmp.Path(), c.deny, [&] {
      ErrorLog log;
      auto store = PrefStore::Open(dir);
      EXPECT_TRUE(store->IsReadOnly());
      EXPECT_FALSE(store->IsPersistent());
      EXPECT_EQ(store->GetInt("LevelIndex"), 7);
      EXPECT_EQ(store->GetString("Level01Microwave_0"), "done");
      store->SetInt("LevelIndex", 8);  // the run goes on with it, the disk never sees it
      EXPECT_EQ(store->GetInt("LevelIndex"), 8);
      // Counted after the write, so opening read-only and then writing give one line together, not
      // two.
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_NE(log.lines[0].find("progress cannot be kept"), std::string::npos) << log.lines[0];
      EXPECT_NE(log.lines[0].find(tmp / "homefix.db"), std::string::npos) << log.lines[0];
    });
    EXPECT_TRUE(MovedAside(tmp.Path()).empty());
    EXPECT_TRUE(ReadBytes(tmp / "homefix.db") == before) << "the save changed";
    // The last check opens the store normally, so the file must be writable again; it finds 7
    // because the 8 stayed in memory.
    fs::permissions(tmp / "homefix.db", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(PrefStore::Open(dir)->GetInt("LevelIndex"), 7);
  }
}

TEST(PrefStoreTest, ReadingForALookCreatesMovesAndWritesNothing) {
  ScratchDir tmp;
  std::string error;
  EXPECT_FALSE(PrefStore::OpenForReading(tmp / "none", error));
  EXPECT_FALSE(fs::exists(tmp / "none"));
  WriteBytes(tmp / "homefix.db", "not a database");
  // The same kind of file that a normal opening would move aside is only refused here, with the
  // reason in `error`.
  EXPECT_FALSE(PrefStore::OpenForReading(tmp.Path().string(), error));
  EXPECT_NE(error.find("not a database"), std::string::npos) << error;
  EXPECT_TRUE(MovedAside(tmp.Path()).empty());
  EXPECT_EQ(ReadBytes(tmp / "homefix.db"), "not a database");
}

TEST(PrefStoreTest, ReadsADatabaseSavedByAnEarlierBuild) {
  ScratchDir tmp;
  // Works on a copy, since opening a store may write to the file and the fixture must stay as it
  // was saved.
  fs::copy_file(fs::path(HOMEFIX_TEST_FIXTURES) / "storage/saved.db", tmp / "homefix.db");
  ErrorLog log;
  auto store = PrefStore::Open(tmp.Path().string());
  EXPECT_TRUE(log.lines.empty());
  // These values pin the stored format: a change to the table or to how values are kept that old
  // saves cannot follow fails here.
  EXPECT_EQ(store->GetInt("LevelIndex", -1), 7);
  EXPECT_EQ(store->GetInt("LevelRounds", -1), 2);
  EXPECT_EQ(store->GetString("LevelList"), R"({"target":[3,1,2]})");
  EXPECT_EQ(store->GetString("Scene1Fridge_2"), R"({"levelType":0,"isDone":true,"chooseIndex":0})");
}

TEST(PrefStoreTest, InMemoryStoreBehavesLikeOneOnDiskButKeepsNothing) {
  auto store = PrefStore::InMemory();
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_EQ(store->Path(), ":memory:");
  store->SetInt("A", 1);
  store->SetString("B", "two");
  EXPECT_EQ(store->GetInt("A"), 1);
  EXPECT_EQ(store->GetString("A", "def"), "def");
  EXPECT_EQ(store->GetString("B"), "two");
  // A second in-memory store is empty while the first is still open, so the two share nothing.
  EXPECT_TRUE(PrefStore::InMemory()->All().empty());
}

TEST(PrefStoreTest, DefaultDataDirFollowsXdgThenHome) {
  struct Case {
    const char* xdg;  // null: unset
    const char* home;
    const char* expected;
  };
  // An empty or relative XDG_DATA_HOME is treated like an unset one and falls back to HOME; only
  // an absolute path is used.
  const Case cases[] = {
      {"/xdg/data", "/home/p", "/xdg/data/homefix"},
      {nullptr, "/home/p", "/home/p/.local/share/homefix"},
      {"", "/home/p", "/home/p/.local/share/homefix"},
      {"relative/dir", "/home/p", "/home/p/.local/share/homefix"},
  };
  // Copied into a string because setenv below may invalidate the pointer that getenv returned.
  std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  // Kept apart from the saved text so that an unset variable can be unset again instead of being
  // left empty.
  bool hadXdg = getenv("XDG_DATA_HOME") != nullptr;
  std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
    else unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    EXPECT_EQ(DefaultDataDir(), c.expected);
  }
  if (hadXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  setenv("HOME", savedHome.c_str(), 1);
}
