/*
 * Moves C++ members to and from JSON and between objects. FieldCodec<T>, picked at compile time by
 * member type, does the conversion, and FieldInfo hides that type behind virtual calls. HF_RECORD
 * and HF_FIELDS generate DescribeMembers, which feeds names and member pointers to a MemberList
 * that makes one MemberField for each name. Reading and writing walk that list, and list and
 * record codecs recurse through their contents. A ReadContext travels with reads for errors,
 * references and assets, and a CloneMap travels with copies to redirect references.
 */
#pragma once
// Declared members: a record or component lists its fields once, and that one
// list serves JSON records, scene loading, template copies and validation.
//
//   struct LevelInfo {
//     LevelType levelType = LevelType::Fridge;
//     bool isDone = false;
//     int chooseIndex = 0;
//     HF_RECORD(LevelInfo, levelType, isDone, chooseIndex)
//   };
//
// Sections: value codecs · member lists · enumeration names · macros.

#include <cstdint>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/data/Asset.h"

namespace hf {

/// Objects keep their members in insertion order, so records write in declaration order.
using Json = nlohmann::ordered_json;

/// Old object → its copy, while a template subtree is being copied.
struct CloneMap {
  // Keys and values are Object pointers, so nodes and components share one table.
  std::unordered_map<const Object*, Object*> map;
  template <class T>
  T* Remap(T* p) const {
    // A pointer without an entry lies outside the copied subtree and is returned unchanged: a
    // reference to a copied child moves to the new child, while one to an outside node still names
    // that same node.
    if (!p) return nullptr;
    auto it = map.find(static_cast<const Object*>(p));
    // The downcast is unchecked, so a copy stored in the map must have the same type as its
    // original.
    return it == map.end() ? p : static_cast<T*>(it->second);
  }
};

/// What a value codec may need while reading: references resolved later, assets, errors.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  /// Records a node path to resolve once the whole scene exists. `bind` gets the node
  /// (or null when the path matches nothing) and returns false if it could not use it.
  virtual void DeferReference(std::string path, std::string expected, std::function<bool(Node*)> bind);
  /// Loads an asset by name for `type`; null (with the error set) when it cannot.
  virtual std::shared_ptr<Asset> LoadAsset(const std::type_info& type, const std::string& name);

  /// The first error of the current value, as a short phrase ("expected a number").
  std::string error;
  // Keeps the first message and ignores later ones, so the innermost cause survives while callers
  // unwind. It returns false so that a codec can write return c.Fail(...). Code that adds a prefix
  // assigns to error directly, since Fail would not replace the text.
  bool Fail(std::string msg) {
    if (error.empty()) error = std::move(msg);
    return false;
  }
};

// ------------------------------------------------------------------ value codecs

std::string JsonKind(const Json& j);
/// Shortest decimal form of a float as a JSON number (0.1f writes as 0.1).
Json FloatToJson(float f);

// Left undefined on purpose of lookup: a member whose type matches no specialisation below fails
// to compile. A specialisation supplies Name, Read, Write and Copy; the Enable parameter lets
// whole families of types be selected with enable_if.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static const char* Name() { return "bool"; }
  // Only JSON true and false pass; 0, 1 and "true" are refused.
  static bool Read(const Json& j, bool& v, ReadContext& c) {
    if (!j.is_boolean()) return c.Fail("expected true or false, found " + JsonKind(j));
    v = j.get<bool>();
    return true;
  }
  static void Write(Json& j, const bool& v) { j = v; }
  static void Copy(bool& d, const bool& s, CloneMap&) { d = s; }
};

