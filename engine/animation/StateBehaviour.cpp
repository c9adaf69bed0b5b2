/*
 * Keeps a process-wide, mutex-guarded table from names to the factories that make state
 * behaviours.
 */
#include "engine/animation/StateBehaviour.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace hf {

namespace {
struct Registry {
  std::mutex mutex;
  std::map<std::string, StateBehaviourRegistry::Factory, std::less<>> factories;
};
// A function-local static is built on first use, so registrations made during static
// initialisation find it ready.
Registry& Get() {
  static Registry r;
  return r;
}
}  // namespace

bool StateBehaviourRegistry::Register(std::string name, Factory factory) {
  auto& r = Get();
  std::lock_guard lock(r.mutex);
  if (r.factories.count(name)) {
    Log::Error("state behaviour \"" + name + "\" is registered twice; the first stays");
    return false;
  }
  r.factories.emplace(std::move(name), std::move(factory));
  return true;
}

bool StateBehaviourRegistry::Has(std::string_view name) {
  auto& r = Get();
  std::lock_guard lock(r.mutex);
  return r.factories.find(name) != r.factories.end();
}

std::unique_ptr<StateBehaviour> StateBehaviourRegistry::Create(std::string_view name) {
  // The factory is copied out and called after the lock is released; one that used the registry
  // itself would otherwise lock the same non-recursive mutex twice.
  Factory f;
  {
    auto& r = Get();
    std::lock_guard lock(r.mutex);
    auto it = r.factories.find(name);
    if (it == r.factories.end()) return nullptr;
    f = it->second;
  }
  return f();
}

}  // namespace hf
