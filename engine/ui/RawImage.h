#pragma once
// A raw image: any texture, render textures included (the photograph of the
// finished room), showing the part given by its uv rectangle.

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace hf {

class RawImage : public Graphic {
  HF_COMPONENT(RawImage, Graphic)
  HF_FIELDS(RawImage, texture, uvRect)

 public:
  std::shared_ptr<Texture> texture;
  /// Texture coordinates shown across the rectangle: x, y, width, height in 0..1.
  UiRect uvRect{0, 0, 1, 1};

  const std::shared_ptr<Texture>& GetTexture() const { return texture; }
  void SetTexture(std::shared_ptr<Texture> t) { texture = std::move(t); }
  UiRect UvRect() const { return uvRect; }
  void SetUvRect(UiRect r) { uvRect = r; }

  void AddDrawItems(const UiDrawContext& ctx, std::vector<UiDrawItem>& out) const override;
};

}  // namespace hf
