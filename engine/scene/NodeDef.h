#pragma once
// Internal to the scene loader: a node as the files describe it, with every
// prefab expanded and every override applied, and for each value the file it
// was written in (so an error names the right file). Values stay JSON here;
// NodeBuilder reads them into nodes and components.

#include <memory>
#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/scene/LoadErrors.h"
#include "engine/scene/Prefab.h"

namespace hf {

/// A value and the file that wrote it; both point into data the DefReader keeps alive.
struct DefValue {
  const Json* value = nullptr;
  const std::string* file = nullptr;
  explicit operator bool() const { return value != nullptr; }
};

struct FieldDef {
  std::string name;
  DefValue value;
};

struct ComponentDef {
  std::string type;
  const std::string* file = nullptr;  ///< where the component was declared
  DefValue enabled;
  std::vector<FieldDef> fields;
  void Set(const std::string& name, DefValue v);
};

struct NodeDef {
  std::string name;
  const std::string* file = nullptr;  ///< where the node was declared
  DefValue tag, layer, active, position, rotation, scale;
  std::vector<ComponentDef> components;
  std::vector<NodeDef> children;
  int CountNodes() const;
};

/// Turns node objects into NodeDefs, expanding prefabs. Keeps the prefabs it used
/// alive for as long as the defs are in use.
class DefReader {
 public:
  explicit DefReader(LoadErrors& errors) : errors_(errors) {}
  /// Reads one node object written in `file`, to go under the node at `parentPath`
  /// ("" for a root). False (with errors added) when nothing could be made of it.
  bool ReadNode(const Json& j, const std::string* file, const std::string& parentPath, NodeDef& out);
  /// Reads prefab `name` as a node under `parentPath`; false when it cannot be read.
  bool ReadPrefab(const std::string& name, const std::string* usedIn, const std::string& parentPath, NodeDef& out);

  /// Deeper node trees are cut off: a garbled file must not exhaust the stack.
  static constexpr int kMaxDepth = 200;

 private:
  bool ReadNodeAt(const Json& j, const std::string* file, const std::string& parentPath, NodeDef& out,
                  const std::string* nameOverride, int depth);
  bool ExpandPrefab(const std::string& name, const std::string* file, const std::string& parentPath,
                    const std::string& instancePath, NodeDef& out, const std::string* nameOverride, int depth);
  void ReadComponents(const Json& list, const std::string* file, const std::string& path, NodeDef& out);
  void ReadChildren(const Json& list, const std::string* file, const std::string& path, NodeDef& out, int depth);
  void ApplySet(const Json& set, const std::string* file, const std::string& instancePath, NodeDef& instance,
                const std::string& prefabName, int depth);
  void ApplyOverride(const Json& o, const std::string* file, const std::string& path, NodeDef& target, int depth);
  bool ReadProperty(const std::string& key, const Json& value, const std::string* file, const std::string& path,
                    NodeDef& out);

  LoadErrors& errors_;
  std::vector<std::shared_ptr<const Prefab>> keep_;
  std::vector<std::string> stack_;  // prefabs being expanded, to catch one that contains itself
};

}  // namespace hf
