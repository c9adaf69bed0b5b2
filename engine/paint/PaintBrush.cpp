/*
 * Paints where the pointer's ray meets a paintable surface. The last surface and texture position
 * are kept between updates, so successive hits on one surface join into a line.
 */
#include "engine/paint/PaintBrush.h"

#include "engine/core/Input.h"
#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace hf {

void PaintBrush::Update() {
  PaintSurface* surface = nullptr;
  Vector2 uv;
  Ray ray;
  RaycastHit hit;
  if (Input::GetPointer() && Physics::ScreenRay(Input::PointerPosition(), ray) &&
      Physics::Raycast(ray, hit, Physics::Infinity, layerMask)) {
    surface = hit.node->GetComponentInParent<PaintSurface>();
    if (surface && surface->IsPaintable()) {
      // The hit's coordinates are used only if the collider is on the surface's own node; for a
      // collider on a child node, the surface works them out from the ray.
      bool found = hit.hasTextureCoord && hit.collider->GetNode() == surface->GetNode();
      if (found) uv = hit.textureCoord;
      else found = surface->TextureCoordAt(ray, uv);
      if (!found) surface = nullptr;
    } else {
      surface = nullptr;
    }
  }
  if (!surface) {
    // Ends the stroke, so the next contact starts with a dab instead of a line from the old
    // position.
    last_.Reset();
    return;
  }
  if (last_.Get() == surface) surface->PaintLine(lastUv_, uv, radius, color);
  else surface->PaintAt(uv, radius, color);
  last_.Reset(surface);
  lastUv_ = uv;
}

void PaintBrush::Validate(ValidationReport& report) const {
  // Written as a negation so that NaN is reported too.
  if (!(radius > 0)) report.Fault(GetNode(), "PaintBrush: radius must be above zero");
}

HF_REGISTER_COMPONENT(PaintBrush)

}  // namespace hf
