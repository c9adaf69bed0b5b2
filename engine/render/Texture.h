#pragma once
// Textures: RGBA8 pixels in memory (rows bottom to top, as texture coordinates
// run). Loaded from PNG under content/, or generated; a render texture is a
// texture that a camera draws into.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"

namespace hf {

class Texture : public Asset {
 public:
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  ///< width * height * 4, row 0 at the bottom
  /// Bumped whenever the pixels change, so uploaded copies know to refresh.
  uint64_t version = 0;

  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  /// Bilinear sample at texture coordinate (u, v) in 0..1, clamped.
  Color Sample(Vector2 uv) const;
};

/// A texture a camera renders into (width x height, with a depth buffer).
/// Headless, its pixels stay as cleared; the window's renderer fills them.
class RenderTexture : public Texture {
 public:
  RenderTexture(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * h * 4, 0);
  }
  bool hasDepth = true;
};

}  // namespace hf