// Covers the integral types except bool, which has its own codec above and would otherwise match
// both.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static const char* Name() { return "int"; }
  static bool Read(const Json& j, T& v, ReadContext& c) {
    using L = std::numeric_limits<T>;
    // The library keeps parsed non-negative integers as unsigned, negative ones as signed and
    // anything with a fraction or exponent as a double, so each storage kind gets its own range
    // check. For a uint8_t, 300 stops here because it is above 255.
    if (j.is_number_unsigned()) {
      uint64_t u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(L::max())) return c.Fail("number " + j.dump() + " is out of range");
      v = static_cast<T>(u);
      return true;
    }
    // Signed storage can also hold a positive value when the Json was built in code from an int,
    // so both ends are checked. The upper bound is compared as uint64_t because the maximum of a
    // uint64_t member would turn into -1 as int64_t; i > 0 keeps negative values out of that
    // comparison.
    if (j.is_number_integer()) {
      int64_t i = j.get<int64_t>();
      if (i < static_cast<int64_t>(L::min()) || (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(L::max())))
        return c.Fail("number " + j.dump() + " is out of range");
      v = static_cast<T>(i);
      return true;
    }
    if (j.is_number_float()) {
      // The negated test below also refuses NaN, since every comparison with NaN is false.
      double d = j.get<double>();
      // Range first: casting an out-of-range double is undefined.
      if (!(d >= static_cast<double>(L::min()) && d <= static_cast<double>(L::max())))
        return c.Fail("number " + j.dump() + " is out of range");
      // 3.0 is accepted as 3, while 3.5 is refused rather than rounded.
      if (d != std::trunc(d)) return c.Fail("expected a whole number, found " + j.dump());
      v = static_cast<T>(d);
      return true;
    }
    return c.Fail("expected a whole number, found " + JsonKind(j));
  }
  static void Write(Json& j, const T& v) { j = static_cast<int64_t>(v); }
  static void Copy(T& d, const T& s, CloneMap&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static const char* Name() { return "number"; }
  static bool Read(const Json& j, T& v, ReadContext& c) {
    // Integers count as numbers too, so 2 and 2.0 both load into a float member.
    if (!j.is_number()) return c.Fail("expected a number, found " + JsonKind(j));
    v = static_cast<T>(j.get<double>());
    return true;
  }
  static void Write(Json& j, const T& v) {
    // A float goes through FloatToJson to avoid the extra digits that widening to double would
    // show; a double needs no such step.
    if constexpr (std::is_same_v<T, float>) j = FloatToJson(v);
    else j = v;
  }
  static void Copy(T& d, const T& s, CloneMap&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static const char* Name() { return "string"; }
  static bool Read(const Json& j, std::string& v, ReadContext& c) {
    if (!j.is_string()) return c.Fail("expected a string, found " + JsonKind(j));
    v = j.get<std::string>();
    return true;
  }
  static void Write(Json& j, const std::string& v) { j = v; }
  static void Copy(std::string& d, const std::string& s, CloneMap&) { d = s; }
};

bool ReadFloats(const Json& j, float* out, int n, ReadContext& c, const char* what);

template <>
struct FieldCodec<Vector2> {
  static const char* Name() { return "vector2"; }
  // ReadFloats writes two floats starting at &v.x, so x and y must be adjacent in that order.
  static bool Read(const Json& j, Vector2& v, ReadContext& c) { return ReadFloats(j, &v.x, 2, c, "[x, y]"); }
  static void Write(Json& j, const Vector2& v) { j = Json::array({FloatToJson(v.x), FloatToJson(v.y)}); }
  static void Copy(Vector2& d, const Vector2& s, CloneMap&) { d = s; }
};
template <>
struct FieldCodec<Vector3> {
  static const char* Name() { return "vector3"; }
  // The same layout rule holds for three floats: x, y and z must follow one another.
  static bool Read(const Json& j, Vector3& v, ReadContext& c) { return ReadFloats(j, &v.x, 3, c, "[x, y, z]"); }
  static void Write(Json& j, const Vector3& v) {
    j = Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)});
  }
  static void Copy(Vector3& d, const Vector3& s, CloneMap&) { d = s; }
};
/// Colours read as [r, g, b] or [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static const char* Name() { return "colour"; }
  static bool Read(const Json& j, Color& v, ReadContext& c);
  // Writes the four-number list whatever form was read, so "#FF0000" is saved as [1, 0, 0, 1].
  static void Write(Json& j, const Color& v) {
    j = Json::array({FloatToJson(v.r), FloatToJson(v.g), FloatToJson(v.b), FloatToJson(v.a)});
  }
  static void Copy(Color& d, const Color& s, CloneMap&) { d = s; }
};

// --- enumerations: names declared with HF_ENUM; read by name or number, written as a number

template <class E>
struct EnumEntry {
  // Not owned: the text must live as long as the entry, as the string literals passed to HF_ENUM
  // do.
  const char* name;
  E value;
};

// True once HF_ENUM has declared HfEnumNames for E. The null pointer is only a tag that selects
// the overload by type and is never dereferenced. Lookup goes through the namespace of E, so
// HF_ENUM belongs in that namespace and has to come before the first use of the codec for E.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { HfEnumNames(static_cast<E*>(nullptr)); };

