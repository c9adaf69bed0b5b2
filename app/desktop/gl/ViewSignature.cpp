/*
 * Folds the state behind a picture into one 64-bit number by feeding its raw bytes, in a fixed
 * order, through a running hash. The two entry points split the draw list at firstScreenItem: the
 * camera's signature takes the items before it, the screen's the rest. Nothing is kept between
 * calls. Objects enter by address, so signatures compare only within one run of the program.
 */
#include "app/desktop/gl/ViewSignature.h"

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Node.h"
#include "engine/paint/PaintSurface.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Texture.h"

namespace hf::app {

namespace {

struct Hash {
  uint64_t value = 1469598103934665603ull;
  void Add(const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    // Each step depends on the value so far, so the same bytes in another order give another
    // result: reordered items count as a change.
    for (size_t i = 0; i < n; ++i) value = (value ^ b[i]) * 1099511628211ull;
  }
  template <typename T>
  void Add(const T& v) {
    // Takes the object's own bytes: a pointer counts by its address, not by what it points to,
    // hence the versions added beside meshes and textures.
    Add(&v, sizeof v);
  }
};

// An item without a node shows in every camera. Otherwise the layer picks a mask bit: layer 3 with
// mask 8 gives 8 >> 3 = 1, shown.
bool Shows(const Camera& camera, const Node* node) { return !node || ((camera.cullingMask >> node->Layer()) & 1); }

}  // namespace

uint64_t ViewSignature(Camera& camera, const UiDrawList& ui) {
  Hash h;
  Matrix4 vp = camera.ViewProjectionMatrix();
  h.Add(vp.Data(), sizeof(float) * 16);
  h.Add(camera.backgroundColor);
  h.Add(camera.clearFlags);
  RenderRegistry* reg = RenderRegistry::Find();
  if (reg) {
    if (Light* l = reg->MainLight()) {
      h.Add(l->Direction());
      h.Add(l->color);
      h.Add(l->intensity);
      h.Add(l->exposure);
      h.Add(l->ambientColor);
    }
    for (MeshRenderer* r : reg->Renderers()) {
      if (!r->IsVisible() || !Shows(camera, r->GetNode())) continue;
      auto mesh = r->RenderMesh();
      if (!mesh) continue;
      const Mesh* m = mesh.get();
      h.Add(m);
      h.Add(mesh->version);
      Matrix4 model = r->LocalToWorld();
      h.Add(model.Data(), sizeof(float) * 16);
      const Material* mat = r->DrawMaterial().get();
      h.Add(mat);
      h.Add(mat->color);
      h.Add(mat->mainTextureOffset);
      h.Add(mat->mainTextureScale);
      auto tex = mat->MainTexture();
      h.Add(tex.get());
      if (tex) h.Add(tex->version);
      if (PaintSurface* paint = r->GetComponent<PaintSurface>())
        if (auto painted = paint->GetTexture()) h.Add(painted->version);
    }
  }
  // The second bound keeps the index valid if firstScreenItem lies past the end of the list.
  for (size_t i = 0; i < ui.firstScreenItem && i < ui.items.size(); ++i) {
    const UiDrawItem& item = ui.items[i];
    if (!Shows(camera, item.node)) continue;
    h.Add(item.corners.data(), sizeof(Vector3) * item.corners.size());
    h.Add(item.color);
    h.Add(item.texture.get());
    // The length goes first so that neighbouring texts "ab", "c" and "a", "bc" feed different
    // bytes.
    h.Add(item.text.size());
    h.Add(item.text.data(), item.text.size());
  }
  if (ParticleWorld* world = ParticleWorld::Find()) {
    std::vector<ParticleBillboard> batch;
    for (ParticleEffect* e : world->Effects()) {
      if (!Shows(camera, e->GetNode())) continue;
      batch.clear();
      e->CollectBillboards(batch);
      for (const ParticleBillboard& b : batch) h.Add(b);
    }
  }
  return h.value;
}

uint64_t ScreenSignature(const UiDrawList& ui) {
  Hash h;
  for (size_t i = ui.firstScreenItem; i < ui.items.size(); ++i) {
    const UiDrawItem& item = ui.items[i];
    h.Add(item.kind);
    h.Add(item.corners.data(), sizeof(Vector3) * item.corners.size());
    h.Add(item.color);
    h.Add(item.texture.get());
    if (item.texture) h.Add(item.texture->version);
    for (const UiVertex& v : item.vertices) {
      h.Add(v.position);
      h.Add(v.uv);
    }
    h.Add(item.text.size());
    h.Add(item.text.data(), item.text.size());
    h.Add(item.fontSize);
    h.Add(item.alignment);
    h.Add(item.wrap);
    h.Add(item.fontStyle);
    h.Add(item.lineSpacing);
    h.Add(item.localSize);
    h.Add(item.pixelScale);
  }
  // A hash of 0 becomes 1, which leaves 0 free to mean no signature.
  return h.value ? h.value : 1;
}

}  // namespace hf::app
