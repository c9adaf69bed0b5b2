#pragma once
// Base of everything the UI draws (images, raw images, text): a colour with
// alpha, and whether the pointer's UI ray cast can hit it. An element is drawn
// and hit through its node's RectTransform inside a canvas.

#include <vector>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/DrawList.h"

namespace hf {

class RectTransform;

/// What an element needs to emit its draw items.
struct UiDrawContext {
  const Canvas* canvas = nullptr;
  bool worldSpace = false;
  Matrix4 surface;  ///< element units → surface space
  UiRect rect;      ///< the element's rectangle in its own units
  Color color;      ///< final colour
};

class Graphic : public Component, public AlphaTarget {
  HF_COMPONENT(Graphic, Component)
  HF_FIELDS(Graphic, color, raycastTarget)

 public:
  Color color = Color::White();
  /// Whether the pointer's UI ray cast hits this element (its alpha does not matter).
  bool raycastTarget = true;

  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
  float GetAlpha() const override { return color.a; }
  void SetAlpha(float a) override { color.a = a; }
  bool RaycastTarget() const { return raycastTarget; }
  void SetRaycastTarget(bool r) { raycastTarget = r; }
  RectTransform* GetRectTransform() const;

  /// The colour as drawn: alpha times every canvas group above, times the tint of a
  /// button or toggle that uses this element as its look.
  Color FinalColor() const;

  /// A second alpha owned by the element's owner (a toggle's checkmark), not saved
  /// in scenes; multiplies into the drawn colour only.
  float OwnerAlpha() const { return ownerAlpha_; }
  void SetOwnerAlpha(float a) { ownerAlpha_ = a; }

  /// Checks that the element has a RectTransform and sits inside a canvas.
  void Validate(ValidationReport& report) const override;

  /// Adds this element's draw items (nothing when there is nothing to see).
  virtual void AddDrawItems(const UiDrawContext& ctx, std::vector<UiDrawItem>& out) const = 0;

 protected:
  /// An item with the common fields set from the context.
  UiDrawItem MakeItem(const UiDrawContext& ctx, UiDrawKind kind) const;

 private:
  float ownerAlpha_ = 1;
};

/// The tint a selectable on `node` gives to `graphic` (white when none applies).
Color SelectableTintFor(const Node& node, const Graphic& graphic);

}  // namespace hf
