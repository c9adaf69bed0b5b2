#pragma once
// A sprite: a texture, or a rectangle of one (an icon in an atlas).
//
// Sprite assets by name:
//   "icons/bed_1.png"               the whole texture (any texture asset name works,
//                                   "gen:solid:#ff8800" included)
//   "icons/atlas.png#0,64,64,64"    the rectangle x, y, width, height in pixels,
//                                   x from the left, y from the bottom of the texture
// A sprite of a whole texture takes the texture's slice border ("gen:round:..."), which
// a sliced image keeps unstretched.

#include <memory>
#include <string>

#include "engine/data/Asset.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiTypes.h"

namespace hf {

class Sprite : public Asset {
 public:
  std::shared_ptr<Texture> texture;
  /// Pixels of `texture` the sprite shows (x, y from the bottom left).
  UiRect rect;
  /// Pixels at the left, bottom, right and top edges (x, y, z, w) that a sliced image keeps
  /// unstretched; all 0 when the sprite has no border.
  Vector4 border;

  bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

  /// A sprite of the whole texture, or of `rect` (pixels) when given.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, UiRect rect);
  /// The rectangle as texture coordinates (0..1); the unit square without a texture.
  UiRect UvRect() const;
};

/// Builds the sprite `name` (syntax above); null with a short phrase in `error`.
std::shared_ptr<Sprite> LoadSprite(const std::string& name, std::string& error);

}  // namespace hf
