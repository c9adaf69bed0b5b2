/*
 * Turns NodeDefs into nodes and components in separate steps. Plan flattens each def tree into
 * items_, BuildSome works through that list a bounded number of nodes at a time, and
 * ResolveReferences binds the node paths found in component fields once their targets exist.
 * items_ and nodes_ share one index, which is how a child finds its parent node. HoldRoots must
 * come before the first BuildSome, and ReleaseRoots after the last. A bad value is reported to
 * errors_ and skipped, so the build goes on.
 */
#include "engine/scene/NodeBuilder.h"

#include "engine/data/ComponentRegistry.h"

namespace hf {

namespace {

/// Collects references for later and names the file, node and field on failure.
class BuildContext final : public ReadContext {
 public:
  BuildContext(std::vector<NodeBuilder::Reference>& refs, Node* owner, const std::string* file, std::string field)
      : refs_(refs), owner_(owner), file_(file), field_(std::move(field)) {}
  void DeferReference(std::string path, std::string expected, std::function<bool(Node*)> bind) override {
    // Owner, file and field are stored with the path because this context is gone by the time
    // ResolveReferences has to report a path that leads nowhere.
    refs_.push_back({owner_, file_, field_, std::move(path), std::move(expected), std::move(bind)});
  }
  std::shared_ptr<Asset> LoadAsset(const std::type_info& type, const std::string& name) override {
    auto a = ReadContext::LoadAsset(type, name);
    // Prefabs load even when broken (so one failure is read once); a field needs a usable one.
    if (auto p = std::dynamic_pointer_cast<const Prefab>(a); p && !p->Ok()) {
      Fail("prefab \"" + name + "\": " + p->problem);
      return nullptr;
    }
    return a;
  }

 private:
  std::vector<NodeBuilder::Reference>& refs_;
  Node* owner_;
  const std::string* file_;
  std::string field_;
};

std::vector<std::string> FieldNames(const ComponentType& t) {
  // "enabled" is read apart from the reflected fields, so it is added by hand to be among the
  // suggestions.
  std::vector<std::string> names{"enabled"};
  for (auto& f : t.fields) names.push_back(f->name);
  return names;
}

std::vector<std::string> TypeNames() {
  std::vector<std::string> names;
  for (auto* t : ComponentRegistry::Instance().All()) names.push_back(t->name);
  return names;
}

// Node paths as scene files write them: "/Root/Child" from the scene, anything else from
// the owner, where ".." above a root reaches the scene so that "../Other" finds a sibling root.
Node* ResolvePath(Node* owner, const std::string& path) {
  Scene* scene = owner->GetScene();
  Node* cur = owner;
  // While atScene is true the position is the scene itself, which is no node, and cur is not used.
  // From B under root A, "../../C" goes to A, then to the scene, then to the root C. A path that
  // ends at the scene gives null.
  bool atScene = !path.empty() && path[0] == '/';
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part(path.data() + start, (slash == std::string::npos ? path.size() : slash) - start);
    // The last part moves start to size() + 1, since size() itself would still pass the loop test.
    start = slash == std::string::npos ? path.size() + 1 : slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (atScene) return nullptr;
      if (cur->Parent())
        cur = cur->Parent();
      else
        atScene = true;
      continue;
    }
    Node* next = nullptr;
    if (atScene) {
      for (int i = 0; scene && i < scene->RootCount() && !next; ++i)
        if (scene->GetRoot(i)->Name() == part) next = scene->GetRoot(i);
    } else {
      for (int i = 0; i < cur->ChildCount() && !next; ++i)
        if (cur->GetChild(i)->Name() == part) next = cur->GetChild(i);
    }
    if (!next) return nullptr;
    cur = next;
    atScene = false;
  }
  return atScene ? nullptr : cur;
}

}  // namespace

void NodeBuilder::Plan(const NodeDef& def, Scene* scene, Node* parent) { Flatten(def, -1, scene, parent); }

void NodeBuilder::Flatten(const NodeDef& def, int parentItem, Scene* scene, Node* parent) {
  int self = static_cast<int>(items_.size());
  // A parent goes in before its children, so its index is below theirs and its node exists when
  // BuildNode looks it up in nodes_. The item points into the def tree, which must not change or
  // move until the build ends.
  items_.push_back({&def, parentItem, scene, parent});
  for (auto& c : def.children) Flatten(c, self, scene, nullptr);
}

bool NodeBuilder::BuildSome(int maxNodes) {
  if (maxNodes < 1) maxNodes = 1;
  for (int n = 0; n < maxNodes && next_ < items_.size(); ++n, ++next_) {
    Node* node = nullptr;
    BuildNode(items_[next_], node);
    nodes_.push_back(node);
    if (items_[next_].parentItem < 0) roots_.push_back(node);
  }
  return next_ >= items_.size();
}

