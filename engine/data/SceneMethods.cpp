/*
 * Keeps the operations that scene data may call in one map, keyed by component type name and
 * method name.
 */
#include "engine/data/SceneMethods.h"

#include <map>
#include <utility>

namespace hf {

namespace {
std::map<std::pair<std::string, std::string>, SceneMethods::Fn, std::less<>>& Table() {
  static std::map<std::pair<std::string, std::string>, SceneMethods::Fn, std::less<>> t;
  return t;
}
}  // namespace

void SceneMethods::Add(std::string type, std::string method, Fn fn) {
  // Adding the same pair again replaces the earlier function.
  Table()[{std::move(type), std::move(method)}] = std::move(fn);
}

// The pointer stays good while other entries are added, since std::map does not move its elements.
const SceneMethods::Fn* SceneMethods::Find(std::string_view type, std::string_view method) {
  auto it = Table().find(std::make_pair(std::string(type), std::string(method)));
  return it == Table().end() ? nullptr : &it->second;
}

}  // namespace hf
