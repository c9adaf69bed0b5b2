/*
 * Works out how a canvas's own units map to the screen or the room, and which camera's rays can
 * hit it. Scale, matrix and event camera all come from the topmost canvas, so a nested one passes
 * the question up. A pivot and scale stored by PlaceOnScreen replace the usual placement until
 * ReturnToRoom.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace hf {

HF_REGISTER_COMPONENT(Canvas)

Camera* Canvas::EventCamera() const {
  const Canvas* root = RootCanvas();
  if (!root->IsWorldSpace()) return nullptr;
  if (Camera* c = root->worldCamera.Get()) return c;
  return Camera::Main();
}

float Canvas::ScaleFactor() const {
  const Canvas* root = RootCanvas();
  if (root != this) return root->ScaleFactor();
  // Once placed, the caller's scale is used as it is; the screen size and referenceResolution play
  // no part.
  if (placed_) return placedScale_;
  if (IsWorldSpace()) return 1;
  const Engine* e = Engine::TryCurrent();
  float w = e ? static_cast<float>(e->ScreenWidth()) : 1080.0f;
  float h = e ? static_cast<float>(e->ScreenHeight()) : 1920.0f;
  // Keeps zero and negative sizes out of the divisions and log2 below.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
  // Blending the logarithms keeps the blend fair: doubling one side and halving the other
  // balance out at 0.5.
  float logW = std::log2(w / referenceResolution.x);
  float logH = std::log2(h / referenceResolution.y);
  // A 2160 x 1920 screen against a 1080 x 1920 reference gives logs 1 and 0; at 0.5 they blend to
  // 0.5, so the scale is 2^0.5, about 1.41.
  return std::exp2(Mathf::Lerp(logW, logH, matchWidthOrHeight));
}

bool Canvas::IsRootCanvas() const {
  const Node* n = GetNode();
  for (const Node* p = n ? n->Parent() : nullptr; p; p = p->Parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::RootCanvas() const {
  Canvas* found = const_cast<Canvas*>(this);
  const Node* n = GetNode();
  // No early exit: each canvas found replaces the last, so the one nearest the root wins.
  for (const Node* p = n ? n->Parent() : nullptr; p; p = p->Parent())
    if (Canvas* c = p->GetComponent<Canvas>()) found = c;
  return found;
}

Matrix4 Canvas::RootMatrix() const {
  const Canvas* root = RootCanvas();
  if (root != this) return root->RootMatrix();
  if (placed_) return Matrix4::TRS({placedPivot_.x, placedPivot_.y, 0}, Quaternion::Identity(),
                                   {placedScale_, placedScale_, placedScale_});
  if (IsWorldSpace()) return GetNode()->LocalToWorldMatrix();
  const Engine* e = Engine::TryCurrent();
  float w = e ? static_cast<float>(e->ScreenWidth()) : 1080.0f;
  float h = e ? static_cast<float>(e->ScreenHeight()) : 1920.0f;
  float s = ScaleFactor();
  // Puts the origin at the screen's centre, (540, 960) on a 1080 x 1920 screen.
  return Matrix4::TRS({w * 0.5f, h * 0.5f, 0}, Quaternion::Identity(), {s, s, s});
}

void Canvas::PlaceOnScreen(Vector2 pivot, float scale) {
  // A screen-space canvas already is the interface.
  if (renderMode != CanvasRenderMode::WorldSpace) return;
  placed_ = true;
  placedPivot_ = pivot;
  placedScale_ = scale;
}

void Canvas::OnEnable() { UiSystem::Get().AddCanvas(this); }

void Canvas::OnDisable() {
  if (UiSystem* s = UiSystem::TryGet()) s->RemoveCanvas(this);
}

}  // namespace hf
