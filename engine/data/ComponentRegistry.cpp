/*
 * Owns the registered component types and finds them by name or C++ type. Both maps hold plain
 * pointers to objects that types_ keeps alive, and CopyFields uses a type's field list to copy one
 * component's values into another.
 */
#include "engine/data/ComponentRegistry.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace hf {

const FieldInfo* ComponentType::FindField(std::string_view field) const {
  for (auto& f : fields)
    if (f->name == field) return f.get();
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry r;
  return r;
}

bool ComponentRegistry::Add(std::unique_ptr<ComponentType> t) {
  if (byName_.count(t->name)) {
    Log::Error("component type \"" + t->name + "\" is registered twice; the first stays");
    return false;
  }
  // The maps take their pointers before the move empties t; the heap object itself stays put when
  // types_ grows.
  byName_[t->name] = t.get();
  byType_[std::type_index(*t->type)] = t.get();
  types_.push_back(std::move(t));
  return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> v;
  for (auto& t : types_) v.push_back(t.get());
  // Sorting by name makes the result independent of registration order.
  std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return v;
}

void ComponentRegistry::CopyFields(const ComponentType& t, Component& dst, const Component& src, CloneMap& m) {
  // Fields are addressed from the start of the most-derived object, which is not where
  // the Component base sits when it is not the first base class.
  void* d = dynamic_cast<void*>(&dst);
  // Casting to void pointer yields the start of the whole object. Both components must really be
  // of type t, because Copy receives bare addresses.
  const void* s = dynamic_cast<const void*>(&src);
  for (auto& f : t.fields) f->Copy(d, s, m);
}

}  // namespace hf
