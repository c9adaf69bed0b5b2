#pragma once
// The painting tool: while the pointer is held and the brush's node is active,
// it paints where the main camera's ray through the pointer hits an enabled
// PaintSurface (on the hit collider's node or an ancestor of it). Successive
// frames of one stroke are joined by a line, so fast strokes leave no gaps.
//
// It runs early in the frame (execution order -30), so components that read
// coverage in their per-frame step see this frame's paint.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/paint/PaintSurface.h"

namespace hf {

class PaintBrush : public Component {
  HF_COMPONENT(PaintBrush, Component)
  HF_FIELDS(PaintBrush, radius, color, layerMask)

 public:
  /// Brush radius in texture coordinates of the surface (1 = the texture's width).
  float radius = 0.05f;
  Color color = Color::White();
  /// Layers the brush's ray sees (bit per layer); colliders in front on other layers don't block it.
  uint32_t layerMask = 0xFFFFFFFFu;

  int ExecutionOrder() const override { return -30; }
  /// The surface painted this frame, or null.
  PaintSurface* CurrentSurface() const { return last_.Get(); }

  void Validate(ValidationReport& report) const override;

 protected:
  void Update() override;
  void OnDisable() override { last_.Reset(); }

 private:
  Ptr<PaintSurface> last_;  // the surface of the stroke going on, with its last point
  Vector2 lastUv_;
};

}  // namespace hf