template <class E>
const char* EnumName(E v) {
  // if constexpr drops the loop for an enum without HF_ENUM, where the call would not compile;
  // such an enum yields null. When two entries share a value, the first one listed gives the name.
  if constexpr (NamedEnum<E>) {
    for (auto& e : HfEnumNames(static_cast<E*>(nullptr)))
      if (e.value == v) return e.name;
  }
  return nullptr;
}

template <class E>
bool EnumFromName(std::string_view name, E& out) {
  if constexpr (NamedEnum<E>) {
    // The match is exact, including case, and out is left alone when no entry fits.
    for (auto& e : HfEnumNames(static_cast<E*>(nullptr)))
      if (name == e.name) {
        out = e.value;
        return true;
      }
  }
  return false;
}

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* Name() { return "enumeration"; }
  static bool Read(const Json& j, E& v, ReadContext& c) {
    using U = std::underlying_type_t<E>;
    // is_number_integer is true for unsigned storage as well, so this one branch takes negative
    // and non-negative integers.
    if (j.is_number_integer()) {
      v = static_cast<E>(static_cast<U>(j.get<int64_t>()));
      return true;
    }
    if (j.is_string()) {
      // An enum without HF_ENUM has no names to compare, so for it any string ends in the unknown
      // value error.
      if (EnumFromName(j.get<std::string>(), v)) return true;
      return c.Fail("unknown value \"" + j.get<std::string>() + "\"");
    }
    return c.Fail("expected a name or number, found " + JsonKind(j));
  }
  // Files hold the number and not the name, so renumbering enumerators changes what saved data
  // means.
  static void Write(Json& j, const E& v) { j = static_cast<int64_t>(v); }
  static void Copy(E& d, const E& s, CloneMap&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static const char* Name() { return "list"; }
  // The list replaces the old one as a whole. Items start from a default T and not from the
  // previous item at that index, so a key missing from an item gives the default. On a bad item v
  // is untouched.
  static bool Read(const Json& j, std::vector<T>& v, ReadContext& c) {
    if (!j.is_array()) return c.Fail("expected a list, found " + JsonKind(j));
    std::vector<T> tmp(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      if (!FieldCodec<T>::Read(j[i], tmp[i], c)) {
        // The index counts from 0 and goes in front of the inner message, as in "item 2: expected
        // a number, found a string".
        c.error = "item " + std::to_string(i) + ": " + c.error;
        return false;
      }
    // The move hands over the buffer without relocating the items, so addresses that a Ptr codec
    // captured inside them stay valid.
    v = std::move(tmp);
    return true;
  }
  static void Write(Json& j, const std::vector<T>& v) {
    // Starting from an empty array makes an empty list write as [] and not as null.
    j = Json::array();
    for (auto& e : v) {
      Json x;
      FieldCodec<T>::Write(x, e);
      j.push_back(std::move(x));
    }
  }
  // Copies item by item instead of assigning the vector, because Ptr items, alone or inside
  // records, must pass through the CloneMap. resize also drops surplus items that d held before.
  static void Copy(std::vector<T>& d, const std::vector<T>& s, CloneMap& m) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(d[i], s[i], m);
  }
};

// --- references to nodes and components, by path; null when absent

/// Registered name of a component type (its C++ name when unregistered).
std::string ComponentTypeNameOf(const std::type_info& t);
// Gives the node itself for T = Node and otherwise the component of type T on it. The component
// branch dereferences n, so callers check for null first.
template <class T>
T* ComponentOfNode(Node* n) {
  if constexpr (std::is_same_v<T, Node>) return n;
  else return n->GetComponent<T>();
}

template <class T>
struct FieldCodec<Ptr<T>> {
  static const char* Name() { return "reference"; }
  // Null clears the reference at once. A path cannot be resolved yet, because its node may not
  // exist at this point, so the work is handed to the context and v keeps its old value until bind
  // runs.
  static bool Read(const Json& j, Ptr<T>& v, ReadContext& c) {
    if (j.is_null()) {
      v.Reset();
      return true;
    }
    if (!j.is_string()) return c.Fail("expected a node path, found " + JsonKind(j));
    // The address of the member itself is captured, so the object that holds it must stay in place
    // and alive until bind has run.
    Ptr<T>* slot = &v;
    std::string expected = std::is_same_v<T, Node> ? std::string("node") : ComponentTypeNameOf(typeid(T));
    // Returns false in two cases: no node was found, which leaves the slot alone, or the node has
    // no T, which sets the slot to null.
    c.DeferReference(j.get<std::string>(), expected, [slot](Node* n) {
      if (!n) return false;
      T* t = ComponentOfNode<T>(n);
      slot->Reset(t);
      return t != nullptr;
    });
    return true;
  }
  // A component is saved as the path of its node; Read later finds it there again by the type T.
  // An empty reference is written as null.
  static void Write(Json& j, const Ptr<T>& v) {
    if (T* t = v.Get()) {
      if constexpr (std::is_same_v<T, Node>) j = t->Path();
      else j = t->GetNode()->Path();
    } else {
      j = nullptr;
    }
  }
  // Remap points the copy at the duplicated object when the target was part of the copied subtree;
  // without it the copy would still refer into the template.
  static void Copy(Ptr<T>& d, const Ptr<T>& s, CloneMap& m) { d.Reset(m.Remap(s.Get())); }
};

