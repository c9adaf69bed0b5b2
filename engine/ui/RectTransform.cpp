/*
 * Turns anchors, pivot and offsets into a cached size and pivot per element, and writes the
 * matching x and y into the node. The field setters mark the element and lay it out at once.
 * Queries go through EnsureLaidOut, which brings the parent elements up to date first and redoes
 * an element only when NeedsLayout finds a difference from what the last LayOut recorded. Surface
 * and screen queries combine that rectangle with the matrices up to the topmost canvas; hit tests
 * run the mapping backwards.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace hf {

HF_REGISTER_COMPONENT(RectTransform)

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// The topmost canvas on `n` or above it, and the node it sits on.
Canvas* TopCanvas(const Node* n, const Node** at) {
  Canvas* found = nullptr;
  for (const Node* p = n; p; p = p->Parent())
    if (Canvas* c = p->GetComponent<Canvas>()) {
      found = c;
      if (at) *at = p;
    }
  return found;
}
}  // namespace

RectTransform* RectTransform::Of(const Node* node) { return node ? node->GetComponent<RectTransform>() : nullptr; }

void RectTransform::OnEnable() { SyncNodePosition(); }

void RectTransform::SetAnchoredPosition(Vector2 p) {
  anchoredPosition = p;
  SyncNodePosition();
}
void RectTransform::SetAnchorMin(Vector2 a) {
  anchorMin = a;
  SyncNodePosition();
}
void RectTransform::SetAnchorMax(Vector2 a) {
  anchorMax = a;
  SyncNodePosition();
}
void RectTransform::SetPivot(Vector2 p) {
  pivot = p;
  SyncNodePosition();
}
void RectTransform::SetSizeDelta(Vector2 s) {
  sizeDelta = s;
  SyncNodePosition();
}

void RectTransform::SetLayoutDirty() { MarkLayoutDirty(); }

void RectTransform::MarkLayoutDirty() {
  dirty_ = true;
  MarkWayDown();
}

void RectTransform::MarkWayDown() {
  // The elements below must look at this one again, and the frame's layout must find the way here.
  childDirty_ = true;
  for (Node* p = GetNode() ? GetNode()->Parent() : nullptr; p; p = p->Parent())
    if (RectTransform* rt = Of(p)) {
      // The climb can stop here because a flagged element has flagged the ones above it already.
      // Clearing a flag above while one below stays set would break this and hide later marks.
      if (rt->childDirty_) break;
      rt->childDirty_ = true;
    }
}

RectTransform::RootInputs RectTransform::CurrentRootInputs(const Canvas& c) const {
  const Engine* e = Engine::TryCurrent();
  RootInputs r;
  r.width = e ? e->ScreenWidth() : 1080;
  r.height = e ? e->ScreenHeight() : 1920;
  r.reference = c.referenceResolution;
  r.match = c.matchWidthOrHeight;
  // Placed on the screen or not, a world-space canvas keeps its own size.
  r.world = c.renderMode == CanvasRenderMode::WorldSpace;
  return r;
}

bool RectTransform::NeedsLayout(const UiRect* parent) const {
  // The structure version is one number for all nodes, so a change of it makes every element lay
  // out again at its next check.
  if (!laidOut_ || dirty_ || seenStructure_ != Node::StructureVersion()) return true;
  if (!(CurrentInputs() == seen_)) return true;
  if ((parent != nullptr) != seenHasParent_ || (parent && !(*parent == seenParent_))) return true;
  // Width is -1 unless the last LayOut saw a root canvas. That case answers here, before the
  // position check, since LayOut does not write a root's node position.
  if (seenRoot_.width >= 0) {
    // A root canvas: its rectangle follows the screen.
    const Canvas* c = GetNode()->GetComponent<Canvas>();
    return !c || !(CurrentRootInputs(*c) == seenRoot_);
  }
  if (written_) {
    Vector3 lp = GetNode()->LocalPosition();
    if (lp.x != writtenPosition_.x || lp.y != writtenPosition_.y) return true;
  }
  return false;
}

bool RectTransform::LayOut(const UiRect* parent) {
  Node* n = GetNode();
  Canvas* c = n->GetComponent<Canvas>();
  bool root = c && c->IsRootCanvas();
  Vector2 size = sizeDelta, pv = pivot;
  seenRoot_ = RootInputs{};
  if (root) {
    // A root canvas is placed by its node (world space) or covers the screen.
    seenRoot_ = CurrentRootInputs(*c);
    if (!seenRoot_.world) {
      float s = c->ScaleFactor();
      size = {static_cast<float>(seenRoot_.width) / s, static_cast<float>(seenRoot_.height) / s};
      pv = {0.5f, 0.5f};
    }
  } else if (parent) {
    // Anchors 0 and 1 in a parent 400 wide with sizeDelta.x -20 give a width of 380.
    size = {parent->width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parent->height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
  }
  // Position is left out: elements below take in only this one's CachedRect, which hangs on size
  // and pivot, and the node's transform carries them along when it moves.
  bool changed = !laidOut_ || !(size == size_) || !(pv == usedPivot_);
  size_ = size;
  usedPivot_ = pv;
  // Under an active group, dropping written_ keeps the node's old position from being read back
  // into anchoredPosition below, so the field decides.
  if (!root) {
    // The group owns the place of its children.
    if (Node* up = n->Parent())
      if (LayoutGroup* g = up->GetComponent<LayoutGroup>(); g && g->IsActiveAndEnabled()) written_ = false;
    Vector3 lp = n->LocalPosition();
    Vector2 ref{0, 0};  // the pivot's place in the parent's units without the anchored position
    if (parent) {
      // Parent 400 wide with a centre pivot, anchors 0.25 and 0.75, own pivot 0: lo is -100, hi is
      // 100 and ref is -100. An anchoredPosition of 10 then puts the node at x -90.
      Vector2 lo = parent->Min() + Mul(anchorMin, parent->Size());
      Vector2 hi = parent->Min() + Mul(anchorMax, parent->Size());
      ref = lo + Mul(hi - lo, pivot);
    }
    // Someone moved the node itself: keep it where they put it, measured from where
    // the anchors were then (the parent's rectangle may have changed since; a new
    // parent is measured from at once).
    if (written_ && (lp.x != writtenPosition_.x || lp.y != writtenPosition_.y))
      anchoredPosition = Vector2{lp.x, lp.y} - (n->Parent() == writtenUnder_ ? writtenRef_ : ref);
    Vector2 p = ref + anchoredPosition;
    n->SetLocalPosition({p.x, p.y, lp.z});
    written_ = true;
    writtenPosition_ = p;
    writtenRef_ = ref;
    writtenUnder_ = n->Parent();
  }
  // Recorded last, because the move taken over above may have changed anchoredPosition; an earlier
  // copy would make NeedsLayout answer true again.
  seen_ = CurrentInputs();
  seenHasParent_ = parent != nullptr;
  seenParent_ = parent ? *parent : UiRect{};
  seenStructure_ = Node::StructureVersion();
  laidOut_ = true;
  dirty_ = false;
  // Laid out early (by a query or a setter), the elements below still need a look.
  if (changed) MarkWayDown();
  return changed;
}

// Climbs by recursion as long as the parent node has a RectTransform, then lays out on the way
// back down, because each rectangle is computed from its parent's. The const_cast lets const
// queries refill the cache.
void RectTransform::EnsureLaidOut() const {
  Node* n = GetNode();
  if (!n) return;
  auto* self = const_cast<RectTransform*>(this);
  RectTransform* up = Of(n->Parent());
  UiRect pr;
  if (up) {
    up->EnsureLaidOut();
    // Siblings may have changed without telling anyone; the group places them all again.
    if (LayoutGroup* g = n->Parent()->GetComponent<LayoutGroup>(); g && g->IsActiveAndEnabled()) g->Arrange();
    pr = up->CachedRect();
  }
  if (self->NeedsLayout(up ? &pr : nullptr)) self->LayOut(up ? &pr : nullptr);
}

void RectTransform::SyncNodePosition() {
  if (!GetNode()) return;
  // The marks on the elements above outlive the LayOut that follows, which clears only this
  // element's dirty_, so the frame's layout still finds its way here.
  MarkLayoutDirty();
  EnsureLaidOut();
}

Vector2 RectTransform::Size() const {
  EnsureLaidOut();
  return laidOut_ ? size_ : sizeDelta;
}

UiRect RectTransform::Rect() const {
  EnsureLaidOut();
  if (laidOut_) return CachedRect();
  return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

Canvas* RectTransform::RootCanvas() const { return TopCanvas(GetNode(), nullptr); }

Matrix4 RectTransform::LocalToSurfaceMatrix() const {
  Node* self = GetNode();
  if (!self) return Matrix4::Identity();
  const Node* rootNode = nullptr;
  Canvas* root = TopCanvas(self, &rootNode);
  std::vector<Node*> chain;  // from this node up to, not including, the canvas node
  for (Node* n = self; n && n != rootNode; n = n->Parent()) chain.push_back(n);
  // From the top down, and before any matrix is read, since LayOut rewrites local positions. Each
  // element is asked because EnsureLaidOut does not climb past a plain node without a
  // RectTransform.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (RectTransform* rt = Of(*it)) rt->EnsureLaidOut();
  if (!root) return self->LocalToWorldMatrix();
  // RootMatrix stands for the canvas node, which chain leaves out; for an element on that node the
  // result is RootMatrix alone.
  Matrix4 m = root->RootMatrix();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) m = m * (*it)->LocalMatrix();
  return m;
}

std::array<Vector3, 4> RectTransform::SurfaceCorners() const {
  Matrix4 m = LocalToSurfaceMatrix();
  UiRect r = Rect();
  Canvas* c = RootCanvas();
  bool flatten = c && !c->IsWorldSpace();
  std::array<Vector3, 4> out{m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x, r.y + r.height, 0}),
                             m.MultiplyPoint({r.x + r.width, r.y + r.height, 0}),
                             m.MultiplyPoint({r.x + r.width, r.y, 0})};
  if (flatten)
    for (auto& p : out) p.z = 0;
  return out;
}

UiRect RectTransform::ScreenRect() const {
  Canvas* c = RootCanvas();
  if (!c) return {};
  auto corners = SurfaceCorners();
  if (c->IsWorldSpace()) {
    Camera* cam = c->EventCamera();
    if (!cam) return {};
    for (auto& p : corners) p = cam->WorldToScreenPoint(p);
  }
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (auto& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenCenter() const {
  Canvas* c = RootCanvas();
  if (!c) return {};
  UiRect r = Rect();
  // The rectangle's centre, not the pivot at the local origin: with pivot 0,0 and size 100 x 40
  // this maps the point 50,20.
  Vector3 p = LocalToSurfaceMatrix().MultiplyPoint({r.Center().x, r.Center().y, 0});
  if (c->IsWorldSpace()) {
    Camera* cam = c->EventCamera();
    if (!cam) return {};
    p = cam->WorldToScreenPoint(p);
  }
  return {p.x, p.y};
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
  Canvas* c = RootCanvas();
  if (!c) return false;
  // On a screen canvas the ray starts at z 0 and runs along z, so its distance is negative for an
  // element at negative z. That is why the sign counts only in world space at the end.
  Ray ray({screen.x, screen.y, 0}, {0, 0, 1});
  if (c->IsWorldSpace()) {
    Camera* cam = c->EventCamera();
    if (!cam) return false;
    ray = cam->ScreenPointToRay(screen);
  }
  float distance = 0;
  if (!IntersectElementPlane(LocalToSurfaceMatrix(), ray, local, distance)) return false;
  return !c->IsWorldSpace() || distance >= 0;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Vector2 local;
  return ScreenPointToLocal(screen, local) && Rect().Contains(local);
}

bool IntersectElementPlane(const Matrix4& surface, const Ray& ray, Vector2& local, float& distance) {
  // Doubles: world-space canvases are scaled down a hundredfold or more.
  Vector3 p0f = surface.MultiplyPoint({0, 0, 0});
  // The images of the local unit axes span the plane and carry its scale and skew; their cross
  // product n is the normal.
  Vector3 exf = surface.MultiplyPoint({1, 0, 0}) - p0f;
  Vector3 eyf = surface.MultiplyPoint({0, 1, 0}) - p0f;
  auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  double p0[3] = {p0f.x, p0f.y, p0f.z}, ex[3] = {exf.x, exf.y, exf.z}, ey[3] = {eyf.x, eyf.y, eyf.z};
  double o[3] = {ray.origin.x, ray.origin.y, ray.origin.z}, d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  double n[3] = {ex[1] * ey[2] - ex[2] * ey[1], ex[2] * ey[0] - ex[0] * ey[2], ex[0] * ey[1] - ex[1] * ey[0]};
  double nn = dot(n, n);
  if (nn < 1e-30) return false;
  double denom = dot(n, d);
  // The bound grows with the length of n, so the edge-on test does not depend on the element's
  // scale.
  if (std::fabs(denom) < 1e-9 * std::sqrt(nn)) return false;
  double w[3] = {p0[0] - o[0], p0[1] - o[1], p0[2] - o[2]};
  double t = dot(n, w) / denom;
  double q[3] = {o[0] + d[0] * t - p0[0], o[1] + d[1] * t - p0[1], o[2] + d[2] * t - p0[2]};
  double a11 = dot(ex, ex), a12 = dot(ex, ey), a22 = dot(ey, ey);
  double b1 = dot(q, ex), b2 = dot(q, ey);
  double det = a11 * a22 - a12 * a12;
  if (std::fabs(det) < 1e-30) return false;
  // Solves for the multiples of ex and ey that add up to q, which also holds for skewed axes. At
  // scale 0.01, a point 0.5 along ex gives b1 0.005 with a11 and a22 0.0001, so x is 50.
  local = {static_cast<float>((b1 * a22 - b2 * a12) / det), static_cast<float>((a11 * b2 - a12 * b1) / det)};
  distance = static_cast<float>(t);
  return true;
}

}  // namespace hf
