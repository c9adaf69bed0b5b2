#pragma once
// What the storage tests share: a scratch directory per test, the error log, another
// reader's view of the file, and a writer that gets killed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "support/ScratchDir.h"

namespace hftest {

namespace fs = std::filesystem;

/// Collects error lines while alive; info lines are dropped.
class ErrorLog {
 public:
  ErrorLog() {
    hf::Log::SetSink([this](bool isError, std::string_view line) {
      if (isError) lines.emplace_back(line);
    });
  }
  ~ErrorLog() { hf::Log::SetSink(nullptr); }
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;
  std::vector<std::string> lines;
};

inline std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What another connection sees of `key` right now.
inline std::string CommittedValue(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
  sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::string v = "<absent>";
  if (sqlite3_step(s) == SQLITE_ROW) v = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return v;
}

// Runs `write` on a store in a child process that is then killed: no close, no
// checkpoint, no destructors. What it wrote is only in the -wal it leaves behind.
inline void WriteThenGetKilled(const std::string& dir, const std::function<void(hf::PrefStore&)>& write) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = hf::PrefStore::Open(dir);
    write(*store);
    kill(getpid(), SIGKILL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_TRUE(fs::exists(fs::path(dir) / "homefix.db-wal"));
}

}  // namespace hftest
