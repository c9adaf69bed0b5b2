/*
 * Computes the camera's matrices and converts points between world, viewport and screen. The point
 * conversions work directly from the node's position and rotation and do not use the matrices, so
 * both must follow the same projection rules. They pass through viewport space, with the pixel
 * size applied only on the screen side. The projection fields go through the Safe helpers wherever
 * they are used, while Validate reports the raw values. Enabled cameras are listed in the render
 * registry, which Main and AllInDrawOrder read.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/Validation.h"
#include "engine/render/RenderRegistry.h"

namespace hf {

HF_REGISTER_COMPONENT(Camera)

namespace {
// Values a scene could get wrong, kept usable so the matrices never hold NaNs.
float SafeFov(float f) { return Mathf::Clamp(std::isfinite(f) ? f : 60.0f, 0.01f, 179.0f); }
// Zero, negative and non-finite distances all become 1e-4, as a perspective projection needs a
// near plane above zero.
float SafeNear(float n) { return std::isfinite(n) && n > 1e-4f ? n : 1e-4f; }
// Expects n as corrected by SafeNear. A far plane of 0.1 with a near plane of 0.3 becomes 0.3001.
float SafeFar(float n, float f) { return std::isfinite(f) && f > n + 1e-4f ? f : n + 1e-4f; }
float SafeSize(float s) { return std::isfinite(s) && s > 1e-6f ? s : 1e-6f; }
// Keeps a division by a depth of zero finite, on the side the point is on.
float NonZero(float z) { return std::fabs(z) < 1e-7f ? (z < 0 ? -1e-7f : 1e-7f) : z; }
}  // namespace

// Takes the first match in the registry's order, and gives null when there is no registry.
Camera* Camera::Main() {
  RenderRegistry* r = RenderRegistry::Find();
  if (!r) return nullptr;
  for (Camera* c : r->Cameras())
    if (c->GetNode()->CompareTag(kMainCameraTag)) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllInDrawOrder() {
  RenderRegistry* r = RenderRegistry::Find();
  if (!r) return {};
  std::vector<Camera*> list = r->Cameras();
  // Sorts a copy, so the registry keeps its own order. A camera with a texture and depth 5 comes
  // before a screen camera with depth 0; the stable sort leaves equal ones in registry order.
  std::stable_sort(list.begin(), list.end(), [](const Camera* a, const Camera* b) {
    bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  return list;
}

int Camera::PixelWidth() const {
  // The minimum of 1 keeps Aspect and ScreenToViewportPoint from dividing by zero, for instance
  // with a window of no height.
  if (targetTexture) return std::max(targetTexture->width, 1);
  Engine* e = Engine::TryCurrent();
  return e ? std::max(e->ScreenWidth(), 1) : 1;
}

int Camera::PixelHeight() const {
  if (targetTexture) return std::max(targetTexture->height, 1);
  Engine* e = Engine::TryCurrent();
  return e ? std::max(e->ScreenHeight(), 1) : 1;
}

// Built from rotation and position alone, so the node's scale does not affect the view.
Matrix4 Camera::WorldToCameraMatrix() const {
  const Node* n = GetNode();
  Quaternion q = n->Rotation();
  Vector3 p = n->Position();
  Vector3 r = q * Vector3::Right(), u = q * Vector3::Up(), f = q * Vector3::Forward();
  // Rows are the camera's axes; the forward row is negated so the view looks down -Z.
  Matrix4 v;
  const Vector3 rows[3] = {r, u, -f};
  // The first index of m is the column. The last column moves the camera to the origin: an
  // unrotated camera at (0, 0, -10) gets -10 in z, which puts the world origin 10 units ahead,
  // down -Z.
  for (int i = 0; i < 3; ++i) {
    v.m[0][i] = rows[i].x;
    v.m[1][i] = rows[i].y;
    v.m[2][i] = rows[i].z;
    v.m[3][i] = -Vector3::Dot(rows[i], p);
  }
  v.m[0][3] = v.m[1][3] = v.m[2][3] = 0;
  v.m[3][3] = 1;
  return v;
}

Matrix4 Camera::ProjectionMatrix() const {
  float n = SafeNear(nearClipPlane), f = SafeFar(n, farClipPlane);
  if (orthographic) {
    // Size 5 at an aspect of 2 gives w = 10, a view 20 units wide and 10 high.
    float h = SafeSize(orthographicSize), w = h * Aspect();
    return Matrix4::Orthographic(-w, w, -h, h, n, f);
  }
  return Matrix4::Perspective(SafeFov(fieldOfView), Aspect(), n, f);
}

Matrix4 Camera::ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

// Divides the point's offset in camera axes by half the view size at its depth. With a 90 degree
// field of view and z = 10, halfH is 10, so a local y of 5 lands at 0.75. In perspective a point
// behind the camera has a negative halfH and comes out mirrored, so callers must check that z is
// above 0.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Node* n = GetNode();
  Vector3 local = n->Rotation().Inverse() * (world - n->Position());
  float halfH = orthographic ? SafeSize(orthographicSize)
                             : std::tan(SafeFov(fieldOfView) * Mathf::Deg2Rad * 0.5f) * NonZero(local.z);
  float halfW = halfH * Aspect();
  return {local.x / halfW * 0.5f + 0.5f, local.y / halfH * 0.5f + 0.5f, local.z};
}

// The reverse of WorldToViewportPoint: y = 0.75 at z = 10 with 90 degrees gives 0.5 * 10 = 5. In
// perspective, z = 0 brings every viewport point to the camera's position.
Vector3 Camera::ViewportToLocal(Vector3 v) const {
  float halfH = orthographic ? SafeSize(orthographicSize) : std::tan(SafeFov(fieldOfView) * Mathf::Deg2Rad * 0.5f) * v.z;
  float halfW = halfH * Aspect();
  return {(v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Node* n = GetNode();
  return n->Position() + n->Rotation() * ViewportToLocal(viewport);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  return {s.x / static_cast<float>(PixelWidth()), s.y / static_cast<float>(PixelHeight()), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
  float n = SafeNear(nearClipPlane);
  Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, n});
  // Orthographic rays all run parallel to the forward axis. Perspective rays fan out from the
  // camera's position, and since the near distance is above zero the difference below has a
  // length.
  if (orthographic) return Ray(onNear, GetNode()->Forward());
  return Ray(onNear, onNear - GetNode()->Position());
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  // The z of 0 is dropped again; ViewportPointToRay supplies the near distance itself.
  Vector3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
  return ViewportPointToRay({v.x, v.y});
}

// The conditions are written as negated comparisons so that NaN, which fails every comparison, is
// reported too. Field of view and orthographic size are checked only in the mode that uses them.
void Camera::Validate(ValidationReport& report) const {
  if (!orthographic && !(fieldOfView > 0 && fieldOfView < 180))
    report.Fault(GetNode(), "Camera fieldOfView must be between 0 and 180 degrees, found " + std::to_string(fieldOfView));
  if (orthographic && !(orthographicSize > 0))
    report.Fault(GetNode(), "Camera orthographicSize must be above 0, found " + std::to_string(orthographicSize));
  if (!(nearClipPlane > 0))
    report.Fault(GetNode(), "Camera nearClipPlane must be above 0, found " + std::to_string(nearClipPlane));
  if (!(farClipPlane > nearClipPlane))
    report.Fault(GetNode(), "Camera farClipPlane (" + std::to_string(farClipPlane) +
                                ") must be beyond nearClipPlane (" + std::to_string(nearClipPlane) + ")");
}

void Camera::OnEnable() { RenderRegistry::Get().AddCamera(this); }

void Camera::OnDisable() {
  // Find may give null, and then there is no list to leave; Get is kept for enabling.
  if (auto* r = RenderRegistry::Find()) r->RemoveCamera(this);
}

}  // namespace hf
