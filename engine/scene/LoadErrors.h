#pragma once
// The one-line load errors of scene and prefab files:
//   "<file>: <node path>: <field>: <problem>"   (parts that do not apply are left out)

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonFile.h"
#include "engine/data/Reflect.h"

namespace hf {

class LoadErrors {
 public:
  /// With `log` every line also goes to Log::Error as it is added.
  explicit LoadErrors(bool log = true) : log_(log) {}
  void Add(std::string_view file, std::string_view nodePath, std::string_view field, std::string_view problem);
  /// Adds a line that is already formatted.
  void AddLine(std::string line);
  /// Like Add, for a file the load needs that is not there (a prefab): the scene cannot be played.
  void AddMissing(std::string_view file, std::string_view nodePath, std::string_view field, std::string_view problem);
  /// The first line added by AddMissing, or "".
  const std::string& FirstMissing() const { return missing_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Empty() const { return lines_.empty(); }
  void SetLogging(bool log) { log_ = log; }

 private:
  bool log_;
  std::vector<std::string> lines_;
  std::string missing_;
};

/// The candidate closest to `word` by edit distance, when close enough to be a likely misspelling ("" otherwise).
std::string ClosestName(std::string_view word, const std::vector<std::string>& candidates);
/// " (did you mean \"x\"?)" or "".
std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace hf
