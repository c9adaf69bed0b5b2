#pragma once
// Every component type that scene files may name registers here once, with
// its fields. The loader, template copies and `homefix validate` all use it.
//
//   class Spinner : public hf::Component {
//     HF_COMPONENT(Spinner, hf::Component)
//     HF_FIELDS(Spinner, speed, target)
//    public:
//     float speed = 90;
//     hf::Ptr<hf::Node> target;
//   };
//   HF_REGISTER_COMPONENT(Spinner)   // in Spinner.cpp

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace hf {

struct ComponentType {
  std::string name;
  const std::type_info* type = nullptr;
  const ComponentClassId* classId = nullptr;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<std::unique_ptr<FieldInfo>> fields;
  const FieldInfo* FindField(std::string_view field) const;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  template <class T>
  bool Register() {
    auto t = std::make_unique<ComponentType>();
    t->name = T::kTypeName;
    t->type = &typeid(T);
    t->classId = &T::StaticClassId();  // the class's lookup id is handed out here
    t->create = [] { return std::unique_ptr<Component>(new T()); };
    MemberList<T> l;
    T::DescribeMembers(l);
    t->fields = std::move(l.fields);
    return Add(std::move(t));
  }
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(const std::type_info& type) const;
  const ComponentType* Of(const Component& c) const { return Find(typeid(c)); }
  /// Every registered type, sorted by name.
  std::vector<const ComponentType*> All() const;

  /// Copies every declared field of `src` into `dst` (same type), remapping references.
  static void CopyFields(const ComponentType& t, Component& dst, const Component& src, CloneMap& m);

 private:
  bool Add(std::unique_ptr<ComponentType> t);
  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, ComponentType*> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace hf

/// Inside a component class: its registered name and base (whose fields it inherits).
#define HF_COMPONENT(Type, Base)                                                      \
 public:                                                                              \
  using Super = Base;                                                                 \
  using HfClassSelf = Type;                                                           \
  [[maybe_unused]] static constexpr const char* kTypeName = #Type;                    \
  const char* TypeName() const override { return #Type; }                             \
  static const ::hf::ComponentClassId& StaticClassId() {                              \
    static_assert(std::is_base_of_v<Base, Type>, #Type " does not derive from " #Base); \
    static const ::hf::ComponentClassId id =                                          \
        ::hf::ComponentClassId::Derive(Base::StaticClassId(), HF_COMPONENT_HOOKS(Type), &typeid(Type)); \
    return id;                                                                        \
  }                                                                                   \
  const ::hf::ComponentClassId& ClassId() const override { return StaticClassId(); }  \
                                                                                      \
 private:

/// In the component's .cpp, at namespace scope.
#define HF_REGISTER_COMPONENT(Type)                                      \
  namespace {                                                            \
  [[maybe_unused]] const bool hfRegistered_##Type =                      \
      ::hf::ComponentRegistry::Instance().Register<Type>();              \
  }
