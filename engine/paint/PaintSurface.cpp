/*
 * Keeps three grids of one size in step: which texels count, which are painted, and the pixels
 * shown. Build() fills them on the first call that needs them. Painting then turns texels from
 * unpainted to painted and keeps a running tally, so Coverage() is a division, not a scan. A
 * changed resolution or mask has no effect on a built grid until Rebuild(), which drops the paint.
 * Ray lookup and validation use the mesh and settings without building the grid.
 */
#include "engine/paint/PaintSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshRaycast.h"
#include "engine/render/MeshRenderer.h"

namespace hf {

namespace {
constexpr int kMinResolution = 8;
constexpr int kMaxResolution = 2048;

bool UsableTexture(const Texture& t) {
  // The samplers index pixels without bounds checks and rely on this exact four-bytes-per-texel
  // match.
  return t.width > 0 && t.height > 0 && t.pixels.size() == size_t(t.width) * size_t(t.height) * 4;
}

// Nearest texel of `t` at `uv`, clamped, as bytes.
const uint8_t* TexelAt(const Texture& t, Vector2 uv) {
  int x = std::clamp(int(std::floor(uv.x * float(t.width))), 0, t.width - 1);
  int y = std::clamp(int(std::floor(uv.y * float(t.height))), 0, t.height - 1);
  return &t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
}

// lround(Clamp01(v) * 255) without the library call: the float product plus a half
// is exact in double, so truncating it rounds halves up just as lround does.
uint8_t ToByte(float v) {
  float s = Mathf::Clamp01(v) * 255.0f;
  // A NaN fails the comparison and becomes 0 instead of reaching an undefined conversion. As an
  // example of rounding, 0.5 gives 127.5 and then 128.
  return s >= 0 ? uint8_t(int(double(s) + 0.5)) : uint8_t(0);
}

// The texel TexelAt picks along one axis of `t` for each of `cells` cells (the
// same arithmetic), worked out once for a whole surface.
std::vector<int> TexelIndices(int cells, int textureSize) {
  std::vector<int> out(size_t(std::max(cells, 0)));
  for (int i = 0; i < cells; ++i) {
    // Samples at cell centres: 4 cells over 8 texels pick 1, 3, 5, 7, and over 2 texels pick 0, 0,
    // 1, 1.
    float uv = (float(i) + 0.5f) / float(cells);
    out[size_t(i)] = std::clamp(int(std::floor(uv * float(textureSize))), 0, textureSize - 1);
  }
  return out;
}

// Marks the texels whose centres lie inside the mesh's texture-coordinate triangles.
int RasterizeUvs(const Mesh& mesh, int size, std::vector<uint8_t>& out) {
  int marked = 0;
  // An index past the end of the coordinate list reads as (0, 0) rather than out of bounds.
  auto uvAt = [&](uint32_t i) { return i < mesh.uvs.size() ? mesh.uvs[i] : Vector2{}; };
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    Vector2 a = uvAt(mesh.indices[t]) * float(size), b = uvAt(mesh.indices[t + 1]) * float(size),
            c = uvAt(mesh.indices[t + 2]) * float(size);
    // Twice the signed area; its sign gives the winding, so triangles of either orientation are
    // accepted.
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // A triangle collapsed to a point would give zero for all three edge values everywhere and
    // mark its whole bounding box.
    if (std::fabs(area) < 1e-12f) continue;
    // Coordinates outside 0..1 are not wrapped: the box is cut to the grid and the parts beyond it
    // mark nothing.
    int x0 = std::clamp(int(std::floor(std::min({a.x, b.x, c.x}))), 0, size - 1);
    int x1 = std::clamp(int(std::ceil(std::max({a.x, b.x, c.x}))), 0, size - 1);
    int y0 = std::clamp(int(std::floor(std::min({a.y, b.y, c.y}))), 0, size - 1);
    int y1 = std::clamp(int(std::ceil(std::max({a.y, b.y, c.y}))), 0, size - 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        Vector2 p{float(x) + 0.5f, float(y) + 0.5f};
        float w0 = (b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x);
        float w1 = (c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x);
        float w2 = (a.x - p.x) * (b.y - p.y) - (a.y - p.y) * (b.x - p.x);
        // Inside, the three edge values share the area's sign. For corners (0,0), (8,0), (0,8) the
        // centre (0.5, 0.5) gives 56, 4 and 4, which add up to the area value 64. Zero is
        // accepted, so neighbours may both claim a shared edge; the test on the cell keeps it from
        // being counted twice.
        bool inside = area > 0 ? (w0 >= 0 && w1 >= 0 && w2 >= 0) : (w0 <= 0 && w1 <= 0 && w2 <= 0);
        uint8_t& cell = out[size_t(y) * size_t(size) + size_t(x)];
        if (inside && !cell) {
          cell = 1;
          ++marked;
        }
      }
  }
  return marked;
}
}  // namespace

