/*
 * Ratio() reads the surface live while the component is active and stores each reading in ratio_,
 * which answers once it is inactive.
 */
#include "engine/paint/PaintCoverage.h"

#include "engine/core/Log.h"
#include "engine/data/Validation.h"

namespace hf {

PaintSurface* PaintCoverage::Surface() const {
  if (PaintSurface* s = surface.Get()) return s;
  return GetComponent<PaintSurface>();
}

float PaintCoverage::Ratio() const {
  if (!IsActiveAndEnabled()) return ratio_;
  // Without a surface the stored ratio is left alone, so callers keep the last good reading.
  if (PaintSurface* s = Surface()) ratio_ = s->Coverage();
  else Log::ErrorOnce("PaintCoverage on " + GetNode()->Path() + ": no PaintSurface to count (set `surface`)");
  return ratio_;
}

void PaintCoverage::OnEnable() { Ratio(); }

// Asks the surface directly, since Ratio() returns the stored value once the component is
// inactive.
void PaintCoverage::OnDisable() {
  // Take the last reading while still counting.
  if (PaintSurface* s = Surface()) ratio_ = s->Coverage();
}

void PaintCoverage::Validate(ValidationReport& report) const {
  if (!Surface()) report.Fault(GetNode(), "PaintCoverage: no PaintSurface to count (set `surface` or add one to the node)");
}

HF_REGISTER_COMPONENT(PaintCoverage)

}  // namespace hf
