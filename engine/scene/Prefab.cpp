/*
 * Loads prefab files as cached assets and builds them into node trees at run time. A file that
 * cannot be read or parsed still gives a Prefab carrying its problem, so Prefabs::Instantiate
 * tests Ok() before going on. From there DefReader expands the prefab into a NodeDef, and
 * NodeBuilder plans it, builds it and resolves its references. Both report into one LoadErrors,
 * whose lines are appended to the caller's list on the way out.
 */
#include "engine/scene/Prefab.h"

#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/NodeBuilder.h"
#include "engine/scene/NodeDef.h"

namespace hf {

namespace {
// A broken prefab still loads (as a Prefab with its problem) so that it is read once
// however often a scene uses it; users check Ok().
std::shared_ptr<Asset> LoadPrefabFile(const std::string& name, std::string&) {
  auto p = std::make_shared<Prefab>();
  p->file = "prefabs/" + name + ".json";
  std::string text;
  if (!ReadTextFile(Assets::PathOf(p->file), text)) {
    p->missing = true;
    p->problem = "cannot open " + Assets::PathOf(p->file);
    return p;
  }
  if (!ParseJsonText(text, p->root, p->problem)) return p;
  if (!p->root.is_object()) p->problem = "expected one node object, found " + JsonKind(p->root);
  return p;
}

// Registration is a side effect of initialising this constant; the comma supplies its bool value.
[[maybe_unused]] const bool hfPrefabLoader = (Assets::RegisterLoader<Prefab>(LoadPrefabFile), true);
}  // namespace

std::shared_ptr<const Prefab> Prefabs::Load(const std::string& name) {
  std::string error;
  if (auto p = Assets::Load<Prefab>(name, &error)) return p;
  auto p = std::make_shared<Prefab>();
  p->file = "prefabs/" + name + ".json";
  p->problem = error.empty() ? "cannot be loaded" : error;
  return p;
}

Node* Prefabs::Instantiate(const std::string& name, Node* parent, std::vector<std::string>* errors) {
  LoadErrors errs;
  // The returns below go through here, so the caller also gets the errors of a build that
  // succeeded.
  auto finish = [&](Node* result) {
    if (errors) errors->insert(errors->end(), errs.Lines().begin(), errs.Lines().end());
    return result;
  };
  Engine* engine = Engine::TryCurrent();
  // A parent brings its own scene, so an engine is needed only to build a root.
  if (!engine && !parent) {
    errs.Add("prefabs/" + name + ".json", "", "", "no engine to build it in");
    return finish(nullptr);
  }
  auto prefab = Load(name);
  if (!prefab->Ok()) {
    errs.Add(prefab->file, "", "", prefab->problem);
    return finish(nullptr);
  }
  try {
    DefReader reader(errs);
    NodeDef def;
    const std::string parentPath = parent ? parent->Path() : std::string();
    if (!reader.ReadPrefab(name, &prefab->file, parentPath, def)) return finish(nullptr);
    NodeBuilder builder(errs);
    // The hold lasts until references are resolved, so that components are created with their
    // references already set. Releasing before ResolveReferences would break that order.
    builder.HoldRoots();
    builder.Plan(def, parent ? parent->GetScene() : &engine->ActiveScene(), parent);
    builder.BuildSome(INT_MAX);
    builder.ResolveReferences();
    builder.ReleaseRoots();
    return finish(builder.Roots().empty() ? nullptr : builder.Roots().front());
  } catch (const std::exception& e) {
    errs.Add(prefab->file, "", "", std::string("cannot be built: ") + e.what());
    return finish(nullptr);
  }
}

Node* Prefab::Instantiate(Node* parent, std::vector<std::string>* errors) const {
  return Prefabs::Instantiate(Name(), parent, errors);
}

}  // namespace hf
