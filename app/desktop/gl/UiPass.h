#pragma once
// The UI draw list, built once a frame: its world-space items inside each camera that shows
// their layer, its screen items back to front over the finished 3D view (in sRGB exactly as
// authored); and the advertising overlay over everything while an advertisement shows.

#include "engine/core/Math.h"
#include "engine/ui/DrawList.h"

namespace hf {
class Camera;
}

namespace hf::app {

class Canvas2D;
class GpuCache;

class UiPass {
 public:
  /// Both outlive the pass.
  UiPass(Canvas2D& canvas, GpuCache& cache) : canvas_(canvas), cache_(cache) {}

  /// Takes this frame's draw list from the UI system (empty without one).
  void Build();
  /// The world-space items `camera` shows, depth tested against its view.
  void DrawWorld(Camera& camera);
  /// The screen items, into the canvas's current target.
  void DrawScreen();
  /// This frame's draw list.
  const UiDrawList& List() const { return list_; }
  /// True when a visible item of this frame's list shows `texture`.
  bool Shows(const Texture* texture) const;

 private:
  /// An item into the 2D target, or with `viewProj` into the 3D view.
  void DrawItem(const UiDrawItem& item, const Matrix4* viewProj);

  Canvas2D& canvas_;
  GpuCache& cache_;
  UiDrawList list_;
};

/// The advertisement showing, if any, over a screen of `width` x `height` pixels.
void DrawAdOverlay(Canvas2D& canvas, GpuCache& cache, int width, int height);

}  // namespace hf::app
