#include "engine/storage/PrefStore.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/core/OneLine.h"

namespace fs = std::filesystem;

namespace hf {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'string')),"
    " value NOT NULL"  // no declared type: ints stay integers, strings stay text
    ")";

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// The file itself is the problem (moving it aside helps) rather than the moment
// (another process holds a lock, the disk is full or failing, memory ran out) or
// the permissions (a file we may not write is still a good save).
bool IsFileFault(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

// The process may not write (or not even open for writing) the file or its directory.
bool IsPermissionFault(int rc) {
  switch (rc & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return true;
    default:
      return false;
  }
}

// What PRAGMA quick_check says of rows that break the table's own constraints: the
// file reads fine, the row in question reads as absent when its values are loaded.
bool IsRowConstraintReport(const std::string& line) {
  return line.rfind("CHECK constraint failed in prefs", 0) == 0 || line.rfind("NULL value in prefs.", 0) == 0;
}

// SQLite's own words, as one line.
std::string ErrorText(sqlite3* db, int rc) {
  const char* msg = db ? sqlite3_errmsg(db) : nullptr;
  return FoldLines(msg && *msg ? msg : sqlite3_errstr(rc));
}

std::string ColumnText(sqlite3_stmt* s, int i) {
  auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, i))) : std::string();
}

