// The stored progression read at start. The input is up to three stored values,
// one a line: "LevelIndex", "LevelRounds" (as ints when they read as one, else as
// text) and "LevelList". Whatever they hold, the game starts at a level scene of the
// list and keeps advancing through it without overflowing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/storage/Prefs.h"
#include "fuzz/FuzzSupport.h"
#include "game/foundation/Data.h"
#include "game/foundation/LocalData.h"

namespace {
void Store(const std::string& key, std::string_view value) {
  if (value == "-") return;  // absent
  std::string text(value);
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (!text.empty() && end && *end == '\0' && v >= INT32_MIN && v <= INT32_MAX)
    hf::Prefs::SetInt(key, static_cast<int>(v));
  else
    hf::Prefs::SetString(key, text);
}

void CheckPosition() {
  const int size = static_cast<int>(LocalData::levelList.size());
  if (size == 0 || LocalData::curLevelIndex < 0 || LocalData::curLevelIndex >= size) hffuzz::Broken();
  if (LocalData::levelRounds < 0) hffuzz::Broken();
  if (LocalData::GetLevelIndex() != LocalData::levelList[LocalData::curLevelIndex]) hffuzz::Broken();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hffuzz::Setup();
  hf::Prefs::Install(hf::PrefStore::InMemory());
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string* keys[] = {&Data::levelIndex, &Data::levelRounds, &Data::levelList};
  for (const std::string* key : keys) {
    size_t nl = in.find('\n');
    Store(*key, in.substr(0, nl));
    if (nl == std::string_view::npos) break;
    in.remove_prefix(nl + 1);
  }
  LocalData::levelList.clear();
  LocalData::GameInit();
  CheckPosition();
  for (int i = 0; i < 100; ++i) {
    LocalData::SetLevelIndex();
    CheckPosition();
  }
  LocalData::GameInit();  // again from what was just stored
  CheckPosition();
  return 0;
}
