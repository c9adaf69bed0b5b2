/*
 * Fills the node's rectangle with one plain triangle, its corners picked by `side` and carried
 * through the canvas surface transform into a single draw item.
 */
#include "game/foundation/PromptArrow.h"

HF_REGISTER_COMPONENT(PromptArrow)

void PromptArrow::AddDrawItems(const hf::UiDrawContext& ctx, std::vector<hf::UiDrawItem>& out) const {
  if (side == prompts::ArrowSide::None) return;
  const hf::UiRect& r = ctx.rect;
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height, mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  // Base, base, tip.
  hf::Vector2 p[3];
  // y grows upward, so y0 is the low edge: a 20 by 10 rectangle at the origin with Bottom gives
  // base (0,10), (20,10) and tip (10,0).
  switch (side) {
    case prompts::ArrowSide::Bottom: p[0] = {x0, y1}, p[1] = {x1, y1}, p[2] = {mx, y0}; break;
    case prompts::ArrowSide::Top: p[0] = {x1, y0}, p[1] = {x0, y0}, p[2] = {mx, y1}; break;
    case prompts::ArrowSide::Left: p[0] = {x1, y0}, p[1] = {x1, y1}, p[2] = {x0, my}; break;
    default: p[0] = {x0, y1}, p[1] = {x0, y0}, p[2] = {x1, my}; break;
  }
  hf::UiDrawItem item = MakeItem(ctx, hf::UiDrawKind::Image);
  for (hf::Vector2 q : p) {
    hf::Vector3 s = ctx.surface.MultiplyPoint({q.x, q.y, 0});
    // Only a canvas standing in the world keeps its depth; otherwise the corners are flattened to
    // z 0.
    if (!ctx.worldSpace) s.z = 0;
    // The middle of a white texture: a plain colour with or without a texture bound.
    item.vertices.push_back({s, {0.5f, 0.5f}});
  }
  out.push_back(std::move(item));
}