bool BindText(sqlite3_stmt* s, int i, std::string_view v) {
  // Keys and values always travel as parameters, never inside the SQL text.
  return sqlite3_bind_text64(s, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

// Runs a statement that returns at most a first row of interest; `firstRow` gets column 0.
int RunSql(sqlite3* db, const char* sql, std::string* firstRow = nullptr) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (first && firstRow) *firstRow = ColumnText(s, 0);
    first = false;
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Every row of column 0 of a statement's result.
int RunSqlRows(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) rows.push_back(ColumnText(s, 0));
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

bool HasDatabaseHeader(const std::string& path) {
  static constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char buf[16] = {};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return true;  // unreadable: let SQLite say why
  size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  return n == sizeof buf && std::memcmp(buf, kHeader, sizeof buf) == 0;
}

const char* const kSideSuffixes[] = {"-wal", "-shm", "-journal"};

bool Exists(const std::string& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// A URI naming `path` that opens it as a file nobody changes while it is open: no -shm
// is made or needed, and a -wal is not read (so it must hold nothing).
std::string ImmutableUri(const std::string& path) {
  // An empty authority before an absolute path, so a path that starts with "//" stays a path.
  std::string uri = path.starts_with('/') ? "file://" : "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      uri += buf;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

// True when no journal beside `path` holds anything a reader would have to replay.
bool NothingToReplay(const std::string& path) {
  std::error_code ec;
  for (const char* suffix : {"-wal", "-journal"}) {
    auto size = fs::file_size(path + suffix, ec);
    if (!ec && size > 0) return false;
    if (ec && Exists(path + suffix)) return false;  // there, but we cannot tell what it holds
  }
  return true;
}

// Renames without ever replacing an existing file; false with errno set otherwise.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // The filesystem cannot refuse for us: check first (the window is tiny and only ours).
  if (Exists(to)) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// Moves `path` and its side files to the first free "<path>.damaged-<stamp>[-n]".
// Returns the new name, or empty with `error` set. Nothing is deleted or overwritten.
std::string MoveAside(const std::string& path, std::string& error) {
  const std::string base = path + ".damaged-" + UtcStamp();
  for (int n = 0; n < 1000; ++n) {
    std::string aside = n == 0 ? base : base + "-" + std::to_string(n);
    bool taken = false;
    for (const char* suffix : kSideSuffixes) taken = taken || Exists(aside + suffix);
    if (taken) continue;
    if (!RenameNoReplace(path, aside)) {
      if (errno == EEXIST) continue;
      error = std::strerror(errno);
      return {};
    }
    for (const char* suffix : kSideSuffixes) {
      if (!Exists(path + suffix)) continue;
      // A side file left behind would be replayed into the new database: report it.
      if (!RenameNoReplace(path + suffix, aside + suffix)) {
        error = std::string("moved the file but not its ") + suffix + " (" + std::strerror(errno) + ")";
        return {};
      }
    }
    return aside;
  }
  error = "no free name beside it";
  return {};
}

}  // namespace

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are to be ignored, so a changed working directory can't move the save.
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "homefix").string();
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  if (home.empty()) return "homefix-data";
  return (fs::path(home) / ".local" / "share" / "homefix").string();
}

// ------------------------------------------------------------------ the log's trip to the disk

// Puts one file's written data on the disk when asked, on a thread of its own. Asking
// never waits for the disk; what is asked while a sync runs is served by one more sync;
// everything asked is served before the object goes.
class PrefStore::LogSync {
 public:
  LogSync(std::string file, std::function<int(int)> syncFile)
      : file_(std::move(file)), syncFile_(syncFile ? std::move(syncFile) : [](int fd) { return ::fdatasync(fd); }) {}

  ~LogSync() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }

  void Request() {
    if (!kHasThreads) {
      // The browser build: its files are in memory, so this returns at once (the page
      // copies them to the browser's own store after each change).
      SyncOnce();
      return;
    }
    {
      std::lock_guard lock(mutex_);
      ++requested_;
      if (!thread_.joinable()) {
        try {
          thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error& e) {
          served_ = requested_;  // asked again at the next level's end
          Log::Error(file_ + ": no thread to put it on the disk (" + e.what() +
                     "); the levels played from now on may be lost in a power cut");
          return;
        }
      }
    }
    wake_.notify_all();
  }

  void Wait() {
    std::unique_lock lock(mutex_);
    served_changed_.wait(lock, [&] { return served_ == requested_; });
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || requested_ > served_; });
      if (requested_ == served_) return;
      const uint64_t upTo = requested_;
      lock.unlock();
      SyncOnce();
      lock.lock();
      served_ = upTo;
      served_changed_.notify_all();
    }
  }

  // Only this thread touches the descriptor and the reports.
  void SyncOnce() {
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) return Report("cannot find it", errno);
    bool opened = false;
    if (fd_ < 0 || st.st_ino != ino_ || st.st_dev != dev_) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd_ < 0) return Report("cannot open it", errno);
      struct stat now {};
      if (::fstat(fd_, &now) == 0) ino_ = now.st_ino, dev_ = now.st_dev;
      opened = true;
    }
    if (syncFile_(fd_) != 0) return Report("cannot put it on the disk", errno);
    // A log made in this run is found after a power cut only through its directory entry.
    if (opened) {
      const std::string dir = fs::path(file_).parent_path().string();
      int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      int rc = dirFd >= 0 ? syncFile_(dirFd) : -1;
      int e = errno;
      if (dirFd >= 0) ::close(dirFd);
      if (rc != 0) Report("cannot put its directory entry on the disk", e);
    }
  }

  void Report(const char* what, int e) {
    if (reported_) return;  // the same fault at every level's end says nothing new
    reported_ = true;
    Log::Error(file_ + ": " + what + " (" + std::strerror(e) +
               "); the levels played from now on may be lost in a power cut");
  }

  const std::string file_;
  const std::function<int(int)> syncFile_;
  std::mutex mutex_;
  std::condition_variable wake_, served_changed_;
  uint64_t requested_ = 0, served_ = 0;
  bool stop_ = false;
  std::thread thread_;
  int fd_ = -1;
  ino_t ino_ = 0;
  dev_t dev_ = 0;
  bool reported_ = false;
};

// ------------------------------------------------------------------ opening

PrefStore::PrefStore() = default;

