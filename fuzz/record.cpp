// A stored JSON record as the game reads it: any text fills the record or leaves it
// as it was, and what is read writes back as text that reads the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/storage/JsonRecord.h"
#include "fuzz/FuzzSupport.h"
#include "game/flow/LevelStatus.h"
#include "game/foundation/FurnitureRecords.h"
#include "game/foundation/Serialization.h"
#include "game/services/SettingsManager.h"

namespace {
template <class R>
void ReadBack(const std::string& text) {
  R record;
  if (!hf::FromJson(text, record, "Fuzz")) return;
  std::string written = hf::ToJson(record);
  R again;
  if (!hf::FromJson(written, again, "Fuzz") || hf::ToJson(again) != written) hffuzz::Broken();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hffuzz::Setup();
  std::string text(reinterpret_cast<const char*>(data), size);
  ReadBack<LevelInfo>(text);
  ReadBack<Serialization<int>>(text);
  ReadBack<LevelRewardData>(text);
  ReadBack<Serialization<UnlockedRewardInfo>>(text);
  ReadBack<SettingsData>(text);
  return 0;
}
