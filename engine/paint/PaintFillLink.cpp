/*
 * Reads the counter's ratio and hands it to the image on each run, storing nothing, so a swapped
 * counter or image takes effect on the next one.
 */
#include "engine/paint/PaintFillLink.h"

#include "engine/core/Log.h"
#include "engine/data/Validation.h"

namespace hf {

Image* PaintFillLink::Target() const {
  if (Image* i = image.Get()) return i;
  return GetComponent<Image>();
}

// With either end missing the image keeps its fill; with both missing, the error names the
// counter.
void PaintFillLink::Follow(bool complain) {
  PaintCoverage* c = counter.Get();
  Image* target = Target();
  if (!c || !target) {
    if (!complain) return;
    Log::ErrorOnce("PaintFillLink on " + GetNode()->Path() + ": " +
                   (c ? "no Image to fill (set `image` or add one to the node)" : "no coverage counter (set `counter`)"));
    return;
  }
  target->SetFillAmount(c->Ratio());
}

void PaintFillLink::Validate(ValidationReport& report) const {
  if (!counter) report.Fault(GetNode(), "PaintFillLink: no coverage counter (set `counter`)");
  if (!Target()) report.Fault(GetNode(), "PaintFillLink: no Image to fill (set `image` or add one to the node)");
}

HF_REGISTER_COMPONENT(PaintFillLink)

}  // namespace hf
