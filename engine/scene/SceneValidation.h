#pragma once
// What `homefix validate` runs: every scene of the build list is loaded (not
// live, so nothing runs), its load errors are kept, and every component of
// every node, active or not, checks what it needs of the scene.

#include <string>
#include <vector>

namespace hf {

struct SceneValidation {
  /// All faults of all scenes of the list, one line each ("<file>: <node path>: <problem>");
  /// empty when everything is in order. Logs nothing: the caller prints the lines.
  static std::vector<std::string> Run();
  /// The faults of one scene file (relative to the content folder).
  static std::vector<std::string> RunFile(const std::string& file, const std::string& sceneName, int buildIndex);
};

}  // namespace hf
