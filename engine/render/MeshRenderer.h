#pragma once
// Draws a mesh with its materials at its node's pose. Material i goes with the
// i-th part of the mesh; our meshes have one part, so only the first is drawn
// today. "Visible" means the component is enabled and its node is active;
// visible renderers are listed by the RenderRegistry.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace hf {

class MeshRenderer : public Component {
  HF_COMPONENT(MeshRenderer, Component)
  HF_FIELDS(MeshRenderer, mesh, materials, castShadows)

 public:
  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;
  /// Off for what moves with the player's view (the first-person hand): it has nothing to shade,
  /// and a still room then keeps its shadow map from frame to frame.
  bool castShadows = true;

  std::shared_ptr<Mesh> GetMesh() const { return mesh; }
  void SetMesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); }
  /// The first material, or null.
  std::shared_ptr<Material> GetMaterial() const { return materials.empty() ? nullptr : materials[0]; }
  /// Puts `m` in the first slot (the shared pointer itself: later edits of `m` show here).
  void SetMaterial(std::shared_ptr<Material> m);
  void SetMaterials(std::vector<std::shared_ptr<Material>> list) { materials = std::move(list); }
  /// The material to draw with: the first one, or Material::Default().
  const std::shared_ptr<Material>& DrawMaterial() const;

  bool IsVisible() const { return IsActiveAndEnabled(); }
  /// The mesh to draw this frame (a skinned renderer's deformed copy).
  virtual std::shared_ptr<const Mesh> RenderMesh() const { return mesh; }
  /// Model matrix: mesh space to world.
  Matrix4 LocalToWorld() const;
  /// World-space axis-aligned bounds of the drawn mesh; false without a mesh.
  bool WorldBounds(Vector3& min, Vector3& max) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hf
