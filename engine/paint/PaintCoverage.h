#pragma once
// Counts how much of a PaintSurface is painted. While enabled it follows the
// surface; disabled, it keeps the ratio it had when it was switched off (0
// before it was ever enabled).

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/paint/PaintSurface.h"

namespace hf {

class PaintCoverage : public Component {
  HF_COMPONENT(PaintCoverage, Component)
  HF_FIELDS(PaintCoverage, surface)

 public:
  /// The surface counted; when null, the one on this node.
  Ptr<PaintSurface> surface;

  /// Painted share of the surface's marked area, 0..1.
  float Ratio() const;

  void Validate(ValidationReport& report) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  PaintSurface* Surface() const;
  mutable float ratio_ = 0;
};

}  // namespace hf