// A collider that has no mesh does not end the search; the renderer is still tried.
std::shared_ptr<Mesh> PaintSurface::PaintedMesh() const {
  if (mesh) return mesh;
  if (auto* mc = GetComponent<MeshCollider>()) {
    if (auto m = mc->SharedMesh()) return m;
  }
  if (auto* r = GetComponent<MeshRenderer>()) return r->mesh;
  return nullptr;
}

void PaintSurface::EnsureBuilt() const {
  // The cast lets const queries such as Coverage() trigger the build.
  if (!built_) const_cast<PaintSurface*>(this)->Build();
}

void PaintSurface::Rebuild() {
  built_ = false;
  Build();
}

void PaintSurface::Build() {
  // Set even if the settings prove bad: each problem below falls back to a usable grid, so the
  // build is not repeated on every call.
  built_ = true;
  const std::string where = "PaintSurface on " + (GetNode() ? GetNode()->Path() : std::string("?"));
  if (resolution < kMinResolution || resolution > kMaxResolution)
    Log::ErrorOnce(where + ": resolution " + std::to_string(resolution) + " is outside 8..2048; using " +
                   std::to_string(std::clamp(resolution, kMinResolution, kMaxResolution)));
  // Kept apart from `resolution`, so changing that field later cannot push indices outside the
  // grids already allocated.
  size_ = std::clamp(resolution, kMinResolution, kMaxResolution);
  const size_t cells = size_t(size_) * size_t(size_);
  counts_.assign(cells, 0);
  painted_.assign(cells, 0);
  countedPainted_ = 0;
  countedTotal_ = 0;

  bool fromMask = false;
  if (mask) {
    if (UsableTexture(*mask)) {
      fromMask = true;
      const std::vector<int> mx = TexelIndices(size_, mask->width), my = TexelIndices(size_, mask->height);
      for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
          const uint8_t* p = &mask->pixels[(size_t(my[size_t(y)]) * size_t(mask->width) + size_t(mx[size_t(x)])) * 4];
          // White at alpha 128 gives about 0.502 and counts; opaque (200, 100, 80) gives about
          // 0.497 and does not.
          float brightness = (float(p[0]) + float(p[1]) + float(p[2])) / (3 * 255.0f) * (float(p[3]) / 255.0f);
          if (brightness >= 0.5f) {
            counts_[size_t(y) * size_t(size_) + size_t(x)] = 1;
            ++countedTotal_;
          }
        }
      // A usable mask that marks nothing stays in force: the mesh fallback is skipped and
      // Coverage() reports 1.
      if (countedTotal_ == 0)
        Log::ErrorOnce(where + ": mask \"" + mask->Name() + "\" marks no texel; there is nothing to paint");
    } else {
      Log::ErrorOnce(where + ": mask \"" + mask->Name() + "\" has no usable pixels; every texel counts");
    }
  }
  if (!fromMask) {
    auto m = PaintedMesh();
    if (m && !m->uvs.empty()) countedTotal_ = RasterizeUvs(*m, size_, counts_);
    // Also reached when the mesh's triangles cover no texel centre.
    if (countedTotal_ == 0) {
      std::fill(counts_.begin(), counts_.end(), uint8_t(1));
      countedTotal_ = int(cells);
    }
  }

  // The texture object is reused on a rebuild, so holders of the pointer from GetTexture() see the
  // new size and pixels.
  if (!texture_) texture_ = std::make_shared<Texture>();
  texture_->SetName("paint:" + (GetNode() ? GetNode()->Path() : std::string()));
  texture_->width = size_;
  texture_->height = size_;
  texture_->pixels.assign(cells * 4, 0);
  texture_->wrap = TextureWrap::Clamp;
  if (baseTexture && !UsableTexture(*baseTexture))
    Log::ErrorOnce(where + ": base texture \"" + baseTexture->Name() + "\" has no usable pixels; using the base colour");
  // As BaseAt, for every texel at once.
  uint8_t* px = texture_->pixels.data();
  // The result must match BaseAt(), because PaintAt() blends over that value instead of reading
  // these pixels back.
  if (baseTexture && UsableTexture(*baseTexture)) {
    const Texture& base = *baseTexture;
    const std::vector<int> bx = TexelIndices(size_, base.width), by = TexelIndices(size_, base.height);
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x, px += 4) {
        const uint8_t* p = &base.pixels[(size_t(by[size_t(y)]) * size_t(base.width) + size_t(bx[size_t(x)])) * 4];
        Color c = baseColor * Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        px[0] = ToByte(c.r), px[1] = ToByte(c.g), px[2] = ToByte(c.b), px[3] = ToByte(c.a);
      }
  } else {
    const uint8_t c[4] = {ToByte(baseColor.r), ToByte(baseColor.g), ToByte(baseColor.b), ToByte(baseColor.a)};
    for (size_t i = 0; i < cells; ++i, px += 4) px[0] = c[0], px[1] = c[1], px[2] = c[2], px[3] = c[3];
  }
  texture_->MarkChanged();
}

