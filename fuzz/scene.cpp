// A scene file as the loader reads it: any bytes give a scene or one-line errors.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hffuzz::Setup();
  std::string text(reinterpret_cast<const char*>(data), size);
  hf::SceneLoadResult r = hf::LoadSceneText(std::move(text), "scenes/Fuzz.json", "Fuzz", 1, false);
  if (!r.scene && r.errors.empty()) hffuzz::Broken();  // a failure always says why
  for (const std::string& e : r.errors)
    if (hffuzz::SplitsALine(e)) hffuzz::Broken();  // one line each
  return 0;
}
