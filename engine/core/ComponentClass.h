#pragma once
// Lookup identities of component classes (see HF_COMPONENT).

#include <type_traits>
#include <vector>

namespace hf {

/// A component class's identity for lookups: an id of its own and the ids of the
/// classes it derives from, Component first. A class declared with HF_COMPONENT
/// gets its id when it registers (or is first looked up); a lookup by id is then
/// a compare of two ints instead of a dynamic_cast.
class ComponentClassId {
 public:
  /// Component itself: id 0.
  static const ComponentClassId& Root();
  /// A new id for a class derived from `base`.
  static ComponentClassId Derive(const ComponentClassId& base);
  int Id() const { return chain_.back(); }
  /// True when this class is `base` or derives from it.
  bool IsA(const ComponentClassId& base) const {
    size_t depth = base.chain_.size() - 1;
    return depth < chain_.size() && chain_[depth] == base.chain_.back();
  }

 private:
  std::vector<int> chain_;
};

/// True when T is a component class with a lookup id of its own (declared with
/// HF_COMPONENT); other types are found by dynamic_cast.
template <class T, class = void>
inline constexpr bool kHasOwnClassId = false;
template <class T>
inline constexpr bool kHasOwnClassId<T, std::void_t<typename T::HfClassSelf>> =
    std::is_same_v<typename T::HfClassSelf, std::remove_cv_t<T>>;

}  // namespace hf
