/*
 * Draws the meshes one camera sees into the bound framebuffer, in an opaque pass and then a
 * blended one. DrawMeshes first walks the registry, drops what is hidden, masked out or outside
 * the view, and sorts the rest into two lists, each with a parallel list of boxes or centres from
 * which its drawing order is made. Light and camera values are worked out once and handed to a
 * shader variant when it is first used. Meshes and textures come from the GpuCache, the shadow map
 * from the ShadowPass, so that map must hold this frame's shadows before the call.
 */
#include "app/desktop/gl/MeshPass.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "app/desktop/gl/GpuCache.h"
#include "app/desktop/gl/PassTimer.h"
#include "app/desktop/gl/Shaders.h"
#include "app/desktop/gl/ShadowPass.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Visibility.h"
#include "engine/core/Node.h"
#include "engine/paint/PaintSurface.h"
#include "engine/render/Light.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace hf::app {

namespace {

// Normals need the inverse transpose because an uneven scale would tilt them off the surface if
// they were moved like points. With a scale of (2, 1, 1) a normal's x is multiplied by 0.5, not by
// 2. The result is not of unit length.
void NormalMatrix(const Matrix4& model, float out[9]) {
  Matrix4 inv = model.Inverse();
  // Inverse transpose of the upper 3x3, column-major.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.m[r][c];
}

}  // namespace

// The point of a box farthest from the eye is one of its corners, so eight distances settle it,
// for turned boxes too. With the eye at (0, 2, 0), a floor from (-5, 0, -5) to (5, 0, 5) gives
// about 7.3 and a crate from (1, 0, 1) to (2, 1, 2) about 3.5, so the crate is drawn first.
std::vector<size_t> OpaqueOrder(const std::vector<OpaqueBox>& boxes, Vector3 eye) {
  std::vector<float> farthest(boxes.size(), 0.0f);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const OpaqueBox& b = boxes[i];
    // The three low bits of k choose hi or lo for x, y and z: k = 5 is (hi.x, lo.y, hi.z).
    for (int k = 0; k < 8; ++k) {
      Vector3 corner{(k & 1) ? b.hi.x : b.lo.x, (k & 2) ? b.hi.y : b.lo.y, (k & 4) ? b.hi.z : b.lo.z};
      farthest[i] = std::max(farthest[i], Vector3::Distance(b.model.MultiplyPoint(corner), eye));
    }
  }
  // Sorting indices leaves the boxes where they are, so the result can index a list parallel to
  // them, as DrawMeshes does with its opaque items.
  std::vector<size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return farthest[a] < farthest[b]; });
  return order;
}

