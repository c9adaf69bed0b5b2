#pragma once
// A call wired in scene data: "when this button is clicked, run MenuManager's
// GotoBuild on /Canvas/Menu". Component types list the operations scene data
// may call with HF_SCENE_METHODS.
//
//   "onClick": [{"target": "/Canvas/Menu", "component": "MenuManager", "method": "GotoBuild"}]

#include <functional>
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.h"

namespace hf {

struct SceneCall {
  Ptr<Node> target;
  std::string component;  ///< registered component type name
  std::string method;     ///< an operation that type lists with HF_SCENE_METHODS
  /// Runs the call; false (with one logged line) when the target or operation is gone.
  bool Invoke() const;
};

/// Operations callable from scene data, per component type name.
class SceneMethods {
 public:
  using Fn = std::function<void(Component*)>;
  static void Add(const std::string& type, const std::string& method, Fn fn);
  static const Fn* Find(const std::string& type, const std::string& method);
};

template <>
struct FieldCodec<SceneCall> {
  static const char* Name() { return "call"; }
  static bool Read(const Json& j, SceneCall& v, ReadContext& c);
  static void Write(Json& j, const SceneCall& v);
  static void Copy(SceneCall& d, const SceneCall& s, CloneMap& m) {
    d.target.Reset(m.Remap(s.target.Get()));
    d.component = s.component;
    d.method = s.method;
  }
};

}  // namespace hf

#define HF_PP_SCENE_METHOD(C, f) \
  ::hf::SceneMethods::Add(C::kTypeName, #f, [](::hf::Component* c) { static_cast<C*>(c)->f(); });

/// In the component's .cpp: the public no-argument operations scene data may call.
#define HF_SCENE_METHODS(Type, ...)                                         \
  namespace {                                                               \
  [[maybe_unused]] const bool hfSceneMethods_##Type = [] {                  \
    HF_PP_FOR_EACH(HF_PP_SCENE_METHOD, Type, __VA_ARGS__)                   \
    return true;                                                            \
  }();                                                                      \
  }
