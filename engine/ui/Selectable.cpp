#include "engine/ui/Selectable.h"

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
  if (!IsInteractable()) return disabledColor;
  if (IsPressed()) return pressedColor;
  return normalColor;
}

}  // namespace hf
