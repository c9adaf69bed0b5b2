/*
 * Turns a pair of camera names into a blend, and blend progress into a share of the way. Find
 * starts from defaultBlend and lets FindPair overwrite it, while EvaluateBlend depends on its
 * arguments alone. A loader registered during static initialisation reads the settings from JSON
 * and gives up on the whole asset at the first bad entry, leaving the reason in error.
 */
#include "engine/camera/CameraBlend.h"

#include <cmath>

#include "engine/data/RecordAsset.h"

namespace hf {

float EvaluateBlend(CameraBlendStyle style, float t) {
  t = Mathf::Clamp01(t);
  // The share still to go. The ease-out curves are the ease-in ones mirrored: at t = 0.25, EaseIn
  // gives 0.0625 and EaseOut 1 - 0.75 * 0.75 = 0.4375.
  float s = 1 - t;
  switch (style) {
    case CameraBlendStyle::Cut: return 1;
    case CameraBlendStyle::Linear: return t;
    case CameraBlendStyle::EaseIn: return t * t;
    case CameraBlendStyle::EaseOut: return 1 - s * s;
    case CameraBlendStyle::HardIn: return t * t * t;
    case CameraBlendStyle::HardOut: return 1 - s * s * s;
    case CameraBlendStyle::EaseInOut: return t * t * (3 - 2 * t);
  }
  return t;
}

bool CameraBlendSettings::FindPair(std::string_view from, std::string_view to, CameraBlendDefinition& out) const {
  const std::string_view patterns[4][2] = {{from, to}, {"*", to}, {from, "*"}, {"*", "*"}};
  // Patterns form the outer loop, so a more specific pair wins wherever it stands in the list;
  // among equal pairs the first entry wins.
  for (auto& p : patterns)
    for (const CameraCustomBlend& b : customBlends)
      if (b.from == p[0] && b.to == p[1]) {
        out.style = b.style;
        out.time = b.time;
        return true;
      }
  return false;
}

CameraBlendDefinition CameraBlendSettings::Find(std::string_view from, std::string_view to) const {
  CameraBlendDefinition d = defaultBlend;
  // The result can be ignored: without a match d is left untouched and still holds defaultBlend.
  FindPair(from, to, d);
  return d;
}

namespace {

bool CheckTime(float t, const std::string& where, std::string& error) {
  // The sign test alone would let an infinite time through.
  if (std::isfinite(t) && t >= 0) return true;
  error = where + "time must be 0 or more seconds, found " + std::to_string(t);
  return false;
}

[[maybe_unused]] const bool registered = [] {
  Assets::RegisterLoader<CameraBlendSettings>([](const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
    std::string path = Assets::PathOf("resources/" + name + ".json");
    auto s = std::make_shared<CameraBlendSettings>();
    if (!ReadRecordFile(path, *s, error)) return nullptr;
    if (!CheckTime(s->defaultBlend.time, path + ": defaultBlend: ", error)) return nullptr;
    for (size_t i = 0; i < s->customBlends.size(); ++i) {
      const CameraCustomBlend& b = s->customBlends[i];
      std::string where = path + ": customBlends: item " + std::to_string(i) + ": ";
      if (b.from.empty() || b.to.empty()) {
        error = where + "from and to name a camera node, or \"*\" for any";
        return nullptr;
      }
      if (!CheckTime(b.time, where, error)) return nullptr;
    }
    return s;
  });
  return true;
}();

}  // namespace
}  // namespace hf
