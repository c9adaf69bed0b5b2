#include "game/minigames/painting/PaintingProgress.h"

#include <cmath>
#include <string>

#include "engine/core/Math.h"

void PaintingProgress::Begin(float raw) {
  defaultProgressNum = std::isfinite(raw) ? hf::Mathf::Clamp01(raw) : 0;
  float left = 1 - defaultProgressNum;
  nothingToPaint = !(left >= kNothingLeft);
  progressProportion = nothingToPaint ? 0 : 1 / left;
}

float PaintingProgress::Bar(float raw) const {
  if (nothingToPaint || !std::isfinite(raw)) return 0;
  return hf::Mathf::Clamp01(progressProportion * (raw - defaultProgressNum));
}

void PaintingProgress::ExpectSomethingToPaint(hf::ValidationReport& report, const hf::PaintSurface* surface,
                                              const char* owner) {
  if (!surface) return;
  if (!(surface->Coverage() <= 1 - kNothingLeft))
    report.Fault(surface->GetNode(), std::string(owner) +
                                         ": the surface has nothing to paint (its mask marks no texel, or all of it "
                                         "is painted already), so rubbing could never fill the bar");
}
