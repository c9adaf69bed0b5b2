#pragma once
// The preference store: ints and strings by key, kept in one SQLite database
// per data directory (<dataDir>/homefix.db, WAL journal). Every write is
// committed before it returns; writes made while a Transaction is alive are
// committed together instead.
//
//   {
//     PrefStore::Transaction together(store, PrefStore::Durability::Synced);
//     store.SetString(taskKey, record);
//     store.SetInt("LevelIndex", next);
//   }  // both are stored now, or (killed before this line) neither is
//
// Durability: a kill loses nothing stored, and a power cut at most the level being
// played, because the game ends every level with a Synced transaction whose log the
// store's own thread puts on the disk, so that no write ever waits for the disk.
// In detail: a commit is in the system's cache when it returns (a kill cannot take it
// back); after a Synced one the log is synced within milliseconds, which makes it and
// every commit before it survive a power cut too. Commits keep their order either way.
//
// A key holds the type it was last written with: reading an int key as a
// string (or the other way) gives the default, as a phone's store does.
// Nothing is ever deleted. A row in a shape the store does not know reads as
// absent (one line naming its key) and stays on disk. A file SQLite cannot
// read as a database is moved aside next to itself
// (homefix.db.damaged-<UTC time>[-n], with its -wal and -shm) and the store
// starts empty; one error line says so. A database the process may read but
// not write (a read-only file or directory, also one owned by another user with
// no journal beside it) is read as it is: the run plays on its values, writes
// live in memory only, and one line says so.
//
// Main thread use is the norm; every call is also safe from other threads.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hf {

/// Where the save database lives by default: $XDG_DATA_HOME/homefix, else $HOME/.local/share/homefix.
std::string DefaultDataDir();

/// How a store on disk waits and syncs; the defaults are the game's.
struct PrefStoreOptions {
  /// How long the open and each write wait for another program's lock on the file, in milliseconds.
  int lockTimeoutMs = 2000;
  /// Puts what was written to the file open as `fd` on the disk: 0, or -1 with errno set.
  /// Null: fdatasync. Called on the store's own thread only.
  std::function<int(int fd)> syncFile;
};

class PrefStore {
 public:
  /// Called after each write has been committed, with the value as text (ints in decimal).
  using WriteListener = std::function<void(const std::string& key, const std::string& valueText)>;

  /// The file name of the database inside a data directory.
  static constexpr const char* FileName = "homefix.db";

  /// Opens (creating the directory and file if missing) <dataDir>/homefix.db. Never null:
  /// when no file can be used there, an in-memory store after one error line.
  static std::unique_ptr<PrefStore> Open(const std::string& dataDir, PrefStoreOptions options = {});
  /// A store that keeps nothing after it is destroyed (tests, or no usable disk).
  static std::unique_ptr<PrefStore> InMemory();
  /// Reads <dataDir>/homefix.db as it is, for looking only: creates, moves and writes
  /// nothing (also while a game is running on it). Null, with `error`, when it cannot be read.
  static std::unique_ptr<PrefStore> OpenForReading(const std::string& dataDir, std::string& error);

  /// How far a commit has gone when the power may go.
  enum class Durability {
    /// In the system's cache: a kill takes nothing back, a power cut may.
    Cached,
    /// Also on the disk soon after the commit, without anyone waiting for it; from then on a
    /// power cut takes back neither it nor anything committed before it.
    Synced,
  };

  /// Writes on this store while one is alive are committed together when the outermost one
  /// ends (they nest; writes from other threads in the meantime join in), Synced when any
  /// of the nested ones asks for it. Readers see each value at once; write listeners hear
  /// of them after the commit.
  class Transaction {
   public:
    explicit Transaction(PrefStore& store, Durability durability = Durability::Cached);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    PrefStore& store_;
  };

  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  /// The int at `key`, or `def` when absent or stored as a string.
  int GetInt(std::string_view key, int def = 0) const;
  /// Committed before it returns; a write the disk refuses is logged and kept for this run.
  void SetInt(std::string_view key, int value);
  /// The string at `key`, or `def` when absent or stored as an int.
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  /// Any bytes; committed like SetInt.
  void SetString(std::string_view key, std::string_view value);
  /// True when `key` holds a value of either type.
  bool HasKey(std::string_view key) const;
  /// Every key with its value as text, sorted by key (byte order).
  std::vector<std::pair<std::string, std::string>> All() const;

  /// The database file, or ":memory:" for a store that keeps nothing (also after a fallback).
  const std::string& Path() const { return path_; }
  /// False when writes only live in memory (InMemory, Open fell back to memory, or read-only).
  bool IsPersistent() const { return db_ != nullptr && path_ != kMemoryPath && !readOnly_; }
  /// True when the file is read but never written (it or its directory is read-only).
  bool IsReadOnly() const { return readOnly_; }

  /// One listener per store; null removes it. Called outside the store's lock.
  void SetWriteListener(WriteListener listener);

  /// Returns once every sync asked for so far has been made (or has failed, with its line).
  /// The store's close does the same. Not for a frame: this one waits for the disk.
  void WaitForSyncs();

 private:
  static constexpr const char* kMemoryPath = ":memory:";
  using Value = std::variant<int, std::string>;

  class LogSync;

  PrefStore();
  /// Damaged: the file itself is at fault and may be moved aside; Unusable: it may not;
  /// ReadOnly: it may be read but not written.
  enum class OpenResult { Ok = 0, Damaged = 1, Unusable = 2, ReadOnly = 3 };
  /// Opens `path` and checks it; on failure `error` says why and nothing is open.
  /// With `readOnly` the file is only read (and must exist).
  OpenResult Connect(const std::string& path, std::string& error, bool readOnly = false);
  void Disconnect();
  void Write(std::string_view key, Value value);
  void Begin(Durability durability);
  void Commit();
  /// Runs the upsert for one value; the error text, or empty when it went through. Under mutex_.
  std::string WriteRow(std::string_view key, const Value& value, const std::string& text);

  std::string path_ = kMemoryPath;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  // Every stored value, read once at open. A write goes to disk, then here; when the
  // disk refuses it the value still lives here, so the run stays consistent.
  std::map<std::string, Value, std::less<>> values_;
  WriteListener listener_;
  bool readOnly_ = false;
  // Open Transaction objects; while above 0 the database is inside BEGIN ... COMMIT.
  int depth_ = 0;
  bool inSqlTransaction_ = false;
  // A transaction open now asked for its commit to be synced.
  bool syncAtCommit_ = false;
  // Written in the open transaction, to be announced (key, text) once it commits.
  std::vector<std::pair<std::string, std::string>> pending_;
  mutable std::mutex mutex_;
  PrefStoreOptions options_;
  // Puts the log on the disk after Synced commits; null for a store that writes no file.
  std::unique_ptr<LogSync> logSync_;
};

}  // namespace hf
