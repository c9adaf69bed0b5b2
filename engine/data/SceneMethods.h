#pragma once
// Operations that scene data may call by name, per component type: a button's
// scene bindings name a node, a component type on it and one of these.
//
//   HF_SCENE_METHODS(MenuManager, ShowInterstitialAdNext, GotoBuild)   // in MenuManager.cpp

#include <functional>
#include <string>
#include <string_view>

#include "engine/data/ComponentRegistry.h"

namespace hf {

class SceneMethods {
 public:
  using Fn = std::function<void(Component&)>;
  static void Add(std::string type, std::string method, Fn fn);
  /// Null when `type` lists no operation of that name.
  static const Fn* Find(std::string_view type, std::string_view method);
};

}  // namespace hf

#define HF_PP_SCENE_METHOD(C, f) \
  ::hf::SceneMethods::Add(C::kTypeName, #f, [](::hf::Component& c) { static_cast<C&>(c).f(); });

/// In the component's .cpp: the public no-argument operations scene data may call.
#define HF_SCENE_METHODS(Type, ...)                                         \
  namespace {                                                               \
  [[maybe_unused]] const bool hfSceneMethods_##Type = [] {                  \
    HF_PP_FOR_EACH(HF_PP_SCENE_METHOD, Type, __VA_ARGS__)                   \
    return true;                                                            \
  }();                                                                      \
  }