// --- assets, by name under content/

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static const char* Name() { return "asset"; }
  // Null means no asset and succeeds. A name is loaded at once through the context, unlike node
  // references, which wait.
  static bool Read(const Json& j, std::shared_ptr<T>& v, ReadContext& c) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    if (!j.is_string()) return c.Fail("expected an asset name, found " + JsonKind(j));
    auto a = c.LoadAsset(typeid(T), j.get<std::string>());
    if (!a) return c.Fail(c.error.empty() ? "cannot load asset \"" + j.get<std::string>() + "\"" : c.error);
    // The context returns the Asset base type, so the cast confirms the kind. On a mismatch v has
    // already become null when the error is set.
    v = std::dynamic_pointer_cast<T>(a);
    if (!v) return c.Fail("asset \"" + j.get<std::string>() + "\" has the wrong kind");
    return true;
  }
  static void Write(Json& j, const std::shared_ptr<T>& v) {
    if (v) j = v->Name();
    else j = nullptr;
  }
  // Both objects share the same asset after a copy; the asset itself is not duplicated.
  static void Copy(std::shared_ptr<T>& d, const std::shared_ptr<T>& s, CloneMap&) { d = s; }
};

// ------------------------------------------------------------------ member lists

/// One declared member of a record or component, type-erased.
class FieldInfo {
 public:
  explicit FieldInfo(std::string n) : name(std::move(n)) {}
  virtual ~FieldInfo() = default;
  // Serves as the JSON key, as the prefix in errors and as the identity by which MemberList spots
  // a redeclared member.
  std::string name;
  virtual const char* TypeName() const = 0;
  // obj is untyped and must point to an object of exactly the class whose list holds this field;
  // the same goes for Write and Copy.
  virtual bool Read(void* obj, const Json& j, ReadContext& c) const = 0;
  virtual void Write(const void* obj, Json& j) const = 0;
  virtual void Copy(void* dst, const void* src, CloneMap& m) const = 0;
};

// Binds a FieldInfo to one member pointer and passes each call on to the codec of the member's
// type. The casts from void* adjust nothing, so the address must have been taken from a C and not
// from a base at a different offset.
template <class C, class M>
class MemberField final : public FieldInfo {
 public:
  MemberField(std::string n, M C::*p) : FieldInfo(std::move(n)), ptr_(p) {}
  const char* TypeName() const override { return FieldCodec<M>::Name(); }
  bool Read(void* obj, const Json& j, ReadContext& c) const override {
    return FieldCodec<M>::Read(j, static_cast<C*>(obj)->*ptr_, c);
  }
  void Write(const void* obj, Json& j) const override { FieldCodec<M>::Write(j, static_cast<const C*>(obj)->*ptr_); }
  void Copy(void* dst, const void* src, CloneMap& m) const override {
    FieldCodec<M>::Copy(static_cast<C*>(dst)->*ptr_, static_cast<const C*>(src)->*ptr_, m);
  }

 private:
  M C::*ptr_;
};

/// Collects the members a type declares (its own and, for components, its bases').
template <class C>
class MemberList {
 public:
  // Called by the generated DescribeMembers once for each declared name. B can differ from C: a
  // component's base class lists its own members through the same MemberList, and the pointer is
  // then converted to a member of C.
  template <class M, class B>
  MemberList& operator()(const char* name, M B::*p) {
    static_assert(std::is_base_of_v<B, C> || std::is_same_v<B, C>);
    M C::*q = p;
    for (auto& f : fields)
      if (f->name == name) {
        // Replacing in place keeps one entry per name and the position of the base's field, so the
        // key order stays the same while reads and writes go to the subclass's member.
        f = std::make_unique<MemberField<C, M>>(name, q);  // a subclass redeclares it
        return *this;
      }
    fields.push_back(std::make_unique<MemberField<C, M>>(name, q));
    return *this;
  }
  std::vector<std::unique_ptr<FieldInfo>> fields;
};

