#pragma once
// The placement of a UI element inside its parent's rectangle.
//
//   anchorMin / anchorMax   corners of the anchor box, as fractions of the parent
//                           rectangle (0,0 bottom left, 1,1 top right)
//   pivot                   the point of the element that the anchored position
//                           places, as fractions of its own size
//   anchoredPosition        offset of the pivot from the anchor point (the anchor box
//                           lerped by the pivot), in canvas units
//   sizeDelta               size minus the anchor box's size, in canvas units (with
//                           equal anchors it is simply the size)
//
// The x and y of the node's local position follow this placement: they are
// rewritten whenever the element is laid out, and moving the node's position
// directly (or re-parenting with the world pose kept) is taken over as a change
// of the anchored position. Local rotation and scale of the node apply as they are.
//
// Layout is kept until something changes: the setters, a change of the hierarchy
// (parents, activity, components) or of the screen size mark it. Writing the fields
// directly is seen by the next query on the element and the next draw, but the
// frame's layout only notices it after SetLayoutDirty().
//
// Surface space is where the element ends up: screen pixels (origin bottom left)
// for a screen-space canvas, world units for a world-space one.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/UiTypes.h"

namespace hf {

class Canvas;

class RectTransform : public Component {
  HF_COMPONENT(RectTransform, Component)
  HF_FIELDS(RectTransform, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta)

 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  /// The rectangle component of a node; null when it has none.
  static RectTransform* Of(const Node* node);

  Vector2 AnchoredPosition() const { return anchoredPosition; }
  void SetAnchoredPosition(Vector2 p);
  Vector2 AnchorMin() const { return anchorMin; }
  void SetAnchorMin(Vector2 a);
  Vector2 AnchorMax() const { return anchorMax; }
  void SetAnchorMax(Vector2 a);
  Vector2 Pivot() const { return pivot; }
  void SetPivot(Vector2 p);
  Vector2 SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(Vector2 s);

  /// Size in canvas units: the anchor box in the parent plus sizeDelta (a screen-space
  /// canvas's own rectangle is the screen divided by its scale factor).
  Vector2 Size() const;
  /// The element's rectangle in its own units, relative to its pivot.
  UiRect Rect() const;
  /// The topmost canvas above (or on) this node; null outside any canvas.
  Canvas* RootCanvas() const;
  /// Maps the element's own units to surface space.
  Matrix4 LocalToSurfaceMatrix() const;
  /// Corners in surface space: bottom left, top left, top right, bottom right.
  /// Screen-space corners have z = 0.
  std::array<Vector3, 4> SurfaceCorners() const;
  /// Bounds of the corners in screen pixels (a world-space element is projected
  /// through its canvas's event camera; empty when there is none).
  UiRect ScreenRect() const;
  /// Centre of the rectangle in screen pixels.
  Vector2 ScreenCenter() const;
  /// The point of the element's plane under a screen point, in the element's own
  /// units; false when the element is edge-on, has no size, or (world space) there is
  /// no event camera or the plane is behind it.
  bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
  /// True when the screen point falls inside the rectangle (edges included).
  bool ContainsScreenPoint(Vector2 screen) const;

  /// Lays the element out now and rewrites the node's local x and y from the
  /// placement (queries do this themselves).
  void SyncNodePosition();
  /// Tells the UI that the fields were written directly: the element (and what
  /// depends on it) is laid out again at the end of the frame.
  void SetLayoutDirty();

 protected:
  void OnEnable() override;

 private:
  friend struct RectLayout;
  struct Inputs {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    bool operator==(const Inputs&) const = default;
  };
  // What a screen-space root's rectangle hangs on.
  struct RootInputs {
    int width = -1, height = -1;
    Vector2 reference;
    float match = 0;
    bool world = false;
    bool operator==(const RootInputs&) const = default;
  };
  Inputs CurrentInputs() const { return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}; }
  RootInputs CurrentRootInputs(const Canvas& c) const;
  // True when the element must be laid out again below a parent rectangle `parent`
  // (null: no parent element).
  bool NeedsLayout(const UiRect* parent) const;
  // Lays the element out below `parent`; true when its rectangle changed, so that
  // the elements below it must follow.
  bool LayOut(const UiRect* parent);
  // Brings the chain of elements from the topmost one above down to this one up to date.
  void EnsureLaidOut() const;
  UiRect CachedRect() const { return {-usedPivot_.x * size_.x, -usedPivot_.y * size_.y, size_.x, size_.y}; }
  // Flags this element and, above it, the way down to it for the frame's layout.
  void MarkLayoutDirty();
  void MarkWayDown();

  bool written_ = false;
  Vector2 writtenPosition_{};
  Vector2 writtenRef_{};     // the anchor reference writtenPosition_ was measured from
  const Node* writtenUnder_ = nullptr;  // and the parent it was measured in
  bool laidOut_ = false;     // the cache below is valid for `seen_`
  bool dirty_ = true;        // marked since the last layout
  bool childDirty_ = false;  // an element below is marked
  Inputs seen_;
  bool seenHasParent_ = false;
  UiRect seenParent_;
  RootInputs seenRoot_;  // width < 0: not a root canvas
  uint64_t seenStructure_ = 0;
  Vector2 size_;
  Vector2 usedPivot_;
};

/// Ray against an element's plane: `surface` maps the element's units to surface
/// space. Gives the local point and the ray distance; false when edge-on or degenerate.
bool IntersectElementPlane(const Matrix4& surface, const Ray& ray, Vector2& local, float& distance);

}  // namespace hf
