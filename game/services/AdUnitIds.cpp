#include "game/services/AdUnitIds.h"

#include "engine/data/RecordAsset.h"

namespace {

// Unit identifiers live with the rest of the advertising configuration, not among
// the general resources.
const bool registered = [] {
  hf::Assets::RegisterLoader<AdUnitIds>([](const std::string& name, std::string& error) -> std::shared_ptr<hf::Asset> {
    auto ids = std::make_shared<AdUnitIds>();
    if (!hf::ReadRecordFile(hf::Assets::PathOf("ads/" + name + ".json"), *ids, error)) return nullptr;
    return ids;
  });
  return true;
}();

}  // namespace
