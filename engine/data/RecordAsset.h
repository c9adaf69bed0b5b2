#pragma once
// Data assets: a record type that is also an Asset, read from
// content/resources/<name>.json by its declared members.
//
//   struct AudioData : hf::Asset { std::vector<AudioItem> items; HF_RECORD(AudioData, items) };
//   HF_REGISTER_RECORD_ASSET(AudioData)          // in a .cpp
//   auto data = hf::Resources::Load<AudioData>("AudioData");

#include <memory>
#include <string>

#include "engine/data/Asset.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Reflect.h"

namespace hf {

/// Reads a JSON file into a record; on failure returns false and sets `error` to
/// "<file>: <member>: <problem>".
template <class R>
bool ReadRecordFile(const std::string& path, R& out, std::string& error) {
  Json j;
  if (!ReadJsonFile(path, j, error)) return false;
  ReadContext ctx;
  R tmp = out;
  if (!FieldCodec<R>::Read(j, tmp, ctx)) {
    error = path + ": " + ctx.error;
    return false;
  }
  out = std::move(tmp);
  return true;
}

template <class R>
void RegisterRecordAsset() {
  Assets::RegisterLoader<R>([](const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
    auto r = std::make_shared<R>();
    if (!ReadRecordFile(Assets::PathOf("resources/" + name + ".json"), *r, error)) return nullptr;
    return r;
  });
}

struct Resources {
  /// The data asset `name` (cached); null, with one error line logged, when it cannot be read.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& name) {
    std::string err;
    auto a = Assets::Load<T>(name, &err);
    if (!a) LogLoadError(name, err);
    return a;
  }
  static void LogLoadError(const std::string& name, const std::string& error);
};

}  // namespace hf

#define HF_REGISTER_RECORD_ASSET(Type)                                              \
  namespace {                                                                       \
  [[maybe_unused]] const bool hfRecordAsset_##Type = (::hf::RegisterRecordAsset<Type>(), true); \
  }