std::unique_ptr<PrefStore> PrefStore::InMemory() {
  std::unique_ptr<PrefStore> store(new PrefStore());
  std::string error;
  if (store->Connect(kMemoryPath, error) != OpenResult::Ok) {
    Log::Error(std::string("preference store: cannot create an in-memory database (") + error +
               "); values live only in this process");
  }
  return store;
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& dataDir, PrefStoreOptions options) {
  const std::string dir = dataDir.empty() ? std::string(".") : dataDir;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    Log::Error(dir + ": cannot create the data directory (" + (ec ? ec.message() : "not a directory") +
               "); preferences are kept in memory only this run");
    return InMemory();
  }

  std::unique_ptr<PrefStore> store(new PrefStore());
  store->options_ = std::move(options);
  const std::string path = (fs::path(dir) / FileName).string();
  std::string error;
  OpenResult r = store->Connect(path, error);
  if (r == OpenResult::Ok) return store;

  if (r == OpenResult::ReadOnly) {
    // A save we may not write is still the player's: play on it, keep it as it is.
    std::string again;
    OpenResult ro = store->Connect(path, again, true);
    if (ro == OpenResult::Ok) {
      Log::Error(path + ": " + error + "; playing on what it holds, but progress cannot be kept this run");
      return store;
    }
    if (ro != OpenResult::Damaged) {
      Log::Error(path + ": cannot be opened (" + error + "; " + again +
                 "); preferences are kept in memory only this run");
      return InMemory();
    }
    error = again;
  }

  if (r == OpenResult::Unusable) {
    Log::Error(path + ": cannot be opened (" + error + "); preferences are kept in memory only this run");
    return InMemory();
  }

  std::string moveError;
  std::string aside = MoveAside(path, moveError);
  if (aside.empty()) {
    Log::Error(path + ": " + error + "; cannot move it aside (" + moveError +
               "); preferences are kept in memory only this run");
    return InMemory();
  }
  std::string again;
  if (store->Connect(path, again) != OpenResult::Ok) {
    Log::Error(path + ": " + error + "; moved aside to " + aside + ", but a new database cannot be made (" + again +
               "); preferences are kept in memory only this run");
    return InMemory();
  }
  Log::Error(path + ": " + error + "; moved aside to " + aside + ", starting with an empty store");
  return store;
}

std::unique_ptr<PrefStore> PrefStore::OpenForReading(const std::string& dataDir, std::string& error) {
  const std::string dir = dataDir.empty() ? std::string(".") : dataDir;
  const std::string path = (fs::path(dir) / FileName).string();
  std::unique_ptr<PrefStore> store(new PrefStore());
  std::string why;
  if (store->Connect(path, why, true) != OpenResult::Ok) {
    error = path + ": " + why;
    return nullptr;
  }
  return store;
}

