#pragma once
// One game per data directory: a lock on <dataDir>/homefix.lock, held for the
// run and let go by the system when the process ends, however it ends.
//
//   std::string error;
//   auto lock = hf::DataDirLock::Take(dir, error);
//   if (!lock) { print error; exit 1; }   // another game is playing on this save
//
// Readers (homefix prefs) do not take it.

#include <memory>
#include <string>

namespace hf {

class DataDirLock {
 public:
  static constexpr const char* FileName = "homefix.lock";

  /// Holds the lock on `dataDir` (made if missing; one there that this user may only read
  /// serves as well). Null with `error` as one line when another process holds it. When
  /// the lock file can be neither made nor read the game may still run: an unlocked
  /// holder comes back and `error` says why.
  static std::unique_ptr<DataDirLock> Take(const std::string& dataDir, std::string& error);
  /// The one line Take gives when another game holds the lock on `dataDir`.
  static std::string BusyLine(const std::string& dataDir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  /// False when the lock file could not be made, so nothing is held.
  bool Held() const { return fd_ >= 0; }

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace hf
