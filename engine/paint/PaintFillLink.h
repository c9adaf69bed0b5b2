#pragma once
// Keeps a UI image's fill amount equal to a coverage counter's ratio while
// enabled (set at once on enable, then every frame at execution order -29,
// right after brushes paint). Disabled, it leaves the image as it stands.

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/paint/PaintCoverage.h"
#include "engine/ui/Image.h"

namespace hf {

class PaintFillLink : public Component {
  HF_COMPONENT(PaintFillLink, Component)
  HF_FIELDS(PaintFillLink, counter, image)

 public:
  Ptr<PaintCoverage> counter;
  /// The image filled; when null, the one on this node.
  Ptr<Image> image;

  int ExecutionOrder() const override { return -29; }
  void Validate(ValidationReport& report) const override;

 protected:
  // Quiet on enable: a link made in code gets its counter just after.
  void OnEnable() override { Follow(false); }
  void Update() override { Follow(true); }

 private:
  void Follow(bool complain);
  Image* Target() const;
};

}  // namespace hf
