#pragma once
// Base of the UI controls the pointer works (buttons, toggles, sliders).
//
// A press lands on the control nearest above the topmost element under the
// pointer (the element itself or an ancestor). It is taken only when the control
// is interactable: its own flag, and no non-interactable canvas group above it.
// A release over the same control is a click. Controls tint their look (the
// target graphic: by default the first graphic on their node) while pressed and
// while not interactable.

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace hf {

class UiSystem;

class Selectable : public Component {
  HF_COMPONENT(Selectable, Component)
  HF_FIELDS(Selectable, interactable, targetGraphic, tint, normalColor, pressedColor, disabledColor)

 public:
  bool interactable = true;
  /// The look the tint applies to; null means the first graphic on this node.
  Ptr<Graphic> targetGraphic;
  /// Whether the colours below tint the target graphic.
  bool tint = true;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool Interactable() const { return interactable; }
  void SetInteractable(bool i) { interactable = i; }
  /// The own flag, every canvas group above, and the component being active.
  bool IsInteractable() const;
  /// True between a press on this control and the release.
  bool IsPressed() const { return pressed_ && IsActiveAndEnabled(); }
  Graphic* TargetGraphic() const;
  /// The multiplier for the target graphic's colour in the current state.
  Color CurrentTint() const;

  /// Checks that something on the node or below it can catch the pointer.
  void Validate(ValidationReport& report) const override;

 protected:
  friend class UiSystem;
  // Called by the UI for the pointer; positions in screen pixels.
  virtual void OnUiPointerDown(Vector2 screen) {}
  virtual void OnUiDrag(Vector2 screen) {}
  virtual void OnUiPointerUp(Vector2 screen) {}
  virtual void OnUiClick() {}

 private:
  bool pressed_ = false;
};

}  // namespace hf