// Reads the base fields as they are now, so a change made without Rebuild() shows only beneath
// translucent paint on newly painted texels.
Color PaintSurface::BaseAt(int x, int y) const {
  Color c = baseColor;
  if (baseTexture && UsableTexture(*baseTexture)) {
    const uint8_t* p = TexelAt(*baseTexture, {(float(x) + 0.5f) / float(size_), (float(y) + 0.5f) / float(size_)});
    c = c * Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  return c;
}

int PaintSurface::Index(Vector2 uv) const {
  // Written as a negated range test so that NaN also gives -1.
  if (!(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1)) return -1;
  // A coordinate of exactly 1 belongs to the last texel: at size 256 it gives 256, cut to 255.
  int x = std::min(int(uv.x * float(size_)), size_ - 1);
  int y = std::min(int(uv.y * float(size_)), size_ - 1);
  return y * size_ + x;
}

int PaintSurface::PaintAt(Vector2 uv, float radius, Color color) {
  EnsureBuilt();
  // The negated test also rejects a NaN radius. A finite centre off the surface is allowed, since
  // the disc may still reach onto it.
  if (!(radius > 0) || !std::isfinite(uv.x) || !std::isfinite(uv.y)) return 0;
  const float r = radius * float(size_);  // in texels
  const float cx = uv.x * float(size_), cy = uv.y * float(size_);
  // A disc wholly off the grid leaves an empty range: at size 256, uv.x = 2 with radius 0.05 gives
  // x0 = 499 and x1 = 255.
  int x0 = std::max(0, int(std::floor(cx - r))), x1 = std::min(size_ - 1, int(std::ceil(cx + r)));
  int y0 = std::max(0, int(std::floor(cy - r))), y1 = std::min(size_ - 1, int(std::ceil(cy + r)));
  const bool onSurface = uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1;
  // Picks the same texel as Index(), so IsPaintedAt() is true for a point on the surface once it
  // has been painted.
  const int ux = std::clamp(int(std::floor(cx)), 0, size_ - 1), uy = std::clamp(int(std::floor(cy)), 0, size_ - 1);
  int fresh = 0;
  bool changed = false;
  // At alpha 0 the texels still become painted and count; only their look stays the same.
  const float a = Mathf::Clamp01(color.a);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      // The texel under the point always takes paint, however small the brush.
      bool under = onSurface && x == ux && y == uy;
      if (dx * dx + dy * dy > r * r && !under) continue;
      size_t i = size_t(y) * size_t(size_) + size_t(x);
      // The first paint stays: a later pass, even in another colour, changes nothing, so the
      // overlapping discs of a translucent stroke do not build up.
      if (painted_[i]) continue;
      painted_[i] = 1;
      changed = true;
      ++fresh;
      // Texels that do not count still take paint and add to the returned number, but not to
      // coverage.
      if (counts_[i]) ++countedPainted_;
      // Paint covers the base by its own opacity.
      Color c = Color::Lerp(BaseAt(x, y), Color{color.r, color.g, color.b, 1}, a);
      uint8_t* px = &texture_->pixels[i * 4];
      px[0] = ToByte(c.r), px[1] = ToByte(c.g), px[2] = ToByte(c.b), px[3] = ToByte(c.a);
    }
  // One mark per disc, and none when it lands only on old paint.
  if (changed) texture_->MarkChanged();
  return fresh;
}

