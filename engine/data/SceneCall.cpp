/*
 * Connects names in scene JSON to component operations. Operations sit in one table keyed by
 * component type name and method name; reading a call checks both names against the registry and
 * that table, then leaves the target path to a deferred callback. Invoking looks the names up
 * again, so a call holds no pointer to a component or function.
 */
#include "engine/data/SceneCall.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace hf {

namespace {
// Constructed on first use, because HF_SCENE_METHODS adds entries from static initializers, whose
// order across source files is not fixed.
std::map<std::pair<std::string, std::string>, SceneMethods::Fn>& Table() {
  static std::map<std::pair<std::string, std::string>, SceneMethods::Fn> t;
  return t;
}
}  // namespace

void SceneMethods::Add(const std::string& type, const std::string& method, Fn fn) {
  Table()[{type, method}] = std::move(fn);
}

const SceneMethods::Fn* SceneMethods::Find(const std::string& type, const std::string& method) {
  auto it = Table().find({type, method});
  return it == Table().end() ? nullptr : &it->second;
}

bool SceneCall::Invoke() const {
  Node* n = target.Get();
  if (!n) {
    Log::ErrorOnce("scene call " + component + "." + method + ": its target node is gone");
    return false;
  }
  const ComponentType* t = ComponentRegistry::Instance().Find(component);
  const SceneMethods::Fn* fn = SceneMethods::Find(component, method);
  if (!t || !fn) {
    Log::ErrorOnce(n->Path() + ": scene call " + component + "." + method + " names no known operation");
    return false;
  }
  // Matches the exact dynamic type, so a component of a derived type is not picked. The first
  // match that is not being destroyed gets the call, and the loop ends there.
  for (auto& c : n->Components())
    if (typeid(*c) == *t->type && !c->IsDestroyRequested()) {
      (*fn)(c.get());
      return true;
    }
  Log::ErrorOnce(n->Path() + ": scene call " + component + "." + method + ": the node has no " + component);
  return false;
}

bool FieldCodec<SceneCall>::Read(const Json& j, SceneCall& v, ReadContext& c) {
  if (!j.is_object()) return c.Fail("expected {\"target\", \"component\", \"method\"}, found " + JsonKind(j));
  auto str = [&](const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return c.Fail(std::string("a call needs a string \"") + key + "\"");
    out = it->get<std::string>();
    return true;
  };
  std::string path;
  if (!str("target", path) || !str("component", v.component) || !str("method", v.method)) return false;
  const ComponentType* t = ComponentRegistry::Instance().Find(v.component);
  if (!t) return c.Fail("unknown component type \"" + v.component + "\" in a call");
  if (!SceneMethods::Find(v.component, v.method))
    return c.Fail(v.component + " has no operation \"" + v.method + "\" that scene data may call");
  // The deferred callback keeps this address, so the SceneCall must not move or be destroyed
  // before the reference is resolved.
  SceneCall* slot = &v;
  const std::type_info* type = t->type;
  c.DeferReference(path, v.component, [slot, type](Node* n) {
    if (!n) return false;
    // Set before the component check, so the target stays filled in even when the callback reports
    // failure.
    slot->target.Reset(n);
    for (auto& comp : n->Components())
      if (typeid(*comp) == *type) return true;
    return false;
  });
  return true;
}

void FieldCodec<SceneCall>::Write(Json& j, const SceneCall& v) {
  j = Json::object();
  j["target"] = v.target ? v.target->Path() : "";
  j["component"] = v.component;
  j["method"] = v.method;
}

}  // namespace hf
