/*
 * Keeps the content root, the loaders and the loaded assets in one state behind a mutex. Load
 * answers from the cache or runs the loader registered for that type and stores the result, while
 * Add fills the same cache from code.
 */
#include "engine/data/Asset.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>

namespace hf {

namespace {
struct AssetState {
  std::mutex mutex;
  std::string root;
  std::unordered_map<std::type_index, Assets::Loader> loaders;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
};
AssetState& State() {
  // Built on first use, so loaders can be registered even during static initialization.
  static AssetState s;
  return s;
}
}  // namespace

void Assets::SetContentRoot(std::string dir) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.root = std::move(dir);
  // Cached assets came from the old root and must not answer for the new one; those put in with
  // Add go too.
  s.cache.clear();
}

const std::string& Assets::ContentRoot() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Resolved on first use and then kept, so later changes to the environment variable have no
  // effect. An empty variable counts as unset.
  if (s.root.empty()) {
    const char* env = std::getenv("HOMEFIX_CONTENT");
    s.root = (env && *env) ? env : HOMEFIX_CONTENT_DIR;
  }
  return s.root;
}

std::string Assets::PathOf(const std::string& relative) {
  if (!relative.empty() && relative[0] == '/') return relative;
  return ContentRoot() + "/" + relative;
}

void Assets::RegisterLoader(const std::type_info& type, Loader loader) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.loaders[std::type_index(type)] = std::move(loader);
}

std::shared_ptr<Asset> Assets::Load(const std::type_info& type, const std::string& name, std::string* error) {
  auto& s = State();
  Loader loader;
  {
    std::lock_guard lock(s.mutex);
    auto key = std::make_pair(std::type_index(type), name);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto li = s.loaders.find(std::type_index(type));
    if (li == s.loaders.end()) {
      if (error) *error = std::string("no loader for assets of kind ") + type.name();
      return nullptr;
    }
    // Copied so it can run after the lock is released: a loader that calls PathOf or Load takes
    // this same non-recursive mutex and would otherwise deadlock.
    loader = li->second;
  }
  std::string err;
  auto a = loader(name, err);
  // Failures are not cached, so the next Load tries again.
  if (!a) {
    if (error) *error = err.empty() ? "cannot load asset \"" + name + "\"" : err;
    return nullptr;
  }
  if (a->Name().empty()) a->SetName(name);
  std::lock_guard lock(s.mutex);
  s.cache[std::make_pair(std::type_index(type), name)] = a;
  return a;
}

void Assets::Add(const std::type_info& type, const std::string& name, std::shared_ptr<Asset> asset) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (asset && asset->Name().empty()) asset->SetName(name);
  s.cache[std::make_pair(std::type_index(type), name)] = std::move(asset);
}

void Assets::ClearCache() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.cache.clear();
}

}  // namespace hf

#include "engine/core/Log.h"
#include "engine/data/RecordAsset.h"

namespace hf {
void Resources::LogLoadError(const std::string& name, const std::string& error) {
  Log::ErrorOnce("resource \"" + name + "\": " + error);
}
}  // namespace hf
