/*
 * Creates root nodes and searches or counts the trees below them, with roots tried in creation
 * order.
 */
#include "engine/core/Scene.h"

namespace hf {

Scene::~Scene() = default;

Node* Scene::CreateRoot(std::string name) {
  auto n = std::unique_ptr<Node>(new Node(this, std::move(name)));
  Node* raw = n.get();
  // A root has no parent to derive this from, so it is set directly.
  raw->activeInHierarchy_ = true;
  roots_.push_back(std::move(n));
  return raw;
}

Node* Scene::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // "/Room/Lamp" selects a root named Room and passes "Lamp" on to its Find.
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_)
    if (r->Name() == first) {
      if (slash == std::string_view::npos) return r.get();
      // Roots may share a name, so a miss below one moves on to the next.
      if (Node* n = r->Find(path.substr(slash + 1))) return n;
    }
  return nullptr;
}

namespace {
Node* FindIn(Node* n, std::string_view name, bool includeInactive) {
  // Returning here skips the whole subtree, not just this node.
  if (!includeInactive && !n->ActiveInHierarchy()) return nullptr;
  if (n->Name() == name) return n;
  for (int i = 0; i < n->ChildCount(); ++i)
    if (Node* f = FindIn(n->GetChild(i), name, includeInactive)) return f;
  return nullptr;
}
int CountIn(const Node* n) {
  int c = 1;
  for (int i = 0; i < n->ChildCount(); ++i) c += CountIn(n->GetChild(i));
  return c;
}
}  // namespace

Node* Scene::FindByName(std::string_view name, bool includeInactive) const {
  for (auto& r : roots_)
    if (Node* n = FindIn(r.get(), name, includeInactive)) return n;
  return nullptr;
}

int Scene::NodeCount() const {
  int c = 0;
  for (auto& r : roots_) c += CountIn(r.get());
  return c;
}

}  // namespace hf
