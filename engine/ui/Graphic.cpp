/*
 * Supplies what drawable elements share: the final colour, the common part of a draw item and a
 * check of their place in the hierarchy. FinalColor gathers the group state by walking up from the
 * node on each call. MakeItem instead takes the colour already stored in the context, so whoever
 * fills the context decides it.
 */
#include "engine/ui/Graphic.h"

#include "engine/data/Validation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace hf {

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(GetNode()); }

void Graphic::Validate(ValidationReport& report) const {
  const char* kind = TypeName();
  RectTransform* rt = GetRectTransform();
  if (!rt) report.Fault(GetNode(), std::string(kind) + ": the node has no RectTransform, so it is never drawn");
  else if (!rt->RootCanvas()) report.Fault(GetNode(), std::string(kind) + ": not inside a Canvas, so it is never drawn");
}

Color Graphic::FinalColor() const {
  const Node* n = GetNode();
  if (!n) return color;
  Color c = color;
  // Only the element's own alpha is clamped here. An alpha of 0.8 under a group at 0.5, with owner
  // alpha 1, gives 0.4 before the tint.
  c.a = Mathf::Clamp01(c.a) * GroupState::Of(n).alpha * ownerAlpha_;
  return c * SelectableTintFor(*n, *this);
}

UiDrawItem Graphic::MakeItem(const UiDrawContext& ctx, UiDrawKind kind) const {
  UiDrawItem item;
  item.kind = kind;
  item.worldSpace = ctx.worldSpace;
  item.canvas = ctx.canvas;
  item.sortingOrder = ctx.canvas ? ctx.canvas->sortingOrder : 0;
  item.node = GetNode();
  item.graphic = this;
  const UiRect& r = ctx.rect;
  item.corners = {ctx.surface.MultiplyPoint({r.x, r.y, 0}), ctx.surface.MultiplyPoint({r.x, r.y + r.height, 0}),
                  ctx.surface.MultiplyPoint({r.x + r.width, r.y + r.height, 0}),
                  ctx.surface.MultiplyPoint({r.x + r.width, r.y, 0})};
  // Screen-space items are a flat overlay, so any depth the surface matrix produced is dropped.
  if (!ctx.worldSpace)
    for (auto& p : item.corners) p.z = 0;
  item.color = ctx.color;
  return item;
}

// Searches the graphic's own node, then its direct parent and no higher. The first match wins, so
// tints from several selectables do not multiply.
Color SelectableTintFor(const Node& node, const Graphic& graphic) {
  for (Selectable* s : node.GetComponents<Selectable>())
    if (s->IsActiveAndEnabled() && s->TargetGraphic() == &graphic) return s->CurrentTint();
  // A control may name a graphic on a child as its look.
  if (const Node* p = node.Parent())
    for (Selectable* s : p->GetComponents<Selectable>())
      if (s->IsActiveAndEnabled() && s->targetGraphic.Get() == &graphic) return s->CurrentTint();
  return Color::White();
}

}  // namespace hf
