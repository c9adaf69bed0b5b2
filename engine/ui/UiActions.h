#pragma once
// Scene bindings of buttons: a button's `onClickCalls` names, per call, a node, a
// component type on it and an operation of that type. Game components make
// operations callable this way by registering them by name:
//
//   HF_SCENE_METHODS(MenuManager, ShowInterstitialAdNext)    // in MenuManager.cpp
//   HF_UI_ACTION(MenuManager, ShowInterstitialAdNext)        // the same, one at a time
//
// and a scene writes {"target": "/Canvas/Menu", "component": "MenuManager",
// "method": "ShowInterstitialAdNext"} into the button's list.

#include <functional>
#include <string>
#include <string_view>

#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneMethods.h"

namespace hf {

/// One scene-bound call. An empty `component` means the first component on the
/// target that has an operation of that name.
struct UiCall {
  Ptr<Node> target;
  std::string component;
  std::string method;
  HF_RECORD(UiCall, target, component, method)
};

class UiActions {
 public:
  using Action = SceneMethods::Fn;
  /// Makes `method` of component type `typeName` callable by name.
  static bool Register(std::string typeName, std::string method, Action action);
  /// Null when nothing is registered under these names.
  static const Action* Find(std::string_view typeName, std::string_view method);
  /// Runs a call; false (with one error line naming `owner`, logged once) when the
  /// target, the component or the operation cannot be found.
  static bool Run(const UiCall& call, const Node* owner);
};

}  // namespace hf

/// In a component's .cpp, at namespace scope: makes `Type::Method()` callable from scene bindings.
#define HF_UI_ACTION(Type, Method)                                                                      \
  namespace {                                                                                         \
  [[maybe_unused]] const bool hfUiAction_##Type##_##Method = ::hf::UiActions::Register(               \
      Type::kTypeName, #Method, [](::hf::Component& c) { static_cast<Type&>(c).Method(); });           \
  }
