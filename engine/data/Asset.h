#pragma once
// Assets: things loaded by name from content/ (meshes, textures, clips, data
// records). Each asset kind registers a loader; loads are cached per kind and name.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace hf {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

 private:
  std::string name_;
};

class Assets {
 public:
  /// Builds the asset `name`; on failure returns null and sets `error` to a short phrase.
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& name, std::string& error)>;

  /// The content folder: --content, else $HOMEFIX_CONTENT, else the source tree's content/.
  static void SetContentRoot(std::string dir);
  static const std::string& ContentRoot();
  /// Absolute path of a file under the content folder.
  static std::string PathOf(const std::string& relative);

  static void RegisterLoader(const std::type_info& type, Loader loader);
  template <class T>
  static void RegisterLoader(Loader loader) {
    RegisterLoader(typeid(T), std::move(loader));
  }
  /// Cached load; null with `error` set when there is no loader or the loader fails.
  static std::shared_ptr<Asset> Load(const std::type_info& type, const std::string& name, std::string* error = nullptr);
  template <class T>
  static std::shared_ptr<T> Load(const std::string& name, std::string* error = nullptr) {
    return std::dynamic_pointer_cast<T>(Load(typeid(T), name, error));
  }
  /// Puts an asset made in code (generated textures, test fixtures) under a name.
  static void Add(const std::type_info& type, const std::string& name, std::shared_ptr<Asset> asset);
  static void ClearCache();
};

}  // namespace hf
