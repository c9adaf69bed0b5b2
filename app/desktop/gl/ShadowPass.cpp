#include "app/desktop/gl/ShadowPass.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "app/desktop/gl/GpuCache.h"
#include "app/desktop/gl/Shaders.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Light.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace hf::app {

namespace {

// Maps clip space (-1..1) onto texture coordinates and depth (0..1).
Matrix4 ClipToTexture() {
  Matrix4 b;
  for (int i = 0; i < 3; ++i) {
    b.m[i][i] = 0.5f;
    b.m[3][i] = 0.5f;
  }
  return b;
}

}  // namespace

ShadowPass::~ShadowPass() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &tex_);
  glDeleteFramebuffers(1, &stillFbo_);
  glDeleteTextures(1, &stillTex_);
}

namespace {

// A depth texture compared on lookup, outside it in the light, with a framebuffer around it;
// false when the driver cannot draw one.
bool MakeMap(int size, GLuint& tex, GLuint& fbo) {
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Outside the map is in the light (ES has no border: the mesh shader says so itself).
#if HF_GL_ES
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#else
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float border[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
#endif
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok) {
    ClearDepth(1);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

}  // namespace

void ShadowPass::Setup(int& mapSize) {
  // Even without shadows the lit shader's shadow sampler needs a depth texture behind it.
  int size = mapSize > 0 ? mapSize : 1;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  size = std::min(size, static_cast<int>(maxSize));
  if (mapSize > 0) mapSize = size;
  bool ok = MakeMap(size, tex_, fbo_) && (mapSize == 0 || MakeMap(size, stillTex_, stillFbo_));
  if (!ok && mapSize > 0) {
    Log::Info("the driver cannot draw a shadow map; drawing without shadows");
    mapSize = 0;
  }
}

void ShadowPass::Draw(int mapSize, GpuCache& cache, const DepthProgram& program) {
  mapSize_ = mapSize;
  ready_ = DrawMap(cache, program);
}

bool ShadowPass::DrawMap(GpuCache& cache, const DepthProgram& program) {
  RenderRegistry* reg = RenderRegistry::Find();
  Light* light = reg ? reg->MainLight() : nullptr;
  if (!mapSize_ || !light || !light->shadows || light->shadowStrength <= 0) return false;
  // What some camera draws casts; a layer no camera shows stays out of the light's way.
  int layers = 0;
  for (Camera* cam : reg->Cameras()) layers |= cam->cullingMask;
  struct Caster {
    GLuint vao;
    GLsizei count;
    Matrix4 model;
    float top;  // highest world point
    const Mesh* mesh;
    decltype(Mesh::version) version;  // skinned and painted meshes change in place
    const MeshRenderer* renderer;
    bool moving;  // changed within the last kSettleFrames frames
  };
  std::vector<Caster> casters;
  Vector3 lo, hi;
  for (MeshRenderer* r : reg->Renderers()) {
    if (!r->IsVisible() || !r->castShadows || !((layers >> r->GetNode()->Layer()) & 1)) continue;
    if (!LookOf(*r->DrawMaterial()).shadowed) continue;
    auto mesh = r->RenderMesh();
    if (!mesh || mesh->indices.empty()) continue;
    const GpuMesh& g = cache.Upload(mesh);
    if (!g.count) continue;
    Matrix4 model = r->LocalToWorld();
    float top = 0;
    for (int i = 0; i < 8; ++i) {
      Vector3 p = model.MultiplyPoint({(i & 1) ? g.hi.x : g.lo.x, (i & 2) ? g.hi.y : g.lo.y, (i & 4) ? g.hi.z : g.lo.z});
      if (casters.empty() && i == 0) lo = hi = p;
      top = i == 0 ? p.y : std::max(top, p.y);
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], p[k]);
        hi[k] = std::max(hi[k], p[k]);
      }
    }
    casters.push_back({g.vao, g.count, model, top, mesh.get(), mesh->version, r, false});
  }
  if (casters.empty()) return false;
  // A still room keeps last frame's map: redrawing every caster's depth is a good part of a
  // software rasteriser's frame, and at rest nothing that casts moves. While something moves
  // (a hand, balloons), what stands still is kept in a map of its own, copied under the movers.
  struct Hash {
    uint64_t value = 1469598103934665603ull;
    void Add(const void* data, size_t n) {
      const auto* b = static_cast<const unsigned char*>(data);
      for (size_t i = 0; i < n; ++i) value = (value ^ b[i]) * 1099511628211ull;
    }
  };
  const Vector3 dir = light->Direction();
  const int size = mapSize_;
  ShadowView v = FitShadowView(dir, lo, hi, size);
  Hash all, still;
  for (Hash* h : {&all, &still}) {
    h->Add(&dir, sizeof dir);
    h->Add(&size, sizeof size);
    h->Add(v.viewProj.Data(), sizeof(float) * 16);
  }
  std::unordered_map<const MeshRenderer*, Track> tracks;
  tracks.reserve(casters.size());
  bool anyMoving = false;
  for (Caster& c : casters) {
    Hash one;
    one.Add(&c.vao, sizeof c.vao);
    one.Add(&c.count, sizeof c.count);
    one.Add(c.model.Data(), sizeof(float) * 16);
    one.Add(&c.mesh, sizeof c.mesh);
    one.Add(&c.version, sizeof c.version);
    Track t{one.value, 0};
    auto was = tracks_.find(c.renderer);
    if (was != tracks_.end() && was->second.signature == t.signature) t.stillFrames = was->second.stillFrames + 1;
    tracks[c.renderer] = t;
    c.moving = t.stillFrames < kSettleFrames;
    anyMoving |= c.moving;
    all.Add(&t.signature, sizeof t.signature);
    all.Add(&c.moving, sizeof c.moving);
    if (!c.moving) still.Add(&t.signature, sizeof t.signature);
  }
  tracks_ = std::move(tracks);
  strength_ = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  if (ready_ && all.value == signature_) return true;
  signature_ = all.value;
  matrix_ = ClipToTexture() * v.viewProj;
  texelWorld_ = v.texelWorld;
  // With the light from above, what lies flat at the very bottom (the floor) can shade
  // nothing else; left out of the map it costs nothing, though the map still covers it.
  float floorTop = dir.y < 0 ? lo.y + 0.01f : -1e30f;

  glViewport(0, 0, size, size);
  glDepthMask(GL_TRUE);
  ClearDepth(1);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Both faces: sheets and open shapes cast too. The slope-scaled offset keeps a surface
  // from shadowing itself where the light grazes it.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(program.id);
  glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, v.viewProj.Data());
  auto draw = [&](bool moving) {
    for (const Caster& c : casters) {
      if (c.top <= floorTop || c.moving != moving) continue;
      glUniformMatrix4fv(program.model, 1, GL_FALSE, c.model.Data());
      glBindVertexArray(c.vao);
      glDrawElements(GL_TRIANGLES, c.count, GL_UNSIGNED_INT, nullptr);
    }
  };
  if (!stillReady_ || still.value != stillSignature_) {
    stillSignature_ = still.value;
    stillReady_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
    glClear(GL_DEPTH_BUFFER_BIT);
    draw(false);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (anyMoving) draw(true);
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return true;
}

}  // namespace hf::app
