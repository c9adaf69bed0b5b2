#pragma once
// Textures: RGBA8 pixels in memory (rows bottom to top, as texture coordinates
// run). Loaded from PNG under content/, or generated; a render texture is a
// texture that a camera draws into.
//
// Texture assets by name:
//   "textures/wall.png"                    a PNG (or JPEG) file under content/
//   "gen:solid:#RRGGBB"                    one colour
//   "gen:checker:#aaaaaa:#555555:8"        8 x 8 squares, the first colour at the bottom left
//   "gen:stripes:#A:#B:6[:v|h]"            6 stripes alternating from the first colour;
//                                          v (default) stripes run up, across u; h across v
//   "gen:noise:#A:#B:8:42"                 smooth value noise over an 8 x 8 lattice that
//                                          tiles, seed 42, blending the two colours
//   "gen:round:24[:8]"                     a white square with corners of radius 24 for
//                                          sliced images (its slice border is set), its
//                                          edge faded over 2 x 8 pixels when a softness is
//                                          given (a shadow); at least 2 x border + 2 wide
//   "gen:ring:24:6"                        the same square's outline, 6 pixels wide
// Colours are "#RRGGBB" or "#RRGGBBAA". Any generated name may end in "@N" or
// "@WxH" for its size in pixels (default 4 x 4 for solid, 256 x 256 otherwise):
// "gen:checker:#ffffff:#000000:4@64".

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"

namespace hf {

enum class TextureWrap { Repeat = 0, Clamp = 1 };
enum class TextureFilter { Bilinear = 0, Point = 1 };

class Texture : public Asset {
 public:
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  ///< width * height * 4, row 0 at the bottom
  /// Bumped whenever the pixels change, so uploaded copies know to refresh.
  uint64_t version = 0;
  /// How the renderer samples it outside 0..1 and between texels.
  TextureWrap wrap = TextureWrap::Repeat;
  TextureFilter filter = TextureFilter::Bilinear;
  /// Pixels along each edge that keep their size when the texture is drawn sliced
  /// (corners stay, edges stretch one way, the middle both); 0 when it has none.
  int sliceBorder = 0;

  /// Pixel (x, y), x from the left, y from the bottom; clear black outside the texture.
  Color GetPixel(int x, int y) const;
  /// Writes one pixel (ignored outside). Call MarkChanged() once done editing.
  void SetPixel(int x, int y, Color c);
  /// Bilinear sample at texture coordinate (u, v) in 0..1, clamped.
  Color Sample(Vector2 uv) const;
  /// Sets the size and fills every pixel with `c`.
  void Resize(int w, int h, Color c = Color::Clear());
  void MarkChanged() { ++version; }
  /// True when `pixels` holds width x height pixels.
  bool HasPixels() const { return pixels.size() == static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4; }
  /// Allocates cleared pixels when there are none of the right size yet.
  void EnsurePixels() {
    if (!HasPixels()) pixels.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4, 0);
  }
};

/// A texture a camera renders into (width x height, with a depth buffer).
/// The window's renderer fills its pixels. Headless nobody draws into it, so
/// `pixels` stays empty until something asks for them: Pixels(), GetPixel,
/// Sample, SetPixel and WritePng see a cleared (transparent black) texture.
class RenderTexture : public Texture {
 public:
  RenderTexture(int w, int h) {
    width = w;
    height = h;
    wrap = TextureWrap::Clamp;
  }
  bool hasDepth = true;
  /// The pixels, allocated and cleared on first use.
  std::vector<uint8_t>& Pixels() {
    EnsurePixels();
    return pixels;
  }
};

/// Decodes a PNG (or JPEG, BMP, TGA) file; null with a short phrase in `error`
/// when it cannot. Rows are flipped so that row 0 is the bottom.
std::shared_ptr<Texture> LoadImageFile(const std::string& path, std::string& error);
/// The same, from bytes in memory.
std::shared_ptr<Texture> DecodeImage(const uint8_t* data, size_t size, std::string& error);

/// Writes width x height RGBA8 pixels as a PNG. `flipRows` says that row 0 of
/// `rgba` is the bottom row (as our textures and OpenGL read-backs are); PNG rows
/// run top down. Logs one error line and returns false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, bool flipRows);
/// Writes a texture as a PNG, top row first.
bool WritePng(const std::string& path, const Texture& texture);

/// Builds a texture from a "gen:..." name (syntax above); null with a short phrase in `error`.
std::shared_ptr<Texture> GenerateTexture(std::string_view name, std::string& error);

/// Colour from "#RRGGBB" or "#RRGGBBAA"; false when it is neither.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace hf
