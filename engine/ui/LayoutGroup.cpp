#include "engine/ui/LayoutGroup.h"

#include <algorithm>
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
  auto along = [&](const RectTransform* rt) { return horizontal ? rt->sizeDelta.x : rt->sizeDelta.y; };
  auto across = [&](const RectTransform* rt) { return horizontal ? rt->sizeDelta.y : rt->sizeDelta.x; };
  // Lines of children: their length along the axis and their thickness across it.
  struct Line {
    size_t first = 0, count = 0;
    float length = 0, thickness = 0;
  };
  std::vector<Line> lines;
  size_t per = perLine > 0 ? static_cast<size_t>(perLine) : items.size();
  for (size_t i = 0; i < items.size(); ++i) {
    if (lines.empty() || lines.back().count == per) lines.push_back({i, 0, 0, 0});
    Line& l = lines.back();
    l.length += along(items[i]) + (l.count > 0 ? spacing : 0);
    l.thickness = std::max(l.thickness, across(items[i]));
    ++l.count;
  }
  float longest = 0, block = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    longest = std::max(longest, lines[k].length);
    block += lines[k].thickness + (k > 0 ? lineSpacing : 0);
  }
  if (fitToContent) {
    // Only the size along the line changes; the anchor box still counts.
    Vector2 size = self->Size();
    float need = longest + (horizontal ? paddingLeft + paddingRight : paddingTop + paddingBottom);
    if (horizontal) self->sizeDelta.x += need - size.x;
    else self->sizeDelta.y += need - size.y;
  }
  Vector2 size = self->Size();
  float availX = size.x - paddingLeft - paddingRight;
  float availY = size.y - paddingTop - paddingBottom;
  float ax = AlignX(childAlignment), ay = AlignY(childAlignment);
  // Measured from the top-left corner: x to the right, y downwards.
  float lineStart = horizontal ? paddingTop + (availY - block) * ay : paddingLeft + (availX - block) * ax;
  for (const Line& l : lines) {
    float cursor = horizontal ? paddingLeft + (availX - l.length) * ax : paddingTop + (availY - l.length) * ay;
    // One line alone spans the whole padded rectangle across, as before lines existed.
    float room = lines.size() == 1 ? (horizontal ? availY : availX) : l.thickness;
    float offset = lines.size() == 1 ? (horizontal ? paddingTop : paddingLeft) : lineStart;
    for (size_t i = l.first; i < l.first + l.count; ++i) {
      RectTransform* rt = items[i];
      Vector2 s = rt->sizeDelta;
      float left, top;
      if (horizontal) {
        left = cursor;
        top = offset + (room - s.y) * ay;
        cursor += s.x + spacing;
      } else {
        left = offset + (room - s.x) * ax;
        top = cursor;
        cursor += s.y + spacing;
      }
      rt->anchorMin = rt->anchorMax = {0, 1};
      rt->anchoredPosition = {left + s.x * rt->pivot.x, -(top + s.y * (1 - rt->pivot.y))};
    }
    lineStart += l.thickness + lineSpacing;
  }
}

}  // namespace hf
