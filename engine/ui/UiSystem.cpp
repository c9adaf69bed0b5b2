#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace hf {

namespace {

// Visits the active nodes of a root canvas in drawing order (parents before
// children, siblings in order) with each node's element-to-surface matrix and the
// canvas groups gathered down to it.
template <class F>
void WalkNode(Node* n, const Matrix4& parent, GroupState groups, bool isRoot, const Matrix4& rootMatrix, F& visit) {
  if (!n->ActiveInHierarchy()) return;
  if (!isRoot)
    if (Canvas* nested = n->GetComponent<Canvas>(); nested && !nested->Enabled()) return;
  Matrix4 m;
  if (isRoot) {
    m = rootMatrix;
  } else {
    if (RectTransform* rt = RectTransform::Of(n)) rt->SyncNodePosition();
    m = parent * n->LocalMatrix();
  }
  groups.EnterNode(*n);
  visit(*n, m, groups);
  for (int i = 0; i < n->ChildCount(); ++i) WalkNode(n->GetChild(i), m, groups, false, rootMatrix, visit);
}

template <class F>
void WalkCanvas(Canvas& c, F&& visit) {
  Node* root = c.GetNode();
  GroupState above = GroupState::Of(root->Parent());
  Matrix4 rm = c.RootMatrix();
  WalkNode(root, rm, above, true, rm, visit);
}

// Graphics of a node that are drawn or hit, in component order.
template <class F>
void ForEachGraphic(Node& n, F&& f) {
  for (Graphic* g : n.GetComponents<Graphic>())
    if (g->IsActiveAndEnabled()) f(*g);
}

// The nearest enabled control on the node or above it, up to the canvas root.
Selectable* ControlAbove(Node* n) {
  for (Node* p = n; p; p = p->Parent()) {
    for (Selectable* s : p->GetComponents<Selectable>())
      if (s->IsActiveAndEnabled()) return s;
    if (Canvas* c = p->GetComponent<Canvas>(); c && c->IsRootCanvas()) break;
  }
  return nullptr;
}

}  // namespace

UiSystem& UiSystem::Get() {
  Engine& e = Engine::Current();
  if (UiSystem* s = e.GetService<UiSystem>()) return *s;
  UiSystem* s = e.AddService(std::make_unique<UiSystem>());
  e.SetUiHitTester(s);
  return *s;
}

UiSystem* UiSystem::TryGet() {
  Engine* e = Engine::TryCurrent();
  return e ? e->GetService<UiSystem>() : nullptr;
}

void UiSystem::AddCanvas(Canvas* c) {
  for (auto& p : canvases_)
    if (p.Get() == c) return;
  canvases_.emplace_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) {
  std::erase_if(canvases_, [c](const Ptr<Canvas>& p) { return !p || p.Get() == c; });
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
  std::vector<Canvas*> out;
  for (auto& p : canvases_)
    if (Canvas* c = p.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->IsWorldSpace() != b->IsWorldSpace()) return a->IsWorldSpace();
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->InstanceId() < b->InstanceId();
  });
  return out;
}

std::vector<UiHit> UiSystem::RaycastAll(Vector2 screen) const {
  struct Candidate {
    UiHit hit;
    size_t order;
  };
  std::vector<Candidate> flat, world;
  size_t order = 0;
  for (Canvas* c : CanvasesInDrawOrder()) {
    if (!c->raycastable) continue;
    bool isWorld = c->IsWorldSpace();
    Ray ray({screen.x, screen.y, 0}, {0, 0, 1});
    if (isWorld) {
      Camera* cam = c->EventCamera();
      if (!cam) continue;
      ray = cam->ScreenPointToRay(screen);
    }
    WalkCanvas(*c, [&](Node& n, const Matrix4& m, const GroupState& groups) {
      if (!groups.blocksRaycasts) return;
      RectTransform* rt = RectTransform::Of(&n);
      if (!rt) return;
      ForEachGraphic(n, [&](Graphic& g) {
        if (!g.raycastTarget) return;
        Vector2 local;
        float distance = 0;
        if (!IntersectElementPlane(m, ray, local, distance)) return;
        if (isWorld && distance < 0) return;
        if (!rt->Rect().Contains(local)) return;
        UiHit h{&n, &g, c, local, isWorld ? distance : 0};
        (isWorld ? world : flat).push_back({h, order++});
      });
    });
  }
  // Drawn later is in front; world-space elements are behind every screen-space one.
  std::vector<UiHit> out;
  out.reserve(flat.size() + world.size());
  for (auto it = flat.rbegin(); it != flat.rend(); ++it) out.push_back(it->hit);
  std::stable_sort(world.begin(), world.end(), [](const Candidate& a, const Candidate& b) {
    if (a.hit.distance != b.hit.distance) return a.hit.distance < b.hit.distance;
    return a.order > b.order;
  });
  for (auto& w : world) out.push_back(w.hit);
  return out;
}

bool UiSystem::IsPointerOverUi(Vector2 screen) { return !RaycastAll(screen).empty(); }

Selectable* UiSystem::ControlAt(Vector2 screen) const {
  std::vector<UiHit> hits = RaycastAll(screen);
  if (hits.empty()) return nullptr;
  Selectable* s = ControlAbove(hits.front().node);
  return (s && s->IsInteractable()) ? s : nullptr;
}

UiDrawList UiSystem::BuildDrawList() const {
  UiDrawList list;
  bool seenScreen = false;
  for (Canvas* c : CanvasesInDrawOrder()) {
    if (!c->IsWorldSpace() && !seenScreen) {
      seenScreen = true;
      list.firstScreenItem = list.items.size();
    }
    WalkCanvas(*c, [&](Node& n, const Matrix4& m, const GroupState& groups) {
      RectTransform* rt = RectTransform::Of(&n);
      if (!rt) return;
      ForEachGraphic(n, [&](Graphic& g) {
        Color col = g.color;
        col.a = Mathf::Clamp01(col.a) * groups.alpha * g.OwnerAlpha();
        col = col * SelectableTintFor(n, g);
        if (col.a <= 0) return;
        UiDrawContext ctx{c, c->IsWorldSpace(), m, rt->Rect(), col};
        g.AddDrawItems(ctx, list.items);
      });
    });
  }
  if (!seenScreen) list.firstScreenItem = list.items.size();
  return list;
}

void UiSystem::Layout() const {
  for (Canvas* c : CanvasesInDrawOrder()) WalkCanvas(*c, [](Node&, const Matrix4&, const GroupState&) {});
}

void UiSystem::BeginFrame() {
  Engine* e = Engine::TryCurrent();
  if (!e) return;
  const InputState& in = e->GetInput();
  Vector2 pos = in.PointerPosition();
  if (in.PointerDown()) {
    if (Selectable* old = pressed_.Get()) old->pressed_ = false;
    pressed_ = ControlAt(pos);
    if (Selectable* s = pressed_.Get()) {
      s->pressed_ = true;
      s->OnUiPointerDown(pos);
    }
  } else if (in.Pointer()) {
    if (Selectable* s = pressed_.Get(); s && s->IsActiveAndEnabled()) s->OnUiDrag(pos);
  }
  if (in.PointerUp()) {
    Selectable* s = pressed_.Get();
    pressed_.Reset();
    if (!s) return;
    s->pressed_ = false;
    if (!s->IsActiveAndEnabled()) return;
    s->OnUiPointerUp(pos);
    if (ControlAt(pos) == s) s->OnUiClick();
  }
}

void UiSystem::LateStep(float, float) { Layout(); }

}  // namespace hf
