#pragma once
// A mesh renderer whose mesh has blend shapes: each weight (0..100) adds that
// share of its shape's deltas. DeformedMesh() gives the result for the renderer
// and physics; it is recomputed only when a weight, the mesh or the mesh's
// version has changed since the last call.

#include <memory>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace hf {

class SkinnedMeshRenderer : public MeshRenderer {
  HF_COMPONENT(SkinnedMeshRenderer, MeshRenderer)
  HF_FIELDS(SkinnedMeshRenderer, blendShapeWeights)

 public:
  /// Weight per blend shape of `mesh`, 0..100; missing entries count as 0.
  std::vector<float> blendShapeWeights;

  int BlendShapeCount() const;
  /// 0 for an index with no weight set.
  float GetBlendShapeWeight(int index) const;
  /// Clamps to 0..100. An index outside the mesh's shapes is reported once and ignored.
  void SetBlendShapeWeight(int index, float weight);

  /// The mesh with the current weights applied (same vertices, triangles and uvs
  /// as `mesh`); null without a mesh. The pointer stays the same between calls;
  /// its `version` goes up when it was recomputed.
  std::shared_ptr<const Mesh> DeformedMesh() const;
  std::shared_ptr<const Mesh> RenderMesh() const override { return DeformedMesh(); }

  void Validate(ValidationReport& report) const override;

 private:
  mutable std::shared_ptr<Mesh> deformed_;
  mutable std::shared_ptr<const Mesh> builtFrom_;
  mutable uint64_t builtVersion_ = 0;
  mutable std::vector<float> builtWeights_;
};

}  // namespace hf
