/*
 * Turns the raw painted share into a bar that starts at 0 when play begins, and checks at load
 * that a surface can be rubbed at all. Begin fixes the starting share and the scale, and Bar only
 * reads them, so Begin has to run first; until then Bar returns the raw share, clamped. The two
 * static checks use no instance state and only add faults to the report.
 */
#include "game/minigames/painting/PaintingProgress.h"

#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/data/Validation.h"
#include "engine/paint/PaintCoverage.h"
#include "engine/physics/Collider.h"

// With raw at 0.2, left is 0.8 and the scale 1.25, so a later raw of 0.84 gives a bar of 1.25 *
// 0.64 = 0.8. A raw value that is not finite counts as a start of 0.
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
  // The negated comparison also reports a coverage that is NaN.
  if (!(surface->Coverage() <= 1 - kNothingLeft))
    report.Fault(surface->GetNode(), std::string(owner) +
                                         ": the surface has nothing to paint (its mask marks no texel, or all of it "
                                         "is painted already), so rubbing could never fill the bar");
}

void PaintingProgress::ExpectRubbedSurface(hf::ValidationReport& report, const char* type,
                                           const hf::PaintSurface* stainsPaintable, const hf::Node* model,
                                           const char* modelWhy) {
  const std::string name = type;
  const hf::Node* surface = stainsPaintable->GetNode();
  bool underModel = false;
  // The walk starts at the surface itself, so a surface that is the model passes. With no model
  // the test is skipped; Stains::Validate reports the unset field.
  for (const hf::Node* n = surface; n && model; n = n->Parent()) underModel = underModel || n == model;
  if (model && !underModel) report.Fault(surface, name + ".stainsPaintable must lie under " + modelWhy);
  if (!surface->CompareTag("Broken")) report.Fault(surface, name + ".stainsPaintable: its node must be tagged \"Broken\"");
  if (stainsPaintable->Enabled()) report.Fault(surface, name + ".stainsPaintable must start disabled");
  if (auto* c = surface->GetComponent<hf::Collider>(); !c)
    report.Fault(surface, name + ".stainsPaintable needs a collider on its node");
  else if (c->Enabled())
    report.Fault(surface, name + ".stainsPaintable: its collider must start off (it would take the room tap)");
  auto* counter = surface->GetComponent<hf::PaintCoverage>();
  if (!counter) report.Fault(surface, name + ".stainsPaintable needs a PaintCoverage on its node");
  else if (counter->Enabled()) report.Fault(surface, name + ": the surface's PaintCoverage must start disabled");
  ExpectSomethingToPaint(report, stainsPaintable, (name + ".stainsPaintable").c_str());
}
