#pragma once
// How the rendering camera moves from one virtual camera to the next: a curve
// and a time. The blend settings asset "MainCameraBlends" (a data asset:
// content/resources/MainCameraBlends.json) lists blends per pair of virtual
// camera node names, "*" standing for any camera:
//   {"defaultBlend": {"style": "EaseInOut", "time": 1},
//    "customBlends": [{"from": "RoomCamera", "to": "GameCamera", "style": "EaseInOut", "time": 1},
//                     {"from": "*", "to": "DoneCamera", "style": "Cut", "time": 0}]}
// Lookup order: the exact pair, then ("*", to), then (from, "*"), then ("*", "*"),
// then defaultBlend.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/Reflect.h"

namespace hf {

/// Curve of a blend: Cut jumps at once; EaseIn starts slowly, EaseOut ends slowly,
/// EaseInOut both; HardIn and HardOut are the steeper (cubic) forms.
enum class CameraBlendStyle { Cut = 0, EaseInOut = 1, EaseIn = 2, EaseOut = 3, HardIn = 4, HardOut = 5, Linear = 6 };
HF_ENUM(CameraBlendStyle, {"Cut", CameraBlendStyle::Cut}, {"EaseInOut", CameraBlendStyle::EaseInOut},
        {"EaseIn", CameraBlendStyle::EaseIn}, {"EaseOut", CameraBlendStyle::EaseOut},
        {"HardIn", CameraBlendStyle::HardIn}, {"HardOut", CameraBlendStyle::HardOut},
        {"Linear", CameraBlendStyle::Linear})

/// Share of the way (0..1) at progress `t` (0..1, clamped) for a curve.
float EvaluateBlend(CameraBlendStyle style, float t);

struct CameraBlendDefinition {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float time = 2;  ///< seconds; 0 (or Cut) switches at once
  bool IsCut() const { return style == CameraBlendStyle::Cut || time <= 0; }
  HF_RECORD(CameraBlendDefinition, style, time)
};

struct CameraCustomBlend {
  std::string from = "*";  ///< outgoing virtual camera's node name, or "*"
  std::string to = "*";    ///< incoming one's, or "*"
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float time = 2;
  HF_RECORD(CameraCustomBlend, from, to, style, time)
};

struct CameraBlendSettings : Asset {
  CameraBlendDefinition defaultBlend;
  std::vector<CameraCustomBlend> customBlends;
  HF_RECORD(CameraBlendSettings, defaultBlend, customBlends)

  /// The blend for a change from `from` to `to` (node names), by the lookup order above.
  CameraBlendDefinition Find(std::string_view from, std::string_view to) const;
  /// The blend of a matching pair only; false when only defaultBlend would apply.
  bool FindPair(std::string_view from, std::string_view to, CameraBlendDefinition& out) const;
};

}  // namespace hf
