#pragma once
// Where the advertising overlay's close button is, shared by the renderer that
// draws it and the window that hit-tests it (logical screen pixels, origin bottom left),
// and the rounded shapes the overlay is drawn with.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiTypes.h"

namespace hf::app {

/// The rounded shape the overlay's card, bar and button are drawn with, as the interface's panels are.
inline const std::shared_ptr<Texture>& AdRoundTexture() {
  static const std::shared_ptr<Texture> round = [] {
    std::string error;
    return GenerateTexture("gen:round:24", error);
  }();
  return round;
}

/// Triangles (x, y, z, u, v a vertex) of rectangle `r` with corners of `radius` pixels, in `AdRoundTexture()`.
inline std::vector<float> AdRoundedRect(UiRect r, float radius) {
  std::vector<float> out;
  const std::shared_ptr<Texture>& t = AdRoundTexture();
  if (!t || t->width <= 0) return out;
  float px = static_cast<float>(t->sliceBorder), share = px / static_cast<float>(t->width);
  float k = radius / std::max(1.0f, px - 1);
  std::vector<UiVertex> v;
  BuildSlicedTriangles(r, {0, 0, 1, 1}, {px * k, px * k, px * k, px * k}, {share, share, share, share},
                       Matrix4::Identity(), true, v);
  for (const UiVertex& u : v) out.insert(out.end(), {u.position.x, u.position.y, 0.0f, u.uv.x, u.uv.y});
  return out;
}

inline UiRect AdCloseButtonRect(int screenW, int screenH) {
  float side = std::max(48.0f, static_cast<float>(std::min(screenW, screenH)) * 0.11f);
  float margin = side * 0.35f;
  return {static_cast<float>(screenW) - side - margin, static_cast<float>(screenH) - side - margin, side, side};
}

}  // namespace hf::app
