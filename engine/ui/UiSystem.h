#pragma once
// The UI service: the canvases of the running engine, the pointer's UI ray cast,
// clicks on controls, and the draw list.
//
// Ray cast: every element under a screen point, front to back. Screen-space
// canvases come first (higher sort order first; within a canvas later siblings
// and children are in front of earlier ones), then world-space canvases (hit by
// their event camera's ray; nearest first). An element counts when it is a ray-cast
// target, enabled, on an active node, inside an enabled ray-castable canvas, and
// no canvas group above it stops blocking ray casts; its alpha and interactable state do
// not matter, so a transparent image still catches the pointer.
//
// Pointer: at the start of every frame (after input is sampled) a press goes to
// the control above the topmost hit element (see Selectable.h); drags follow it
// every frame while held; a release over the same control clicks it.
//
// The service installs itself as the engine's UI hit tester, so
// Engine::IsPointerOverUi asks it.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/DrawList.h"

namespace hf {

class Canvas;
class Graphic;
class Selectable;

struct UiHit {
  Node* node = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  /// The point in the element's own units.
  Vector2 localPoint;
  /// World-space hits: distance along the event camera's ray; 0 for screen space.
  float distance = 0;
};

class UiSystem : public EngineService, public UiHitTester {
 public:
  /// The current engine's UI (added on first use).
  static UiSystem& Get();
  /// Null when the current engine has no UI yet.
  static UiSystem* TryGet();

  // --- canvases (canvases add themselves when enabled)
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  /// Enabled root canvases back to front: world space, then screen space, each by sort order.
  std::vector<Canvas*> CanvasesInDrawOrder() const;

  // --- ray cast
  /// Every element under the screen point, front to back.
  std::vector<UiHit> RaycastAll(Vector2 screen) const;
  bool IsPointerOverUi(Vector2 screen) override;
  /// The control a press at this point would go to (null: none, or it is not interactable).
  Selectable* ControlAt(Vector2 screen) const;
  /// The control pressed and not yet released.
  Selectable* PressedControl() const { return pressed_.Get(); }

  // --- drawing
  /// Lays out every canvas and lists what to draw, back to front.
  UiDrawList BuildDrawList() const;
  /// Brings every element's node position in line with the layout; elements whose
  /// layout has not changed are left alone.
  void Layout() const;

  // --- frame hooks
  void BeginFrame() override;
  void LateStep(float dt, float unscaledDt) override;
  int ServiceOrder() const override { return -50; }

 private:
  std::vector<Ptr<Canvas>> canvases_;
  mutable uint64_t layoutStructure_ = 0;  // Node::StructureVersion() at the last layout
  Ptr<Selectable> pressed_;
};

}  // namespace hf