/// The member list of a record type, built once.
template <class R>
const std::vector<std::unique_ptr<FieldInfo>>& MembersOf() {
  // Built on the first call and shared afterwards; initialisation of a local static is
  // thread-safe. std::move is required because l.fields is a member of a local, which return would
  // try to copy, and unique_ptr cannot be copied.
  static const std::vector<std::unique_ptr<FieldInfo>> fields = [] {
    MemberList<R> l;
    R::DescribeMembers(l);
    return std::move(l.fields);
  }();
  return fields;
}

/// Reads every member present in `j` into `obj`; missing members keep their values,
/// unknown ones are ignored. Stops at the first bad member (error names it).
bool ReadMembers(const std::vector<std::unique_ptr<FieldInfo>>& fields, void* obj, const Json& j,
                 ReadContext& c);
void WriteMembers(const std::vector<std::unique_ptr<FieldInfo>>& fields, const void* obj, Json& j);

// Matches a type with a DescribeMembers that accepts a MemberList, which HF_RECORD supplies.
// Records can therefore nest in records and lists without registration.
template <class R>
  requires requires(MemberList<R>& l) { R::DescribeMembers(l); }
struct FieldCodec<R> {
  static const char* Name() { return "record"; }
  static bool Read(const Json& j, R& v, ReadContext& c) {
    if (!j.is_object()) return c.Fail("expected an object, found " + JsonKind(j));
    return ReadMembers(MembersOf<R>(), &v, j, c);
  }
  static void Write(Json& j, const R& v) { WriteMembers(MembersOf<R>(), &v, j); }
  static void Copy(R& d, const R& s, CloneMap& m) {
    // Only declared members are copied; others in d keep their values.
    for (auto& f : MembersOf<R>()) f->Copy(&d, &s, m);
  }
};

}  // namespace hf

// ------------------------------------------------------------------ macros

#define HF_PP_EXPAND(x) x
// The HF_PP_FE_ chain applies F to one name and leaves the rest to the next lower macro:
// HF_PP_FE_3(F, C, x, y, z) becomes F(C, x) F(C, y) F(C, z). Macros cannot recurse, hence one
// definition for each count. HF_PP_EXPAND forces another scan, so that the passed-on arguments are
// split at their commas.
#define HF_PP_FE_1(F, C, a) F(C, a)
#define HF_PP_FE_2(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_1(F, C, __VA_ARGS__))
#define HF_PP_FE_3(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_2(F, C, __VA_ARGS__))
#define HF_PP_FE_4(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_3(F, C, __VA_ARGS__))
#define HF_PP_FE_5(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_4(F, C, __VA_ARGS__))
#define HF_PP_FE_6(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_5(F, C, __VA_ARGS__))
#define HF_PP_FE_7(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_6(F, C, __VA_ARGS__))
#define HF_PP_FE_8(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_7(F, C, __VA_ARGS__))
#define HF_PP_FE_9(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_8(F, C, __VA_ARGS__))
#define HF_PP_FE_10(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_9(F, C, __VA_ARGS__))
#define HF_PP_FE_11(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_10(F, C, __VA_ARGS__))
#define HF_PP_FE_12(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_11(F, C, __VA_ARGS__))
#define HF_PP_FE_13(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_12(F, C, __VA_ARGS__))
#define HF_PP_FE_14(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_13(F, C, __VA_ARGS__))
#define HF_PP_FE_15(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_14(F, C, __VA_ARGS__))
#define HF_PP_FE_16(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_15(F, C, __VA_ARGS__))
#define HF_PP_FE_17(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_16(F, C, __VA_ARGS__))
#define HF_PP_FE_18(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_17(F, C, __VA_ARGS__))
#define HF_PP_FE_19(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_18(F, C, __VA_ARGS__))
#define HF_PP_FE_20(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_19(F, C, __VA_ARGS__))
#define HF_PP_FE_21(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_20(F, C, __VA_ARGS__))
#define HF_PP_FE_22(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_21(F, C, __VA_ARGS__))
#define HF_PP_FE_23(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_22(F, C, __VA_ARGS__))
#define HF_PP_FE_24(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_23(F, C, __VA_ARGS__))
#define HF_PP_FE_25(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_24(F, C, __VA_ARGS__))
#define HF_PP_FE_26(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_25(F, C, __VA_ARGS__))
#define HF_PP_FE_27(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_26(F, C, __VA_ARGS__))
#define HF_PP_FE_28(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_27(F, C, __VA_ARGS__))
#define HF_PP_FE_29(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_28(F, C, __VA_ARGS__))
#define HF_PP_FE_30(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_29(F, C, __VA_ARGS__))
#define HF_PP_FE_31(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_30(F, C, __VA_ARGS__))
#define HF_PP_FE_32(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_31(F, C, __VA_ARGS__))
#define HF_PP_FE_33(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_32(F, C, __VA_ARGS__))
#define HF_PP_FE_34(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_33(F, C, __VA_ARGS__))
#define HF_PP_FE_35(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_34(F, C, __VA_ARGS__))
#define HF_PP_FE_36(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_35(F, C, __VA_ARGS__))
#define HF_PP_FE_37(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_36(F, C, __VA_ARGS__))
#define HF_PP_FE_38(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_37(F, C, __VA_ARGS__))
#define HF_PP_FE_39(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_38(F, C, __VA_ARGS__))
// Forty names is the limit for one list. Raising it takes a new macro here, another placeholder in
// HF_PP_GET and another entry at the front of the list in HF_PP_FOR_EACH.
#define HF_PP_FE_40(F, C, a, ...) F(C, a) HF_PP_EXPAND(HF_PP_FE_39(F, C, __VA_ARGS__))
// Yields its 41st argument, whatever the first forty are.
#define HF_PP_GET(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21, \
                  _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, _39, _40,  \
                  NAME, ...)                                                                                       \
  NAME
