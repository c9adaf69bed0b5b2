/*
 * Draws a texture, cropped by its uv rectangle, as one image item, or adds nothing when the
 * rectangle yields no triangles.
 */
#include "engine/ui/RawImage.h"

namespace hf {

HF_REGISTER_COMPONENT(RawImage)

void RawImage::AddDrawItems(const UiDrawContext& ctx, std::vector<UiDrawItem>& out) const {
  UiDrawItem item = MakeItem(ctx, UiDrawKind::Image);
  item.texture = texture;
  item.uvRect = uvRect;
  BuildImageTriangles(ctx.rect, uvRect, false, FillMethod::Horizontal, 0, 1, true, ctx.surface, !ctx.worldSpace,
                      item.vertices);
  if (item.vertices.empty()) return;
  out.push_back(std::move(item));
}

}  // namespace hf
