#pragma once
// Lookup identities of component classes (see HF_COMPONENT).

#include <type_traits>
#include <typeinfo>
#include <vector>

namespace hf {

/// A component class's identity for lookups: an id of its own and the ids of the
/// classes it derives from, Component first. A class declared with HF_COMPONENT
/// gets its id when it registers (or is first looked up); a lookup by id is then
/// a compare of two ints instead of a dynamic_cast.
class ComponentClassId {
 public:
  /// The per-frame hooks a class overrides, so that the engine calls only those.
  enum Hook : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllHooks = 7 };

  /// Component itself: id 0.
  static const ComponentClassId& Root();
  /// A new id for the class `type`, derived from `base`, overriding `hooks`.
  static ComponentClassId Derive(const ComponentClassId& base, unsigned hooks = kAllHooks,
                                 const std::type_info* type = nullptr);
  int Id() const { return chain_.back(); }
  /// The hooks an object of the class overrides: `hooks` for an object of exactly this
  /// class; every hook for one of a class derived from it without an id of its own.
  unsigned HooksOf(const std::type_info& objectType) const {
    return type_ && *type_ == objectType ? hooks_ : kAllHooks;
  }
  /// True when this class is `base` or derives from it.
  bool IsA(const ComponentClassId& base) const {
    size_t depth = base.chain_.size() - 1;
    return depth < chain_.size() && chain_[depth] == base.chain_.back();
  }

 private:
  std::vector<int> chain_;
  unsigned hooks_ = kAllHooks;
  const std::type_info* type_ = nullptr;
};

/// The hooks of ComponentClassId::Hook that `T` (or a base between it and Component)
/// overrides. Used inside the class (HF_COMPONENT), where its hooks are accessible.
#define HF_COMPONENT_HOOKS(Type)                                                                            \
  ((std::is_same_v<decltype(&Type::FixedUpdate), void (::hf::Component::*)()> ? 0u                        \
                                                                              : ::hf::ComponentClassId::kFixedUpdate) | \
   (std::is_same_v<decltype(&Type::Update), void (::hf::Component::*)()> ? 0u : ::hf::ComponentClassId::kUpdate) | \
   (std::is_same_v<decltype(&Type::LateUpdate), void (::hf::Component::*)()> ? 0u                         \
                                                                             : ::hf::ComponentClassId::kLateUpdate))

/// True when T is a component class with a lookup id of its own (declared with
/// HF_COMPONENT); other types are found by dynamic_cast.
template <class T, class = void>
inline constexpr bool kHasOwnClassId = false;
template <class T>
inline constexpr bool kHasOwnClassId<T, std::void_t<typename T::HfClassSelf>> =
    std::is_same_v<typename T::HfClassSelf, std::remove_cv_t<T>>;

}  // namespace hf
