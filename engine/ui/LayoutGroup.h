#pragma once
// Lines up the children of a UI element in a row or a column, in child order,
// with padding and spacing: what a list of items copied from a template needs.
// Each child keeps its own size (its sizeDelta) and pivot; the group sets its
// anchors to the element's top-left corner and its anchored position. Children
// on inactive nodes and children without a RectTransform take no place.
// With `fitToContent` the element grows or shrinks along the line to hold them.
// With `perLine` above 0 the children wrap: that many to a line, the lines stacked
// across the axis `lineSpacing` apart (a grid of tabs whose hidden ones take no place).

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/UiTypes.h"

namespace hf {

enum class LayoutAxis { Horizontal = 0, Vertical = 1 };
HF_ENUM(LayoutAxis, {"Horizontal", LayoutAxis::Horizontal}, {"Vertical", LayoutAxis::Vertical})

class LayoutGroup : public Component {
  HF_COMPONENT(LayoutGroup, Component)
  HF_FIELDS(LayoutGroup, axis, spacing, paddingLeft, paddingRight, paddingTop, paddingBottom, childAlignment,
            fitToContent, perLine, lineSpacing)

 public:
  LayoutAxis axis = LayoutAxis::Horizontal;
  float spacing = 0;  ///< canvas units between neighbours
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  /// Where the line sits inside the padded rectangle (and where each child sits across it).
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool fitToContent = false;
  /// Children per line; 0 puts them all on one line.
  int perLine = 0;
  float lineSpacing = 0;  ///< canvas units between lines

  /// Places the children now (the UI does it before every layout of this element).
  void Arrange();
};

}  // namespace hf
