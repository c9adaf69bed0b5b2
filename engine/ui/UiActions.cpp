/*
 * Lets scene data call component operations by name. Registration and lookup both go to the shared
 * SceneMethods table, and Run resolves a call's target node, then tries its components in order
 * until one has the operation.
 */
#include "engine/ui/UiActions.h"

#include <map>
#include <utility>

#include "engine/core/Log.h"

namespace hf {

// One table of scene-callable operations for the whole engine (SceneMethods).
bool UiActions::Register(std::string typeName, std::string method, Action action) {
  SceneMethods::Add(std::move(typeName), std::move(method), std::move(action));
  // The result gives HF_UI_ACTION a value to initialise a namespace-scope constant with, which is
  // what makes registration run.
  return true;
}

const UiActions::Action* UiActions::Find(std::string_view typeName, std::string_view method) {
  return SceneMethods::Find(typeName, method);
}

bool UiActions::Run(const UiCall& call, const Node* owner) {
  std::string where = (owner ? owner->Path() : std::string("?")) + ": call " +
                      (call.component.empty() ? std::string() : call.component + ".") + call.method;
  Node* target = call.target.Get();
  if (!target) {
    Log::ErrorOnce(where + ": the target node is missing");
    return false;
  }
  for (Component* c : target->GetComponents<Component>()) {
    // An empty component name lets every type through, so the first component with the method
    // wins.
    if (!call.component.empty() && call.component != c->TypeName()) continue;
    if (const Action* a = Find(c->TypeName(), call.method)) {
      (*a)(*c);
      return true;
    }
  }
  Log::ErrorOnce(where + ": " + target->Path() + " has no component with that operation");
  return false;
}

}  // namespace hf