// The names push the descending macro list to the right, so the 41st argument is the macro for
// their count. With three names, the 38th entry of the list lands there, which is HF_PP_FE_3. At
// least one name is needed.
#define HF_PP_FOR_EACH(F, C, ...)                                                                                  \
  HF_PP_EXPAND(HF_PP_GET(__VA_ARGS__, HF_PP_FE_40, HF_PP_FE_39, HF_PP_FE_38, HF_PP_FE_37, HF_PP_FE_36,             \
                         HF_PP_FE_35, HF_PP_FE_34, HF_PP_FE_33, HF_PP_FE_32, HF_PP_FE_31, HF_PP_FE_30, HF_PP_FE_29, \
                         HF_PP_FE_28, HF_PP_FE_27, HF_PP_FE_26, HF_PP_FE_25, HF_PP_FE_24, HF_PP_FE_23, HF_PP_FE_22, \
                         HF_PP_FE_21, HF_PP_FE_20, HF_PP_FE_19, HF_PP_FE_18, HF_PP_FE_17, HF_PP_FE_16, HF_PP_FE_15, \
                         HF_PP_FE_14, HF_PP_FE_13, HF_PP_FE_12, HF_PP_FE_11, HF_PP_FE_10, HF_PP_FE_9, HF_PP_FE_8,   \
                         HF_PP_FE_7, HF_PP_FE_6, HF_PP_FE_5, HF_PP_FE_4, HF_PP_FE_3, HF_PP_FE_2,                    \
                         HF_PP_FE_1)(F, C, __VA_ARGS__))
// For Spinner and speed this gives m("speed", &Spinner::speed); the key is the member's spelling,
// so renaming a member also changes the key its files must use.
#define HF_PP_MEMBER(C, f) m(#f, &C::f);

/// Declares the stored members of a plain record, in order.
#define HF_RECORD(Type, ...)                              \
 public:                                                  \
  template <class L>                                      \
  static void DescribeMembers(L& m) {                     \
    HF_PP_FOR_EACH(HF_PP_MEMBER, Type, __VA_ARGS__)       \
  }

/// Declares the scene fields of a component; the base class's fields come first.
#define HF_FIELDS(Type, ...)                              \
 public:                                                  \
  template <class L>                                      \
  static void DescribeMembers(L& m) {                     \
    Super::DescribeMembers(m);                            \
    HF_PP_FOR_EACH(HF_PP_MEMBER, Type, __VA_ARGS__)       \
  }

/// Names the values of an enumeration for scene files (declare next to the enum):
///   HF_ENUM(LevelType, {"Fridge", LevelType::Fridge}, {"Microwave", LevelType::Microwave})
#define HF_ENUM(E, ...)                                                      \
  inline const std::vector<::hf::EnumEntry<E>>& HfEnumNames(E*) {            \
    static const std::vector<::hf::EnumEntry<E>> entries{__VA_ARGS__};       \
    return entries;                                                          \
  }
