/*
 * Turns an image into at most one draw item whose triangles are already cut to the fill. A sprite
 * with a border goes through the sliced builder when the image is sliced or filled along a line;
 * everything else, radial fills included, goes through the plain one. Validate reports settings
 * that drawing lets pass, such as a fill amount outside 0..1, which is clamped here.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <string>

#include "engine/data/Validation.h"

namespace hf {

HF_REGISTER_COMPONENT(Image)

void Image::AddDrawItems(const UiDrawContext& ctx, std::vector<UiDrawItem>& out) const {
  UiDrawItem item = MakeItem(ctx, UiDrawKind::Image);
  if (sprite) {
    item.texture = sprite->texture;
    item.uvRect = sprite->UvRect();
  }
  item.filled = imageType == ImageType::Filled;
  item.fillMethod = fillMethod;
  item.fillOrigin = fillOrigin;
  item.fillAmount = Mathf::Clamp01(fillAmount);
  item.fillClockwise = fillClockwise;
  // A bar filled along a line keeps its rounded ends when its sprite has a border: the sliced
  // shape is cut at the fill.
  const bool lineFill = imageType == ImageType::Filled &&
                        (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical);
  if ((imageType == ImageType::Sliced || lineFill) && sprite && sprite->HasBorder()) {
    const Vector4& px = sprite->border;
    float k = std::max(sliceScale, 0.0f);
    // A sprite rectangle without a size counts as 1 pixel, so the divisions below are never by
    // zero.
    float w = sprite->rect.width > 0 ? sprite->rect.width : 1, h = sprite->rect.height > 0 ? sprite->rect.height : 1;
    // Border pixels become texture shares: 16 pixels of a 64 pixel wide sprite whose uvRect is 0.5
    // wide give 16 / 64 * 0.5 = 0.125. sliceScale stays out of this, as it changes only the drawn
    // size of the border.
    Vector4 share{px.x / w * item.uvRect.width, px.y / h * item.uvRect.height, px.z / w * item.uvRect.width,
                  px.w / h * item.uvRect.height};
    UiRect clip = ctx.rect;
    if (lineFill) {
      float a = item.fillAmount;
      if (fillMethod == FillMethod::Horizontal) {
        clip.width *= a;
        // Origin 1 fills from the right: a rectangle 200 wide at x 0 with amount 0.25 gets a clip
        // 50 wide at x 150.
        if (fillOrigin == 1) clip.x += ctx.rect.width - clip.width;
      } else {
        clip.height *= a;
        if (fillOrigin == 1) clip.y += ctx.rect.height - clip.height;
      }
    }
    BuildSlicedTriangles(ctx.rect, item.uvRect, {px.x * k, px.y * k, px.z * k, px.w * k}, share, ctx.surface,
                         !ctx.worldSpace, item.vertices, lineFill ? &clip : nullptr);
  } else {
    BuildImageTriangles(ctx.rect, item.uvRect, item.filled, fillMethod, fillOrigin, item.fillAmount, fillClockwise,
                        ctx.surface, !ctx.worldSpace, item.vertices);
  }
  if (item.vertices.empty()) return;
  out.push_back(std::move(item));
}

void Image::Validate(ValidationReport& report) const {
  Graphic::Validate(report);
  if (imageType == ImageType::Sliced && sprite && !sprite->HasBorder())
    report.Fault(GetNode(), "Image: sliced, but sprite \"" + sprite->Name() + "\" has no slice border");
  if (sliceScale <= 0) report.Fault(GetNode(), "Image: sliceScale " + std::to_string(sliceScale) + " is not above 0");
  // The fill settings have no effect on the other types, so they are checked for filled images
  // only.
  if (imageType != ImageType::Filled) return;
  int origins = (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) ? 2 : 4;
  if (fillOrigin < 0 || fillOrigin >= origins)
    report.Fault(GetNode(), "Image: fillOrigin " + std::to_string(fillOrigin) + " is outside 0.." +
                                std::to_string(origins - 1) + " for this fill method");
  if (fillAmount < 0 || fillAmount > 1)
    report.Fault(GetNode(), "Image: fillAmount " + std::to_string(fillAmount) + " is outside 0..1");
}

}  // namespace hf
