#pragma once
// The scenes of the build, in order: content/scenes/scenes.json,
//   {"scenes": ["Loading", "Level01", ..., "Level40", "Build"]}
// Scene N is the file content/scenes/<name>.json.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Asset.h"

namespace hf {

class SceneList : public Asset {
 public:
  std::vector<std::string> names;
  /// Why the list could not be read ("" when it could).
  std::string problem;

  /// The list of the current content folder, read once per content folder. An unreadable
  /// list is empty (its error is logged once).
  static std::shared_ptr<const SceneList> Current();

  int Count() const { return static_cast<int>(names.size()); }
  /// The name of scene `buildIndex`; "" when out of range.
  const std::string& NameOf(int buildIndex) const;
  /// The build number of the scene with this name; -1 when absent.
  int IndexOf(std::string_view name) const;
  /// "scenes/<name>.json", relative to the content folder.
  static std::string FileOf(const std::string& name) { return "scenes/" + name + ".json"; }
  static constexpr const char* kFile = "scenes/scenes.json";
};

}  // namespace hf
