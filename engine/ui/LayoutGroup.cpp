#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/ui/RectTransform.h"

namespace hf {

HF_REGISTER_COMPONENT(LayoutGroup)

namespace {
// 0, 0.5 or 1 along x (left to right) and y (top to bottom) for an anchor.
float AlignX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float AlignY(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }
}  // namespace

void LayoutGroup::Arrange() {
  Node* n = GetNode();
  RectTransform* self = RectTransform::Of(n);
  if (!self) return;
  std::vector<RectTransform*> items;
  for (int i = 0; i < n->ChildCount(); ++i) {
    Node* c = n->GetChild(i);
    if (!c->ActiveSelf()) continue;
    if (RectTransform* rt = RectTransform::Of(c)) items.push_back(rt);
  }
  bool horizontal = axis == LayoutAxis::Horizontal;
  float line = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    line += horizontal ? items[i]->sizeDelta.x : items[i]->sizeDelta.y;
    if (i > 0) line += spacing;
  }
  if (fitToContent) {
    // Only the size along the line changes; the anchor box still counts.
    Vector2 size = self->Size();
    float need = line + (horizontal ? paddingLeft + paddingRight : paddingTop + paddingBottom);
    if (horizontal) self->sizeDelta.x += need - size.x;
    else self->sizeDelta.y += need - size.y;
  }
  Vector2 size = self->Size();
  float availX = size.x - paddingLeft - paddingRight;
  float availY = size.y - paddingTop - paddingBottom;
  float ax = AlignX(childAlignment), ay = AlignY(childAlignment);
  // Measured from the top-left corner: x to the right, y downwards.
  float cursor = horizontal ? paddingLeft + (availX - line) * ax : paddingTop + (availY - line) * ay;
  for (RectTransform* rt : items) {
    Vector2 s = rt->sizeDelta;
    float left, top;
    if (horizontal) {
      left = cursor;
      top = paddingTop + (availY - s.y) * ay;
      cursor += s.x + spacing;
    } else {
      left = paddingLeft + (availX - s.x) * ax;
      top = cursor;
      cursor += s.y + spacing;
    }
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->anchoredPosition = {left + s.x * rt->pivot.x, -(top + s.y * (1 - rt->pivot.y))};
  }
}

}  // namespace hf