PrefStore::OpenResult PrefStore::Connect(const std::string& path, std::string& error, bool readOnly) {
  Disconnect();
  values_.clear();
  readOnly_ = false;
  const bool inMemory = path == kMemoryPath;
  path_ = path;

  auto fail = [&](OpenResult r, std::string why) {
    error = std::move(why);
    values_.clear();
    Disconnect();
    return r;
  };
  bool existed = false;
  if (!inMemory) {
    std::error_code ec;
    auto st = fs::status(path, ec);
    existed = !ec && st.type() != fs::file_type::not_found;
    if (existed && st.type() != fs::file_type::regular) return fail(OpenResult::Damaged, "not a regular file");
    if (!existed && readOnly) return fail(OpenResult::Unusable, "no such file");
    // SQLite would open a stray -wal beside a file that is not a database and rewrite
    // its -shm; the header tells us first, without touching anything.
    if (existed && fs::file_size(path, ec) > 0 && !ec && !HasDatabaseHeader(path))
      return fail(OpenResult::Damaged, "not a database (no SQLite header)");
  }
  // Only a file that is there can be at fault; a missing one we could not create is the directory's doing.
  auto failRc = [&](int rc, const std::string& what) {
    OpenResult r = OpenResult::Unusable;
    if (existed && IsFileFault(rc)) r = OpenResult::Damaged;
    else if (existed && !readOnly && IsPermissionFault(rc)) r = OpenResult::ReadOnly;
    return fail(r, what + ErrorText(db_, rc));
  };
  // A statement the schema cannot answer ("no such column") means the table is not ours.
  auto failSchema = [&](int rc) {
    if ((rc & 0xff) == SQLITE_ERROR) return fail(OpenResult::Damaged, "unreadable schema: " + ErrorText(db_, rc));
    return failRc(rc, "unreadable schema: ");
  };

  auto open = [&](bool immutable) {
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (immutable) flags |= SQLITE_OPEN_URI;
    int rc = sqlite3_open_v2(immutable ? ImmutableUri(path).c_str() : path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.lockTimeoutMs);
    // Until the file has passed its checks nothing is written to it, and closing must
    // not fold a -wal into it: a damaged file is moved aside as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return SQLITE_OK;
  };
  int rc = open(false);
  if (rc != SQLITE_OK) return failRc(rc, "");
  if (!inMemory && !readOnly && sqlite3_db_readonly(db_, "main") == 1)
    return fail(OpenResult::ReadOnly, "the file is read-only");

  std::vector<std::string> check;
  rc = RunSqlRows(db_, "PRAGMA quick_check", check);
  // A WAL save in a folder we may not write has no -shm to read through and cannot get one.
  // Left cleanly (no journal to replay), the file alone holds everything: read just that.
  if (rc != SQLITE_OK && readOnly && !inMemory && IsPermissionFault(rc) && NothingToReplay(path)) {
    Disconnect();
    check.clear();
    rc = open(true);
    if (rc == SQLITE_OK) rc = RunSqlRows(db_, "PRAGMA quick_check", check);
  }
  if (rc != SQLITE_OK) return failRc(rc, "");
  for (const std::string& line : check)
    if (line != "ok" && !IsRowConstraintReport(line))
      return fail(OpenResult::Damaged, "failed its quick check (" + FoldLines(line) + ")");

  std::string kind;
  rc = RunSql(db_, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", &kind);
  if (rc != SQLITE_OK) return failSchema(rc);
  if (!kind.empty() && kind != "table") return fail(OpenResult::Damaged, "unreadable schema: prefs is a " + kind);

  std::vector<std::string> skipped;
  if (!kind.empty()) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &s, nullptr);
    if (rc != SQLITE_OK) return failSchema(rc);
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      std::string key = ColumnText(s, 0), k = ColumnText(s, 1);
      int type = sqlite3_column_type(s, 2);
      if (sqlite3_column_type(s, 0) == SQLITE_TEXT) {
        if (k == "int" && type == SQLITE_INTEGER) {
          sqlite3_int64 v = sqlite3_column_int64(s, 2);
          if (v >= INT_MIN && v <= INT_MAX) {
            values_.insert_or_assign(std::move(key), static_cast<int>(v));
            continue;
          }
        } else if (k == "string" && type == SQLITE_TEXT) {
          values_.insert_or_assign(std::move(key), ColumnText(s, 2));
          continue;
        }
      }
      skipped.push_back(std::move(key));
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return failRc(rc, "unreadable rows: ");
    if (!readOnly) {
      // Also proves the key is the table's primary key, which every write relies on.
      rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
      if (rc != SQLITE_OK) return failSchema(rc);
    }
  }

  std::string mode;
  if (!inMemory && !readOnly) {
    rc = RunSql(db_, "PRAGMA journal_mode = WAL", &mode);
    if (rc != SQLITE_OK) return failRc(rc, "");
    // NORMAL under WAL: a commit is in the log file, in the OS, when the write
    // returns, so a killed or crashed game loses nothing; the log reaches the disk
    // at each checkpoint, on close, and after every Synced commit on the store's own
    // thread. FULL waited for the disk in every frame that saved (10-70 ms on a plain
    // disk).
    rc = RunSql(db_, "PRAGMA synchronous = NORMAL");
    if (rc != SQLITE_OK) return failRc(rc, "");
  }
  if (kind.empty() && !readOnly) {
    rc = RunSql(db_, kSchema);
    if (rc != SQLITE_OK) return failRc(rc, "cannot create the table: ");
    rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return failRc(rc, "");
  }
  if (!readOnly) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  readOnly_ = readOnly;
  // Without a write-ahead log (a filesystem that cannot share memory) each commit is the file itself.
  if (!inMemory && !readOnly) logSync_ = std::make_unique<LogSync>(mode == "wal" ? path + "-wal" : path, options_.syncFile);

  // A row another tool wrote in a shape we don't know stays on disk; it reads as absent.
  for (auto& key : skipped)
    Log::Error(path + ": " + Quoted(key) + " holds a value that is not an int or a string; read as absent");
  return OpenResult::Ok;
}

