#pragma once
// Where the advertising overlay's close button is, shared by the renderer that
// draws it and the window that hit-tests it (logical screen pixels, origin bottom left).

#include <algorithm>

#include "engine/ui/UiTypes.h"

namespace hf::app {

inline UiRect AdCloseButtonRect(int screenW, int screenH) {
  float side = std::max(48.0f, static_cast<float>(std::min(screenW, screenH)) * 0.11f);
  float margin = side * 0.35f;
  return {static_cast<float>(screenW) - side - margin, static_cast<float>(screenH) - side - margin, side, side};
}

}  // namespace hf::app
