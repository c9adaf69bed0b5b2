#pragma once
// Internal to the scene loader: builds NodeDefs into nodes and components, a
// bounded number of nodes per call, then resolves the references by node path
// once everything exists. No component callback runs here: the nodes go into a
// scene that is not live, or under a root that stays inactive until the caller
// activates it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/scene/LoadErrors.h"
#include "engine/scene/NodeDef.h"

namespace hf {

class NodeBuilder {
 public:
  explicit NodeBuilder(LoadErrors& errors) : errors_(errors) {}

  /// Queues `def` (kept by reference: it must outlive the build) as a root of `scene`,
  /// or as a child of `parent` when that is given.
  void Plan(const NodeDef& def, Scene* scene, Node* parent = nullptr);
  /// Builds up to `maxNodes` more nodes (at least one); true once every planned node exists.
  bool BuildSome(int maxNodes);
  /// Binds every reference read so far; call once, after the last BuildSome.
  void ResolveReferences();
  /// For building into a live scene: planned roots are made inactive before anything is
  /// added to them, and keep their own active flag until ReleaseRoots.
  void HoldRoots() { holdRoots_ = true; }
  /// Gives held roots their active flag (creation and enable run then, if they are live).
  void ReleaseRoots();

  int Total() const { return static_cast<int>(items_.size()); }
  int Built() const { return static_cast<int>(next_); }
  /// The nodes made for the planned defs, in plan order.
  const std::vector<Node*>& Roots() const { return roots_; }

  struct Reference {
    Node* owner;
    const std::string* file;
    std::string field;
    std::string path;
    std::string expected;
    std::function<bool(Node*)> bind;
  };

 private:
  struct Item {
    const NodeDef* def;
    int parentItem;  // -1: a planned root
    Scene* scene;
    Node* parent;
  };
  void Flatten(const NodeDef& def, int parentItem, Scene* scene, Node* parent);
  void BuildNode(const Item& item, Node*& out);
  void ApplyProperties(const NodeDef& def, Node* node, bool held);
  void AddComponents(const NodeDef& def, Node* node);

  LoadErrors& errors_;
  std::vector<Item> items_;
  std::vector<Node*> nodes_;
  std::vector<Node*> roots_;
  std::vector<Reference> references_;
  size_t next_ = 0;
  bool holdRoots_ = false;
  std::vector<bool> rootActive_;
};

}  // namespace hf