void NodeBuilder::BuildNode(const Item& item, Node*& out) {
  const NodeDef& def = *item.def;
  if (item.parentItem >= 0)
    out = nodes_[item.parentItem]->CreateChild(def.name);
  else if (item.parent)
    out = item.parent->CreateChild(def.name);
  else
    out = item.scene->CreateRoot(def.name);
  bool held = holdRoots_ && item.parentItem < 0;
  // Done before any property or component is added. Nodes further down need no hold of their own,
  // being under an inactive root.
  if (held) out->SetActive(false);
  ApplyProperties(def, out, held);
  AddComponents(def, out);
}

void NodeBuilder::ApplyProperties(const NodeDef& def, Node* node, bool held) {
  ReadContext ctx;
  // True only when the def has the value and it decodes; otherwise the node keeps its current
  // setting. The error text is cleared first because one context serves all the properties.
  auto read = [&](const DefValue& v, const char* name, auto& value) {
    if (!v) return false;
    ctx.error.clear();
    using T = std::decay_t<decltype(value)>;
    if (FieldCodec<T>::Read(*v.value, value, ctx)) return true;
    errors_.Add(*v.file, node->Path(), name, ctx.error);
    return false;
  };
  std::string tag;
  if (read(def.tag, "tag", tag)) node->SetTag(tag);
  int layer = 0;
  if (read(def.layer, "layer", layer)) {
    if (layer < 0 || layer > 31)
      errors_.Add(*def.layer.file, node->Path(), "layer", "expected 0..31, found " + std::to_string(layer));
    else
      node->SetLayer(layer);
  }
  Vector3 v;
  if (read(def.position, "position", v)) node->SetLocalPosition(v);
  if (read(def.rotation, "rotation", v)) node->SetLocalEulerAngles(v);
  if (read(def.scale, "scale", v)) node->SetLocalScale(v);
  bool active = true;
  bool set = read(def.active, "active", active);
  // Each held root gets an entry, true when the def says nothing, so that rootActive_ stays in
  // step with roots_ for ReleaseRoots.
  if (held)
    rootActive_.push_back(active);
  else if (set)
    node->SetActive(active);
}

void NodeBuilder::ReleaseRoots() {
  for (size_t i = 0; i < roots_.size() && i < rootActive_.size(); ++i) roots_[i]->SetActive(rootActive_[i]);
  // A second call then finds nothing to release.
  rootActive_.clear();
}

void NodeBuilder::AddComponents(const NodeDef& def, Node* node) {
  auto& registry = ComponentRegistry::Instance();
  for (const ComponentDef& cs : def.components) {
    const ComponentType* type = registry.Find(cs.type);
    if (!type) {
      errors_.Add(*cs.file, node->Path(), cs.type, "unknown component type" + DidYouMean(cs.type, TypeNames()));
      continue;
    }
    Component* c = node->AddComponent(type->create());
    // Field accessors expect the registered (most derived) type's address.
    void* object = dynamic_cast<void*>(c);
    if (cs.enabled) {
      ReadContext ctx;
      bool enabled = true;
      if (FieldCodec<bool>::Read(*cs.enabled.value, enabled, ctx))
        c->SetEnabled(enabled);
      else
        errors_.Add(*cs.enabled.file, node->Path(), cs.type + ".enabled", ctx.error);
    }
    for (const FieldDef& fs : cs.fields) {
      std::string field = cs.type + "." + fs.name;
      const FieldInfo* info = type->FindField(fs.name);
      if (!info) {
        errors_.Add(*fs.value.file, node->Path(), field, "unknown field" + DidYouMean(fs.name, FieldNames(*type)));
        continue;
      }
      BuildContext ctx(references_, node, fs.value.file, field);
      // Where this field's references start, so that a failed read takes back only its own.
      size_t mark = references_.size();
      if (!info->Read(object, *fs.value.value, ctx)) {
        // A failed list read drops its partial copy: references taken from it would dangle.
        references_.erase(references_.begin() + static_cast<std::ptrdiff_t>(mark), references_.end());
        errors_.Add(*fs.value.file, node->Path(), field, ctx.error);
      }
    }
  }
}

// A bad reference is reported under its field and the rest are still bound. bind returns false
// when the target node lacks what the field expects.
void NodeBuilder::ResolveReferences() {
  for (auto& r : references_) {
    if (r.path.empty()) {
      errors_.Add(*r.file, r.owner->Path(), r.field, "empty node path (write null for no reference)");
      continue;
    }
    Node* target = ResolvePath(r.owner, r.path);
    if (!target) {
      errors_.Add(*r.file, r.owner->Path(), r.field, "no node at \"" + r.path + "\" (misspelt node path?)");
      continue;
    }
    if (!r.bind(target))
      errors_.Add(*r.file, r.owner->Path(), r.field, "node \"" + target->Path() + "\" has no " + r.expected);
  }
  references_.clear();
}

}  // namespace hf
