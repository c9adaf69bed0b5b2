/*
 * Works out on request whether a control can be used and which tint its graphic gets, from its own
 * flags and the canvas group state.
 */
#include "engine/ui/Selectable.h"

#include "engine/data/Validation.h"
#include "engine/ui/CanvasGroup.h"

namespace hf {

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && GroupState::Of(GetNode()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetNode() ? GetNode()->GetComponent<Graphic>() : nullptr;
}

Color Selectable::CurrentTint() const {
  if (!tint) return Color::White();
  // Tested before the pressed state, so a control that is disabled while held shows disabledColor.
  if (!IsInteractable()) return disabledColor;
  if (IsPressed()) return pressedColor;
  return normalColor;
}

void Selectable::Validate(ValidationReport& report) const {
  const Node* n = GetNode();
  if (!n) return;
  for (Graphic* g : n->GetComponentsInChildren<Graphic>(true))
    if (g->raycastTarget) return;
  report.Fault(n, std::string(TypeName()) + ": nothing on the node or below it is a ray-cast target, so it cannot be pressed");
}

}  // namespace hf
