#pragma once
// Prefabs: reusable subtrees in content/prefabs/<name>.json, one node each
// (which may itself use prefabs). Scene files instantiate them with overrides
// (see docs/scene-format.md); game code can build one at run time:
//
//   hf::Node* box = hf::Prefabs::Instantiate("FridgeBox", shelf);

#include <memory>
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/Reflect.h"

namespace hf {

class Node;

/// One parsed prefab file, cached by Assets per content folder (so a scene that uses
/// a prefab forty times reads it once).
class Prefab : public Asset {
 public:
  /// "prefabs/<name>.json": how error lines name the file.
  std::string file;
  /// The node object as read.
  Json root;
  /// Why the prefab cannot be used ("" when it can).
  std::string problem;
  /// True when the file does not exist (as opposed to existing but broken).
  bool missing = false;
  bool Ok() const { return problem.empty(); }

  /// Same as Prefabs::Instantiate for this prefab.
  Node* Instantiate(Node* parent = nullptr, std::vector<std::string>* errors = nullptr) const;
};

struct Prefabs {
  /// The prefab `name`; never null (check Ok()).
  static std::shared_ptr<const Prefab> Load(const std::string& name);
  /// Builds prefab `name` under `parent` (null: a root of the active scene). Its fields and
  /// references are set before any component is created; then, if it is active in a live
  /// scene, creation and enable run in execution order. Errors are logged and appended to
  /// `errors`; returns null when the prefab cannot be read.
  static Node* Instantiate(const std::string& name, Node* parent = nullptr, std::vector<std::string>* errors = nullptr);
};

}  // namespace hf
