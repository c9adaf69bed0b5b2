/*
 * Blends the base mesh's shapes into a private copy and leaves the shared base untouched.
 * DeformedMesh() first refreshes the copy if the base has changed, then compares weights, and only
 * then redoes the vertices. The built fields record what the copy was made from, and are mutable
 * because this happens inside const calls.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Validation.h"

namespace hf {

HF_REGISTER_COMPONENT(SkinnedMeshRenderer)

int SkinnedMeshRenderer::BlendShapeCount() const { return mesh ? static_cast<int>(mesh->blendShapes.size()) : 0; }

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || index >= static_cast<int>(blendShapeWeights.size())) return 0;
  return blendShapeWeights[index];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= BlendShapeCount()) {
    Log::ErrorOnce((GetNode() ? GetNode()->Path() : std::string("?")) + ": SkinnedMeshRenderer: no blend shape " +
                   std::to_string(index) + " (the mesh has " + std::to_string(BlendShapeCount()) + ")");
    return;
  }
  // Grows only as far as this index; the gaps are filled with 0, which means no effect.
  if (static_cast<int>(blendShapeWeights.size()) <= index) blendShapeWeights.resize(index + 1, 0.0f);
  blendShapeWeights[index] = Mathf::Clamp(weight, 0.0f, 100.0f);
}

std::shared_ptr<const Mesh> SkinnedMeshRenderer::DeformedMesh() const {
  if (!mesh) return nullptr;
  const Mesh& base = *mesh;
  bool rebuilt = false;
  if (!deformed_ || builtFrom_ != mesh || builtVersion_ != base.version) {
    if (!deformed_) deformed_ = std::make_shared<Mesh>();
    // The copy counts its own versions. The old number is put back after the refresh, and
    // MarkChanged() below moves it on.
    uint64_t v = deformed_->version;
    deformed_->positions = base.positions;
    deformed_->normals = base.normals;
    deformed_->uvs = base.uvs;
    deformed_->indices = base.indices;
    // The shapes are baked into the vertices here, so the copy carries none that could be applied
    // a second time.
    deformed_->blendShapes.clear();
    deformed_->SetName(base.Name() + " (deformed)");
    deformed_->version = v;
    // Holding the base by shared pointer keeps it alive, so a new mesh cannot turn up at the same
    // address and pass for the old one.
    builtFrom_ = mesh;
    builtVersion_ = base.version;
    rebuilt = true;
  }
  std::vector<float> weights(base.blendShapes.size(), 0.0f);
  // The field can be filled without the setter, so values are clamped again; weights beyond the
  // last shape are ignored.
  for (size_t i = 0; i < weights.size() && i < blendShapeWeights.size(); ++i)
    weights[i] = Mathf::Clamp(blendShapeWeights[i], 0.0f, 100.0f);
  // A refreshed copy must go on even when the weights are equal, since it holds only the
  // undeformed vertices so far.
  if (!rebuilt && weights == builtWeights_) return deformed_;

  size_t n = base.positions.size();
  bool normalsMoved = false;
  // Starts from the base each time; adding to the previous result would pile the deltas up.
  deformed_->positions = base.positions;
  deformed_->normals = base.normals;
  for (size_t s = 0; s < weights.size(); ++s) {
    float k = weights[s] / 100.0f;
    const BlendShape& shape = base.blendShapes[s];
    // A weight of 50 gives k = 0.5, half of each delta. A shape whose delta count differs from the
    // vertex count is skipped, as indexing it could run past the end.
    if (k == 0 || shape.deltaPositions.size() != n) continue;
    for (size_t i = 0; i < n; ++i) deformed_->positions[i] += shape.deltaPositions[i] * k;
    if (shape.deltaNormals.size() == n && base.normals.size() == n) {
      for (size_t i = 0; i < n; ++i) deformed_->normals[i] += shape.deltaNormals[i] * k;
      normalsMoved = true;
    }
  }
  // Added deltas change a normal's length, so they are brought back to unit length once, after the
  // last shape.
  if (normalsMoved)
    for (Vector3& nrm : deformed_->normals) nrm = nrm.Normalized();
  builtWeights_ = std::move(weights);
  deformed_->MarkChanged();
  return deformed_;
}

void SkinnedMeshRenderer::Validate(ValidationReport& report) const {
  if (!mesh) {
    report.Fault(GetNode(), "SkinnedMeshRenderer has no mesh");
    return;
  }
  // Fewer weights than shapes is fine, as the missing ones count as 0; only a surplus is reported.
  if (blendShapeWeights.size() > mesh->blendShapes.size())
    report.Fault(GetNode(), "SkinnedMeshRenderer sets " + std::to_string(blendShapeWeights.size()) +
                                " blend shape weights but mesh \"" + mesh->Name() + "\" has " +
                                std::to_string(mesh->blendShapes.size()) + " blend shapes");
}

}  // namespace hf
