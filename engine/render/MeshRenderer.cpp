/*
 * Ties a mesh and its materials to a node, and enters or leaves the registry's list as the
 * component is enabled or disabled. Bounds are taken from the virtual RenderMesh(), so a subclass
 * that deforms its mesh gets the bounds of the deformed shape.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Node.h"
#include "engine/render/RenderRegistry.h"

namespace hf {

HF_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
  if (materials.empty()) materials.push_back(std::move(m));
  else materials[0] = std::move(m);
}

const std::shared_ptr<Material>& MeshRenderer::DrawMaterial() const {
  if (!materials.empty() && materials[0]) return materials[0];
  return Material::Default();
}

Matrix4 MeshRenderer::LocalToWorld() const { return GetNode()->LocalToWorldMatrix(); }

bool MeshRenderer::WorldBounds(Vector3& min, Vector3& max) const {
  auto m = RenderMesh();
  if (!m || m->positions.empty()) return false;
  Vector3 lo, hi;
  m->Bounds(lo, hi);
  Matrix4 w = LocalToWorld();
  // Bits 0, 1 and 2 of i choose hi or lo for x, y and z: i = 5 is (hi.x, lo.y, hi.z). All eight
  // are needed, since a rotation can make any corner the extreme one.
  for (int i = 0; i < 8; ++i) {
    Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    Vector3 p = w.MultiplyPoint(corner);
    if (i == 0) {
      min = max = p;
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      min[k] = std::min(min[k], p[k]);
      max[k] = std::max(max[k], p[k]);
    }
  }
  return true;
}

void MeshRenderer::OnEnable() { RenderRegistry::Get().Add(this); }

void MeshRenderer::OnDisable() {
  // Find() and not Get(), so that a late disable does not create a registry just to leave it.
  if (auto* r = RenderRegistry::Find()) r->Remove(this);
}

}  // namespace hf
