/*
 * Hands out copies of a template by pool name and takes them again once they go inactive. Spawn
 * makes the pool on first use, and nothing is handed back: switching a node off is what frees it.
 */
#include "game/foundation/ObjectPool.h"

#include "engine/core/Engine.h"

ObjectPool& ObjectPool::Instance() {
  static ObjectPool pool;
  return pool;
}

void ObjectPool::CreatePools(const std::string& name) {
  if (poolsDict.count(name)) return;
  poolsDict[name];
  names.push_back(name);
}

void ObjectPool::ClearPool(const std::string& name) {
  auto it = poolsDict.find(name);
  if (it == poolsDict.end()) return;
  for (auto& n : it->second)
    if (n) hf::Engine::Current().Destroy(n.Get());
  poolsDict.erase(it);
}

void ObjectPool::ClearPools() {
  for (const auto& n : names) ClearPool(n);
  names.clear();
}

size_t ObjectPool::PoolSize(const std::string& name) const {
  auto it = poolsDict.find(name);
  return it == poolsDict.end() ? 0 : it->second.size();
}

hf::Node* ObjectPool::Spawn(const std::string& name, const hf::Node* model, hf::Node* parent) {
  CreatePools(name);
  auto& list = poolsDict[name];
  hf::Node* free = nullptr;
  // There is no early exit, so the last inactive entry wins: with entries 0 and 2 inactive, 2 is
  // reused. Empty entries are skipped but stay in the list.
  for (auto& n : list)
    if (n && !n->ActiveSelf()) free = n.Get();
  if (!free) {
    hf::Node* copy = hf::Engine::Current().Instantiate(model, parent, false);
    list.emplace_back(copy);
    return copy;
  }
  free->SetParent(parent, true);
  free->SetActive(true);
  return free;
}
