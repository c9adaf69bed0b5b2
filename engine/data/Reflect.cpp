/*
 * Turns JSON into C++ values and back, one declared field at a time. ReadMembers and WriteMembers
 * walk a type's field list and let each field convert itself. Failures are recorded in the shared
 * ReadContext, and each enclosing level puts its member name in front as the failure returns.
 */
#include "engine/data/Reflect.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstdio>

#include "engine/core/Charconv.h"
#include "engine/data/ComponentRegistry.h"

namespace hf {

void ReadContext::DeferReference(std::string path, std::string, std::function<bool(Node*)>) {
  Fail("a reference (\"" + path + "\") cannot be used here");
}

// A null result always leaves an error in the context, with a generic phrase when the loader gave
// none.
std::shared_ptr<Asset> ReadContext::LoadAsset(const std::type_info& type, const std::string& name) {
  std::string err;
  auto a = Assets::Load(type, name, &err);
  if (!a) Fail(err.empty() ? "cannot load asset \"" + name + "\"" : err);
  return a;
}

std::string JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "something else";
  }
}

Json FloatToJson(float f) {
  // JSON has no NaN or infinity; write 0 so the record stays readable.
  if (!std::isfinite(f)) return 0;
  // Whole values are stored as integers, so 2.0f becomes 2. The magnitude bound keeps the cast
  // within int64_t.
  if (std::fabs(f) < 1e15f && f == std::trunc(f)) return static_cast<int64_t>(f);
  char buf[32];
  auto r = FloatToChars(buf, buf + sizeof buf, f);
  // Parsing the decimal text avoids widening noise: 0.1f cast straight to double is 0.10000000149.
  // The copy ends at r.ptr because strtod needs a terminated string.
  return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

// The length must match exactly. Items before a bad one are already stored in `out`, so callers
// pass a scratch array.
bool ReadFloats(const Json& j, float* out, int n, ReadContext& c, const char* what) {
  if (!j.is_array() || static_cast<int>(j.size()) != n)
    return c.Fail(std::string("expected ") + what + ", found " + (j.is_array() ? "a list of " + std::to_string(j.size()) : JsonKind(j)));
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) return c.Fail(std::string("expected ") + what + ", item " + std::to_string(i) + " is " + JsonKind(j[i]));
    out[i] = static_cast<float>(j[i].get<double>());
  }
  return true;
}

bool FieldCodec<Color>::Read(const Json& j, Color& v, ReadContext& c) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The size test matters because %2x also accepts a single digit. "#FF8000" gives 255, 128, 0
    // and keeps alpha at 255.
    if (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3) {
    } else if (s.size() == 9 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4) {
    } else {
      return c.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    }
    v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return true;
  }
  if (j.is_array() && j.size() == 3) {
    float f[3];
    if (!ReadFloats(j, f, 3, c, "[r, g, b]")) return false;
    v = {f[0], f[1], f[2], 1.0f};
    return true;
  }
  float f[4];
  if (!ReadFloats(j, f, 4, c, "[r, g, b, a]")) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

// Absent members keep their current value and unknown keys are ignored. On failure, fields read
// earlier stay changed.
bool ReadMembers(const std::vector<std::unique_ptr<FieldInfo>>& fields, void* obj, const Json& j, ReadContext& c) {
  if (!j.is_object()) return c.Fail("expected an object, found " + JsonKind(j));
  for (auto& f : fields) {
    auto it = j.find(f->name);
    if (it == j.end()) continue;
    if (!f->Read(obj, *it, c)) {
      // Nesting builds a path, outermost first, such as "items: volume: expected ...".
      c.error = f->name + ": " + c.error;
      return false;
    }
  }
  return true;
}

void WriteMembers(const std::vector<std::unique_ptr<FieldInfo>>& fields, const void* obj, Json& j) {
  j = Json::object();
  for (auto& f : fields) {
    Json v;
    f->Write(obj, v);
    j[f->name] = std::move(v);
  }
}

std::string ComponentTypeNameOf(const std::type_info& t) {
  if (auto* ct = ComponentRegistry::Instance().Find(t)) return ct->name;
  // Base classes that are never registered still deserve a readable name in errors.
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && d) ? d : t.name();
  // The demangled buffer is malloc'd and already copied into `name`; freeing null is harmless.
  std::free(d);
  if (name.rfind("hf::", 0) == 0) name = name.substr(4);
  return name;
}

}  // namespace hf
