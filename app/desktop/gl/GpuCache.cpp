/*
 * Keeps GPU copies of meshes and textures, made when first asked for and refreshed when the
 * source's version changes. Entries are keyed by the source's address and hold an owner reference
 * that can expire, which is how a dead source is noticed. Sweep then frees what dead sources left
 * behind. Setup comes before any lookup, as it makes the white texture that TextureId falls back
 * on, and all of it needs the GL context to be current.
 */
#include "app/desktop/gl/GpuCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/desktop/gl/PassTimer.h"
#include "app/desktop/gl/RenderTargets.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace hf::app {

GpuCache::~GpuCache() {
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t.tex);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &dot_);
}

void GpuCache::Setup() {
  blendSizes_ = !SoftwareRasteriser();
  const uint8_t whitePixel[4] = {255, 255, 255, 255};
  white_ = MakeColorTexture(1, 1, whitePixel, false);
  std::vector<uint8_t> dot(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Pixel centres are mapped to -1..1 around the middle: x = 0 gives 0.5 / 32 - 1, about
      // -0.98.
      float dx = (static_cast<float>(x) + 0.5f) / 32 - 1, dy = (static_cast<float>(y) + 0.5f) / 32 - 1;
      float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      uint8_t* p = &dot[static_cast<size_t>(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // Smooths the fall-off so that it has no crease at the centre or the rim: a = 0.5 gives 0.25
      // * 2 = 0.5, stored as 128. Colour stays white even where alpha is 0, so filtering brings in
      // no dark fringe.
      p[3] = static_cast<uint8_t>(std::lround(255 * a * a * (3 - 2 * a)));
    }
  dot_ = MakeColorTexture(64, 64, dot.data(), true);
}

// The mesh must not be null. The vertex array stays the cache's own, and the count has to be taken
// afresh with each call, as a new upload can change it.
GLuint GpuCache::MeshVao(const std::shared_ptr<const Mesh>& mesh, GLsizei& count) {
  const GpuMesh& g = Upload(mesh);
  count = g.count;
  return g.vao;
}

const GpuMesh& GpuCache::Upload(const std::shared_ptr<const Mesh>& mesh) {
  GpuMesh& g = meshes_[mesh.get()];
  bool stale = g.owner.expired();  // a new mesh may reuse a freed one's address
  // Changed mesh data is seen only through its version; an edit that leaves the number alone keeps
  // the old copy on the GPU.
  if (g.vao && !stale && g.version == mesh->version) return g;
  // A stale or outdated entry keeps its GL objects and only has their contents replaced.
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  g.owner = mesh;
  g.version = mesh->version;
  size_t n = mesh->positions.size();
  std::vector<float> v(n * 8);
  for (size_t i = 0; i < n; ++i) {
    Vector3 p = mesh->positions[i];
    // Normals and texture coordinates may be fewer than the positions; vertices without a normal
    // point straight up.
    Vector3 nm = i < mesh->normals.size() ? mesh->normals[i] : Vector3{0, 1, 0};
    Vector2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vector2{};
    float* d = &v[i * 8];
    d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = nm.x, d[4] = nm.y, d[5] = nm.z, d[6] = uv.x, d[7] = uv.y;
  }
  // Indices past the vertices would read outside the buffer; such triangles are dropped.
  std::vector<uint32_t> idx;
  idx.reserve(mesh->indices.size());
  // One or two indices left over at the end are ignored: 7 indices make two triangles.
  for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
    if (mesh->indices[i] < n && mesh->indices[i + 1] < n && mesh->indices[i + 2] < n)
      idx.insert(idx.end(), mesh->indices.begin() + static_cast<long>(i),
                 mesh->indices.begin() + static_cast<long>(i) + 3);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_DYNAMIC_DRAW);
  // The index buffer binding is stored in the vertex array, so it must be made while g.vao is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_DYNAMIC_DRAW);
  const GLsizei stride = sizeof(float) * 8;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 3));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 6));
  glBindVertexArray(0);
  // Counts the indices that were kept, not the mesh's own list, so a draw stays within the buffer.
  g.count = static_cast<GLsizei>(idx.size());
  mesh->Bounds(g.lo, g.hi);
  return g;
}

GLuint GpuCache::TextureId(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return white_;
  // A render texture is what its camera drew, already on the GPU.
  if (auto rt = std::dynamic_pointer_cast<const RenderTexture>(texture)) return targets_.Get(rt).fb.color;
  // GL would read width * height * 4 bytes whatever the vector holds, so too short a pixel array
  // gets the white texture. Widening to size_t first keeps the product from overflowing int.
  if (texture->width <= 0 || texture->height <= 0 ||
      texture->pixels.size() < static_cast<size_t>(texture->width) * texture->height * 4)
    return white_;
  GpuTexture& g = textures_[texture.get()];
  bool stale = g.owner.expired();
  if (g.tex && !stale && g.version == texture->version) return g.tex;
  if (!g.tex) glGenTextures(1, &g.tex);
  g.owner = texture;
  g.version = texture->version;
  glBindTexture(GL_TEXTURE_2D, g.tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Our rows run bottom up, as OpenGL's do.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels.data());
  bool point = texture->filter == TextureFilter::Point;
  // The upload replaces only the full-size level, so the smaller ones must be rebuilt each time.
  glGenerateMipmap(GL_TEXTURE_2D);
  // Without blendSizes_ a shrunken texture is read from the nearest mip level alone, 4 texels a
  // sample instead of 8 from two levels.
  GLint minify = point ? GL_NEAREST : blendSizes_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  GLint wrap = texture->wrap == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return g.tex;
}

// Frees the GL objects of sources that no longer exist; the cache does not keep a source alive.
// Names handed out earlier for those sources are invalid afterwards.
void GpuCache::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ebo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.tex);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace hf::app