int PaintSurface::PaintLine(Vector2 from, Vector2 to, float radius, Color color) {
  if (!(radius > 0)) return 0;
  float length = Vector2::Distance(from, to);
  // Discs are at most half a radius apart: length 0.5 with radius 0.125 gives 8 steps and 9 discs,
  // both ends included. The minimum of 1 keeps the division below valid when the two points
  // coincide.
  int steps = std::max(1, int(std::ceil(length / (radius * 0.5f))));
  int fresh = 0;
  for (int i = 0; i <= steps; ++i) fresh += PaintAt(Vector2::Lerp(from, to, float(i) / float(steps)), radius, color);
  return fresh;
}

float PaintSurface::Coverage() const {
  EnsureBuilt();
  return countedTotal_ > 0 ? float(countedPainted_) / float(countedTotal_) : 1.0f;
}

bool PaintSurface::IsPaintedAt(Vector2 uv) const {
  EnsureBuilt();
  int i = Index(uv);
  // Points off the surface give -1 and report false.
  return i >= 0 && painted_[size_t(i)];
}

bool PaintSurface::CountsAt(Vector2 uv) const {
  EnsureBuilt();
  int i = Index(uv);
  return i >= 0 && counts_[size_t(i)];
}

const std::shared_ptr<Texture>& PaintSurface::GetTexture() {
  EnsureBuilt();
  return texture_;
}

bool PaintSurface::TextureCoordAt(const Ray& ray, Vector2& uv) const {
  auto m = PaintedMesh();
  if (!m || m->uvs.empty() || !GetNode()) return false;
  MeshRayHit hit;
  // No distance limit applies here, and `uv` is written only on a hit.
  if (!RaycastMesh(*m, GetNode()->LocalToWorldMatrix(), ray, std::numeric_limits<float>::infinity(), hit)) return false;
  uv = hit.textureCoord;
  return true;
}

void PaintSurface::Validate(ValidationReport& report) const {
  // Build() carries on with a clamped value in this case; validation reports it as a fault.
  if (resolution < kMinResolution || resolution > kMaxResolution)
    report.Fault(GetNode(), "PaintSurface: resolution must be within 8..2048");
  // PaintAt() itself works without a collider.
  if (!GetComponent<Collider>()) report.Fault(GetNode(), "PaintSurface: needs a collider on its node to be painted");
  auto m = PaintedMesh();
  if (!m) report.Fault(GetNode(), "PaintSurface: no mesh (set `mesh`, or give the node a mesh collider or renderer)");
  else if (m->uvs.empty()) report.Fault(GetNode(), "PaintSurface: mesh \"" + m->Name() + "\" has no texture coordinates");
}

HF_REGISTER_COMPONENT(PaintSurface)

}  // namespace hf
