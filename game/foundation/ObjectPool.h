#pragma once
// Reusable copies of node templates, grouped by pool name. A pooled node is free
// while inactive; effects deactivate themselves when they finish.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Node.h"

class ObjectPool {
 public:
  static ObjectPool& Instance();

  /// A node of pool `name` under `parent`, active: the free one created latest, else a new copy of `model`.
  hf::Node* Spawn(const std::string& name, const hf::Node* model, hf::Node* parent);
  void ClearPools();

  const std::vector<std::string>& Names() const { return names; }
  size_t PoolSize(const std::string& name) const;

 private:
  ObjectPool() = default;
  void CreatePools(const std::string& name);
  void ClearPool(const std::string& name);

  std::map<std::string, std::vector<hf::Ptr<hf::Node>>> poolsDict;
  std::vector<std::string> names;
};
