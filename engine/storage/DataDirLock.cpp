#include "engine/storage/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace hf {

std::unique_ptr<DataDirLock> DataDirLock::Take(const std::string& dataDir, std::string& error) {
  error.clear();
  const std::string dir = dataDir.empty() ? std::string(".") : dataDir;
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string path = (fs::path(dir) / FileName).string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  const int openError = errno;
  // A lock file left by another user (a run with sudo) or made read-only still takes a lock:
  // flock needs a descriptor, not the right to write.
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // The store then says what it can do with the directory; no lock is no reason not to play.
    error = path + ": cannot make the lock file (" + std::strerror(openError) +
            "); a second game on this save would not be stopped";
    return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
  }
  // flock, not fcntl: SQLite's own fcntl locks on the database must not meet ours.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) {
      error = BusyLine(dataDir);
      return nullptr;
    }
    error = path + ": cannot lock (" + std::strerror(e) + "); a second game on this save would not be stopped";
    return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
  }
  return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

std::string DataDirLock::BusyLine(const std::string& dataDir) {
  const std::string dir = dataDir.empty() ? std::string(".") : dataDir;
  return dir + ": another game is running on this save (" + (fs::path(dir) / FileName).string() + " is locked)";
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace hf