void PrefStore::Disconnect() {
  // Whatever was asked to reach the disk does so before the file is let go.
  logSync_.reset();
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

PrefStore::~PrefStore() { Disconnect(); }

// ------------------------------------------------------------------ values

int PrefStore::GetInt(std::string_view key, int def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

bool PrefStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

std::vector<std::pair<std::string, std::string>> PrefStore::All() const {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(values_.size());
  for (auto& [key, value] : values_) {
    if (auto* i = std::get_if<int>(&value)) out.emplace_back(key, std::to_string(*i));
    else out.emplace_back(key, std::get<std::string>(value));
  }
  return out;
}

void PrefStore::SetInt(std::string_view key, int value) { Write(key, value); }
void PrefStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

void PrefStore::SetWriteListener(WriteListener listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

std::string PrefStore::WriteRow(std::string_view key, const Value& value, const std::string& text) {
  bool bound = BindText(upsert_, 1, key);
  if (auto* i = std::get_if<int>(&value)) {
    bound = bound && BindText(upsert_, 2, "int") && sqlite3_bind_int(upsert_, 3, *i) == SQLITE_OK;
  } else {
    bound = bound && BindText(upsert_, 2, "string") && BindText(upsert_, 3, text);
  }
  // Outside a transaction each statement commits on its own before step returns.
  int rc = bound ? sqlite3_step(upsert_) : sqlite3_errcode(db_);
  std::string failure;
  if (rc != SQLITE_DONE) failure = ErrorText(db_, rc);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return failure;
}

void PrefStore::Write(std::string_view key, Value value) {
  std::string text = std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value)) : std::get<std::string>(value);
  std::string failure;
  WriteListener listener;
  {
    std::lock_guard lock(mutex_);
    if (upsert_ && !readOnly_) failure = WriteRow(key, value, text);
    values_.insert_or_assign(std::string(key), std::move(value));
    // A read-only store announces nothing: nothing reached the disk, as it said at open.
    if (failure.empty() && !readOnly_) {
      if (depth_ > 0) pending_.emplace_back(std::string(key), text);
      else listener = listener_;
    }
  }
  if (!failure.empty()) {
    Log::Error(path_ + ": cannot store " + Quoted(key) + " (" + failure + "); it is kept for this run only");
    return;
  }
  if (listener) listener(std::string(key), text);
}

// ------------------------------------------------------------------ transactions

PrefStore::Transaction::Transaction(PrefStore& store, Durability durability) : store_(store) {
  store_.Begin(durability);
}
PrefStore::Transaction::~Transaction() { store_.Commit(); }

void PrefStore::Begin(Durability durability) {
  std::string failure;
  {
    std::lock_guard lock(mutex_);
    if (durability == Durability::Synced) syncAtCommit_ = true;
    if (depth_++ > 0 || !upsert_ || readOnly_) return;
    // IMMEDIATE takes the write lock now, so the commit cannot find it taken.
    int rc = RunSql(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) inSqlTransaction_ = true;
    else failure = ErrorText(db_, rc);
  }
  if (!failure.empty())
    Log::Error(path_ + ": cannot begin a transaction (" + failure + "); its writes are stored one by one");
}

void PrefStore::Commit() {
  std::string failure;
  std::vector<std::pair<std::string, std::string>> written;
  WriteListener listener;
  bool sync = false;
  {
    std::lock_guard lock(mutex_);
    if (depth_ == 0 || --depth_ > 0) return;
    sync = std::exchange(syncAtCommit_, false);
    if (inSqlTransaction_) {
      inSqlTransaction_ = false;
      int rc = RunSql(db_, "COMMIT");
      if (rc != SQLITE_OK) {
        failure = ErrorText(db_, rc);
        RunSql(db_, "ROLLBACK");
      }
    }
    written.swap(pending_);
    listener = listener_;
    // A transaction that could not commit added nothing to the log.
    if (sync && failure.empty() && logSync_) logSync_->Request();
  }
  if (!failure.empty()) {
    std::string keys;
    for (auto& [key, text] : written) keys += (keys.empty() ? "" : ", ") + Quoted(key);
    Log::Error(path_ + ": cannot store " + (keys.empty() ? std::string("a transaction") : keys) + " (" + failure +
               "); kept for this run only");
    return;
  }
  if (listener)
    for (auto& [key, text] : written) listener(key, text);
}

void PrefStore::WaitForSyncs() {
  LogSync* sync = nullptr;
  {
    std::lock_guard lock(mutex_);
    sync = logSync_.get();
  }
  if (sync) sync->Wait();
}

}  // namespace hf
