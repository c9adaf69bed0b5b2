/*
 * Collects the billboards of the effects on the camera's layers, sorts them by distance and draws
 * them as quads through the Canvas2D with the camera's matrix set. All effects share one sorted
 * list, so the particles of overlapping effects interleave correctly.
 */
#include "app/desktop/gl/ParticlePass.h"

#include <algorithm>
#include <vector>

#include "app/desktop/gl/Canvas2D.h"
#include "app/desktop/gl/GpuCache.h"
#include "engine/camera/Camera.h"
#include "engine/core/Node.h"
#include "engine/particles/ParticleWorld.h"

namespace hf::app {

void DrawParticles(Camera& camera, GpuCache& cache, Canvas2D& canvas) {
  ParticleWorld* world = ParticleWorld::Find();
  if (!world || world->Effects().empty()) return;
  Node* eye = camera.GetNode();
  Vector3 right = eye->Right(), up = eye->Up(), at = eye->Position();
  struct Sprite {
    ParticleBillboard b;
    GLuint texture;
    float distance;
  };
  std::vector<Sprite> sprites;
  std::vector<ParticleBillboard> batch;
  for (ParticleEffect* e : world->Effects()) {
    if (!((camera.cullingMask >> e->GetNode()->Layer()) & 1)) continue;
    batch.clear();
    e->CollectBillboards(batch);
    // A Square effect is plain white even when it has a texture; otherwise a missing texture means
    // the soft dot.
    GLuint tex = e->sprite == ParticleSprite::Square ? cache.White() : e->texture ? cache.TextureId(e->texture) : cache.Dot();
    for (auto& b : batch) sprites.push_back({b, tex, Vector3::Distance(at, b.position)});
  }
  // Far to near, so nearer particles blend over farther ones.
  std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.distance > b.distance; });
  Matrix4 vp = camera.ViewProjectionMatrix();
  canvas.SetViewProj(&vp);
  glEnable(GL_DEPTH_TEST);
  for (auto& s : sprites) {
    Quad q{{}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    // Corners built from the camera's own right and up axes make the quad face it.
    s.b.Corners(right, up, q.corners);
    canvas.DrawQuad(q, s.texture, s.b.color);
  }
  // The matrix is a local, so the canvas is given null before it goes out of scope.
  canvas.SetViewProj(nullptr);
}

}  // namespace hf::app
