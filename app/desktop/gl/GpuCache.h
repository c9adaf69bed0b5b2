#pragma once
// GPU copies of meshes and textures, made on first use and refreshed when the data's version
// changes; copies whose data is gone are dropped by Sweep.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "app/desktop/Gl.h"
#include "engine/core/Math.h"

namespace hf {
class Mesh;
class Texture;
}  // namespace hf

namespace hf::app {

class TextureTargets;

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
  uint64_t version = 0;
  std::weak_ptr<const Mesh> owner;
  Vector3 lo, hi;  // bounds in mesh space
};

class GpuCache {
 public:
  /// Render textures are looked up in `targets`, which outlives the cache.
  explicit GpuCache(TextureTargets& targets) : targets_(targets) {}
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  /// Makes the built-in textures (needs a current context).
  void Setup();
  /// The mesh's vertex array, with its triangles' indices; `count` may be 0.
  const GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
  GLuint MeshVao(const std::shared_ptr<const Mesh>& mesh, GLsizei& count);
  /// The texture's GPU copy; White() for none or for one without (enough) pixels.
  GLuint TextureId(const std::shared_ptr<const Texture>& texture);
  /// One opaque white texel: untextured drawing.
  GLuint White() const { return white_; }
  /// A soft round dot for particles that have no sprite of their own.
  GLuint Dot() const { return dot_; }
  /// Drops the copies whose data is gone.
  void Sweep();

 private:
  struct GpuTexture {
    GLuint tex = 0;
    uint64_t version = 0;
    std::weak_ptr<const Texture> owner;
  };
  TextureTargets& targets_;
  GLuint white_ = 0, dot_ = 0;
  // Filtered between the two nearest sizes of a texture as well as within each; a software
  // rasteriser reads the nearer one only (half the texel reads of every textured pixel, the
  // picture the same to the eye).
  bool blendSizes_ = true;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
};

}  // namespace hf::app
