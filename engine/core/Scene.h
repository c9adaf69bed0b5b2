#pragma once
// A scene: the root nodes of one loaded scene file (or of the nodes kept
// across scene changes). A scene that is not live yet (still loading) holds
// nodes whose components have not been created.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"

namespace hf {

class Engine;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }
  /// True once activated: components of its active nodes get their lifecycle.
  bool IsLive() const { return live_; }

  Node* CreateRoot(std::string name);
  int RootCount() const { return static_cast<int>(roots_.size()); }
  Node* GetRoot(int i) const { return (i >= 0 && i < RootCount()) ? roots_[i].get() : nullptr; }
  /// "/Root/Child", or "Root/Child": the first segment names a root node.
  Node* Find(std::string_view path) const;
  /// First node (depth first) with this name; active ones only unless told otherwise.
  Node* FindByName(std::string_view name, bool includeInactive = false) const;
  /// Counts every node of the scene.
  int NodeCount() const;

 private:
  friend class Engine;
  friend class Node;
  std::string name_;
  int buildIndex_;
  bool live_ = false;
  std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace hf
