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

bool RectTransform::IsScreenCanvasRoot() const {
  Canvas* c = GetNode() ? GetNode()->GetComponent<Canvas>() : nullptr;
  return c && c->IsRootCanvas() && !c->IsWorldSpace();
}

Vector2 RectTransform::Size() const {
  const Node* n = GetNode();
  if (!n) return sizeDelta;
  if (Canvas* c = n->GetComponent<Canvas>(); c && c->IsRootCanvas()) {
    if (c->IsWorldSpace()) return sizeDelta;
    const Engine* e = Engine::TryCurrent();
    float s = c->ScaleFactor();
    float w = e ? static_cast<float>(e->ScreenWidth()) : 1080.0f;
    float h = e ? static_cast<float>(e->ScreenHeight()) : 1920.0f;
    return {w / s, h / s};
  }
  RectTransform* parent = Of(n->Parent());
  if (!parent) return sizeDelta;
  Vector2 ps = parent->Size();
  return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

UiRect RectTransform::Rect() const {
  Vector2 size = Size();
  Vector2 pv = IsScreenCanvasRoot() ? Vector2{0.5f, 0.5f} : pivot;
  return {-pv.x * size.x, -pv.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  RectTransform* parent = GetNode() ? Of(GetNode()->Parent()) : nullptr;
  if (!parent) return {0, 0};
  UiRect pr = parent->Rect();
  Vector2 lo = pr.Min() + Mul(anchorMin, pr.Size());
  Vector2 hi = pr.Min() + Mul(anchorMax, pr.Size());
  return lo + Mul(hi - lo, pivot);
}

void RectTransform::SyncNodePosition() {
  Node* n = GetNode();
  if (!n) return;
  // A root canvas is placed by its node (world space) or covers the screen.
  if (Canvas* c = n->GetComponent<Canvas>(); c && c->IsRootCanvas()) return;
  if (Node* parent = n->Parent())
    if (LayoutGroup* g = parent->GetComponent<LayoutGroup>(); g && g->IsActiveAndEnabled()) {
      g->Arrange();
      // The group owns the place of its children.
      written_ = false;
    }
  Vector3 lp = n->LocalPosition();
  Vector2 ref = AnchorReference();
  // Someone moved the node itself: keep it where they put it.
  if (written_ && (lp.x != writtenPosition_.x || lp.y != writtenPosition_.y)) anchoredPosition = Vector2{lp.x, lp.y} - ref;
  Vector2 p = ref + anchoredPosition;
  n->SetLocalPosition({p.x, p.y, lp.z});
  written_ = true;
  writtenPosition_ = p;
}

Canvas* RectTransform::RootCanvas() const { return TopCanvas(GetNode(), nullptr); }

Matrix4 RectTransform::LocalToSurfaceMatrix() const {
  Node* self = GetNode();
  if (!self) return Matrix4::Identity();
  const Node* rootNode = nullptr;
  Canvas* root = TopCanvas(self, &rootNode);
  std::vector<Node*> chain;  // from this node up to, not including, the canvas node
  for (Node* n = self; n && n != rootNode; n = n->Parent()) chain.push_back(n);
  if (!root) {
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      if (RectTransform* rt = Of(*it)) rt->SyncNodePosition();
    return self->LocalToWorldMatrix();
  }
  Matrix4 m = root->RootMatrix();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (RectTransform* rt = Of(*it)) rt->SyncNodePosition();
    m = m * (*it)->LocalMatrix();
  }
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
  Vector3 exf = surface.MultiplyPoint({1, 0, 0}) - p0f;
  Vector3 eyf = surface.MultiplyPoint({0, 1, 0}) - p0f;
  auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  double p0[3] = {p0f.x, p0f.y, p0f.z}, ex[3] = {exf.x, exf.y, exf.z}, ey[3] = {eyf.x, eyf.y, eyf.z};
  double o[3] = {ray.origin.x, ray.origin.y, ray.origin.z}, d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  double n[3] = {ex[1] * ey[2] - ex[2] * ey[1], ex[2] * ey[0] - ex[0] * ey[2], ex[0] * ey[1] - ex[1] * ey[0]};
  double nn = dot(n, n);
  if (nn < 1e-30) return false;
  double denom = dot(n, d);
  if (std::fabs(denom) < 1e-9 * std::sqrt(nn)) return false;
  double w[3] = {p0[0] - o[0], p0[1] - o[1], p0[2] - o[2]};
  double t = dot(n, w) / denom;
  double q[3] = {o[0] + d[0] * t - p0[0], o[1] + d[1] * t - p0[1], o[2] + d[2] * t - p0[2]};
  double a11 = dot(ex, ex), a12 = dot(ex, ey), a22 = dot(ey, ey);
  double b1 = dot(q, ex), b2 = dot(q, ey);
  double det = a11 * a22 - a12 * a12;
  if (std::fabs(det) < 1e-30) return false;
  local = {static_cast<float>((b1 * a22 - b2 * a12) / det), static_cast<float>((a11 * b2 - a12 * b1) / det)};
  distance = static_cast<float>(t);
  return true;
}

}  // namespace hf
