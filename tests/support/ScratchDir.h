#pragma once
// A scratch folder per test, for the tests that write saves, traces and copies of content.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hftest {

namespace fs = std::filesystem;

/// A fresh directory, removed with everything in it when the test ends.
class ScratchDir {
 public:
  explicit ScratchDir(std::string_view prefix = "hf-storage") {
    // mkdtemp, not the process id: where that is a constant (wasm under node), test
    // programs run side by side would share one folder.
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder in " + pattern);
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& Path() const { return path_; }
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

}  // namespace hftest
