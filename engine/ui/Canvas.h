#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: its layout is
// done at a reference resolution (1080 x 1920) and scaled to the real screen,
// matching its width, its height or a blend of the two. A world-space canvas is
// a rectangle placed in the room by its node's transform (its size is its
// RectTransform's sizeDelta); pointer rays come from its event camera.
//
// Canvases are drawn and hit in sort order (higher on top); world-space ones
// belong to the 3D view and every screen-space one is above them. A world-space
// canvas may be placed on the screen by code: it keeps its own size, is drawn and
// hit as part of the interface, below every screen-space canvas. A canvas
// inside another canvas is only a grouping: its elements belong to the outer one.

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/ComponentRegistry.h"

namespace hf {

enum class CanvasRenderMode { ScreenSpace = 0, WorldSpace = 1 };
HF_ENUM(CanvasRenderMode, {"ScreenSpace", CanvasRenderMode::ScreenSpace},
        {"WorldSpace", CanvasRenderMode::WorldSpace})

class Canvas : public Component {
  HF_COMPONENT(Canvas, Component)
  HF_FIELDS(Canvas, renderMode, sortingOrder, referenceResolution, matchWidthOrHeight, worldCamera, raycastable)

 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  /// Higher draws later (on top) and is hit first.
  int sortingOrder = 0;
  /// Layout size of a screen-space canvas, in canvas units.
  Vector2 referenceResolution{1080, 1920};
  /// 0 scales by the width ratio, 1 by the height ratio, between blends them
  /// geometrically (so a screen twice as wide and half as high keeps 1 at 0.5).
  float matchWidthOrHeight = 0;
  /// Event camera of a world-space canvas; null means the main camera.
  Ptr<Camera> worldCamera;
  /// Whether the pointer's UI ray cast looks at this canvas at all (a label floating
  /// over a task in the room should not count as UI under the finger).
  bool raycastable = true;

  /// Drawn and hit with the 3D view (a world-space canvas not placed on the screen).
  bool IsWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace && !placed_; }
  /// A world-space root canvas drawn as a rectangle of the interface instead, so that a
  /// label standing for something in the room stays sharp and in front whatever the room
  /// is drawn at: its pivot at `pivot` (screen pixels), `scale` pixels per canvas unit.
  void PlaceOnScreen(Vector2 pivot, float scale);
  /// Back into the room at its node's transform.
  void ReturnToRoom() { placed_ = false; }
  bool IsPlacedOnScreen() const { return placed_; }
  void SetWorldCamera(Camera* c) { worldCamera = c; }
  /// The camera whose rays hit a world-space canvas (null for screen space, or when
  /// there is no main camera).
  Camera* EventCamera() const;
  /// Screen pixels per canvas unit for screen space (and placed on the screen); 1 for world space.
  float ScaleFactor() const;
  /// True when no canvas is above this one.
  bool IsRootCanvas() const;
  /// The topmost canvas above or on this node (itself when root).
  Canvas* RootCanvas() const;
  /// Maps the canvas's own units (origin at its pivot) to surface space: screen
  /// pixels, or world units through the node's transform.
  Matrix4 RootMatrix() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool placed_ = false;
  Vector2 placedPivot_;
  float placedScale_ = 1;
};

}  // namespace hf
