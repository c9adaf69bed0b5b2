#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace hf {

// Lays out the elements at and below `n` whose layout is out of date, parents
// before children, each given its parent's rectangle (`parent`, null when the
// parent node has no element). `force`: that rectangle changed. `all`: look at every
// element, not only the ways down to marked ones.
struct RectLayout {
  static void Tree(Node* n, const UiRect* parent, bool force, bool all);
  static bool Unchanged(const RectTransform& rt, const UiRect* parent) { return !rt.childDirty_ && !rt.NeedsLayout(parent); }
};

void RectLayout::Tree(Node* n, const UiRect* parent, bool force, bool all) {
  if (!n->ActiveInHierarchy()) return;
  RectTransform* rt = RectTransform::Of(n);
  if (!rt) {
    for (int i = 0; i < n->ChildCount(); ++i) Tree(n->GetChild(i), nullptr, false, all);
    return;
  }
  bool changed = false;
  if (force || rt->NeedsLayout(parent)) changed = rt->LayOut(parent);
  if (!(changed || all || rt->childDirty_)) return;
  if (LayoutGroup* g = n->GetComponent<LayoutGroup>(); g && g->IsActiveAndEnabled()) {
    g->Arrange();
    // Fitting to the content changes the element's own size.
    if (rt->NeedsLayout(parent)) changed = rt->LayOut(parent) || changed;
  }
  UiRect r = rt->CachedRect();
  for (int i = 0; i < n->ChildCount(); ++i) Tree(n->GetChild(i), &r, changed, all);
  // Cleared after the children, so that their marks stop here rather than climb further.
  rt->childDirty_ = false;
}

namespace {

// Visits the active nodes of a root canvas in drawing order (parents before
// children, siblings in order) with each node's element-to-surface matrix and the
// canvas groups gathered down to it.
template <class F>
void WalkNode(Node* n, const Matrix4& parent, GroupState groups, bool isRoot, const Matrix4& rootMatrix, F& visit) {
  if (!n->ActiveInHierarchy()) return;
  if (!isRoot)
    if (Canvas* nested = n->GetComponent<Canvas>(); nested && !nested->Enabled()) return;
  Matrix4 m = isRoot ? rootMatrix : parent * n->LocalMatrix();
  groups.EnterNode(*n);
  visit(*n, m, groups);
  for (int i = 0; i < n->ChildCount(); ++i) WalkNode(n->GetChild(i), m, groups, false, rootMatrix, visit);
}

// The rectangle of the element above a canvas's node, if any.
const UiRect* RectAbove(const Node* n, UiRect& storage) {
  RectTransform* up = RectTransform::Of(n->Parent());
  if (!up) return nullptr;
  storage = up->Rect();
  return &storage;
}

template <class F>
void WalkCanvas(Canvas& c, F&& visit) {
  Node* root = c.GetNode();
  // Whatever was written directly since the last layout shows in what is drawn and hit.
  UiRect aboveRect;
  RectLayout::Tree(root, RectAbove(root, aboveRect), false, true);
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
  // The room's canvases, then those placed on the screen (they stand for things in the room),
  // then the interface.
  auto part = [](const Canvas* c) { return c->IsWorldSpace() ? 0 : c->IsPlacedOnScreen() ? 1 : 2; };
  std::sort(out.begin(), out.end(), [&part](const Canvas* a, const Canvas* b) {
    if (part(a) != part(b)) return part(a) < part(b);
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
  // A change of the hierarchy may touch any element; otherwise only the ways down to
  // marked elements are walked, and a canvas with none is left alone.
  uint64_t structure = Node::StructureVersion();
  bool all = structure != layoutStructure_;
  layoutStructure_ = structure;
  for (auto& p : canvases_) {
    Canvas* c = p.Get();
    if (!c || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
    Node* root = c->GetNode();
    UiRect above;
    const UiRect* parent = RectAbove(root, above);
    if (!all)
      if (RectTransform* rt = RectTransform::Of(root); rt && RectLayout::Unchanged(*rt, parent)) continue;
    RectLayout::Tree(root, parent, false, all);
  }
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