void DrawMeshes(Camera& camera, GpuCache& cache, const Shaders& shaders, const ShadowPass& shadows, PassTimer& timer) {
  RenderRegistry* reg = RenderRegistry::Find();
  if (!reg) {
    // The caller's opaque pass is closed on this path too, so the timer is in no pass on return.
    timer.End();
    return;
  }
  // What a draw needs, gathered once while culling. The shared pointer keeps the mesh alive until
  // its draw.
  struct Item {
    MeshRenderer* renderer;
    std::shared_ptr<const Mesh> mesh;
    const Material* material;
    SurfaceLook look;
    Matrix4 model;
  };
  Matrix4 vp = camera.ViewProjectionMatrix();
  std::vector<Item> opaque, blended;
  // Blended surfaces by the middle of what they draw (a node's origin may sit at its foot or
  // corner); opaque ones near to far (OpaqueOrder), so hidden surfaces fail the depth test before
  // they are shaded.
  std::vector<Vector3> centres;
  std::vector<OpaqueBox> opaqueBoxes;
  for (MeshRenderer* r : reg->Renderers()) {
    if (!r->IsVisible()) continue;
    // One mask bit per layer: layer 3 is drawn when the mask has bit 3 (value 8) set.
    if (!((camera.cullingMask >> r->GetNode()->Layer()) & 1)) continue;
    auto mesh = r->RenderMesh();
    if (!mesh || mesh->indices.empty()) continue;
    // The upload comes before the view test because the test needs the bounds kept with the GPU
    // copy, so a mesh outside the view is uploaded as well.
    const GpuMesh& g = cache.Upload(mesh);
    Matrix4 model = r->LocalToWorld();
    // Behind the camera or beside the view: a software rasteriser would still transform and
    // clip every triangle of it.
    if (BoxOutsideView(vp * model, g.lo, g.hi)) continue;
    const Material* m = r->DrawMaterial().get();
    Item it{r, std::move(mesh), m, LookOf(*m), model};
    if (it.look.blended) centres.push_back(model.MultiplyPoint((g.lo + g.hi) * 0.5f));
    else opaqueBoxes.push_back({model, g.lo, g.hi});
    (it.look.blended ? blended : opaque).push_back(std::move(it));
  }
  Vector3 eye = camera.GetNode()->Position();
  std::vector<size_t> order = FarToNear(centres, eye);
  std::vector<size_t> opaqueOrder = OpaqueOrder(opaqueBoxes, eye);

  Vector3 lightDir{0.3f, -1.0f, 0.4f};
  lightDir = lightDir.Normalized();
  // Without a light, lit looks like unlit.
  Color lightColor{0, 0, 0, 1}, sky{1, 1, 1, 1}, ground{1, 1, 1, 1};
  // Exposure scales both the direct light and the ambient, intensity the direct light alone. With
  // intensity 2 and exposure 0.5 the direct light keeps its colour (k = 1) and the sky is halved;
  // a groundAmbient of 0.25 then makes the ground a quarter of that sky.
  if (Light* l = reg->MainLight()) {
    lightDir = l->Direction().Normalized();
    Color c = SrgbToLinear(l->color);
    float e = std::max(0.0f, l->exposure);
    float k = std::max(0.0f, l->intensity) * e;
    lightColor = {c.r * k, c.g * k, c.b * k, 1};
    Color a = SrgbToLinear(l->ambientColor);
    sky = {a.r * e, a.g * e, a.b * e, 1};
    float g = std::clamp(l->groundAmbient, 0.0f, 1.0f);
    ground = {sky.r * g, sky.g * g, sky.b * g, 1};
  }

  // Each variant gets this camera's and light's values the first time it is used.
  bool ready[kMeshVariants] = {};
  int current = -1;
  // Makes the variant current and returns its uniform locations. Uniform values stay with their
  // program when another is bound, so one upload per variant lasts the whole call; `ready` starts
  // empty in each call, so the next camera's values replace them.
  auto use = [&](int key) -> const MeshProgram& {
    const MeshProgram& p = shaders.mesh[key];
    if (key == current) return p;
    current = key;
    glUseProgram(p.id);
    if (ready[key]) return p;
    ready[key] = true;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, vp.Data());
    glUniform3f(p.lightDir, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(p.lightColor, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(p.sky, sky.r, sky.g, sky.b);
    glUniform3f(p.ground, ground.r, ground.g, ground.b);
    glUniform3f(p.eye, eye.x, eye.y, eye.z);
    glUniform1i(p.tex, 0);
    glUniform1i(p.shadowMap, 1);
    glUniformMatrix4fv(p.shadowMat, 1, GL_FALSE, shadows.Matrix().Data());
    glUniform1f(p.shadowTexel, shadows.TexelWorld());
    glUniform1f(p.shadowStrength, shadows.Strength());
    return p;
  };
  // The shadow map stays on unit 1 throughout. Unit 0 must be the active one afterwards, since
  // draw binds each item's texture to whichever unit is active.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows.Texture());
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);

  auto draw = [&](const Item& it) {
    GLsizei count = 0;
    GLuint vao = cache.MeshVao(it.mesh, count);
    if (!count) return;
    const Material& m = *it.material;
    // A paintable surface shows its paint in place of the material's main texture.
    PaintSurface* paint = it.renderer->GetComponent<PaintSurface>();
    GLuint tex = cache.TextureId(paint ? paint->GetTexture() : m.MainTexture());
    // Shadows need a lit surface that takes them and a map that is ready. TextureId returns
    // White() when there is nothing to sample, so that name selects the untextured variant.
    int key = (it.look.lit ? kLitVariant : 0) | (it.look.lit && it.look.shadowed && shadows.Ready() ? kShadowedVariant : 0) |
              (tex != cache.White() ? kTexturedVariant : 0);
    // The program has to be current before the uniforms below are set, as glUniform calls write to
    // the program in use.
    const MeshProgram& p = use(key);
    float nm[9];
    NormalMatrix(it.model, nm);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, it.model.Data());
    glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, nm);
    glUniform4f(p.uvST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
    Color c = SrgbToLinear(m.color);
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    // Glass shows the light a little even where the content gave it no gloss.
    float gloss = std::clamp(m.GetFloat("_Glossiness", it.look.blended ? 0.6f : 0.15f), 0.0f, 1.0f);
    glUniform1f(p.gloss, gloss);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
  };

  // Opaque surfaces write depth, which both hides later opaque ones and masks the blended pass.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (size_t i : opaqueOrder) draw(opaque[i]);
  timer.End();
  timer.Begin(Pass::Transparent);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 =
  // 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are tested against the opaque depth but write none, so one of them cannot cut
  // away another drawn after it.
  glDepthMask(GL_FALSE);
  for (size_t i : order) draw(blended[i]);
  // Depth writes go back on because the mask also governs glClear: left off, a later depth clear
  // would do nothing.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  timer.End();
}

}  // namespace hf::app
