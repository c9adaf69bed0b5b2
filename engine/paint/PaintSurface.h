#pragma once
// A surface that can be painted: a coverage grid over the texture coordinates
// of its node's mesh, and a texture showing the paint over the base colour for
// the renderer to draw on that mesh (its version goes up whenever pixels change).
//
// What counts towards coverage: the texels marked in `mask` (bright and opaque:
// (r + g + b) / 3 x a of at least one half) are the patches still to paint; without
// a mask, every texel under the mesh's texture coordinates counts (every texel
// when there is no mesh). Paint lands only while the surface is enabled and its
// node is active; the node needs a collider for brushes to find it.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace hf {

class PaintSurface : public Component {
  HF_COMPONENT(PaintSurface, Component)
  HF_FIELDS(PaintSurface, resolution, mask, baseColor, baseTexture, mesh)

 public:
  /// Texels along each side of the coverage grid and of the painted texture (8..2048).
  int resolution = 256;
  /// Marks the patches to paint; optional.
  std::shared_ptr<Texture> mask;
  /// The unpainted look: `baseTexture` (optional) tinted by `baseColor`.
  Color baseColor = Color::White();
  std::shared_ptr<Texture> baseTexture;
  /// The mesh whose texture coordinates are painted; when null, the node's
  /// MeshCollider mesh, else its MeshRenderer mesh.
  std::shared_ptr<Mesh> mesh;

  /// True while paint lands (enabled, node active).
  bool IsPaintable() const { return IsActiveAndEnabled(); }
  /// Paints a disc of `radius` (in texture coordinates, 1 = the texture's width) at
  /// `uv`; returns the number of texels newly painted. Ignores the enabled flag:
  /// brushes check it.
  int PaintAt(Vector2 uv, float radius, Color color);
  /// Paints discs along the segment from `from` to `to`, so a fast stroke leaves no gaps.
  int PaintLine(Vector2 from, Vector2 to, float radius, Color color);
  /// Painted share of the texels that count, 0..1 (1 when none count).
  float Coverage() const;
  /// True if the texel under `uv` is painted.
  bool IsPaintedAt(Vector2 uv) const;
  /// True if the texel under `uv` counts towards coverage (marked by the mask, or under the mesh).
  bool CountsAt(Vector2 uv) const;
  /// Takes up changed `resolution`, `mask`, base or mesh (the grid is made on
  /// first use); forgets all paint.
  void Rebuild();

  /// The painted texture (resolution x resolution), made on first use.
  const std::shared_ptr<Texture>& GetTexture();
  /// The mesh painted on (see `mesh`), or null.
  std::shared_ptr<Mesh> PaintedMesh() const;
  /// Texture coordinate where `ray` crosses the painted mesh; false when it misses.
  bool TextureCoordAt(const Ray& ray, Vector2& uv) const;

  void Validate(ValidationReport& report) const override;

 private:
  void Build();
  void EnsureBuilt() const;
  int Index(Vector2 uv) const;
  Color BaseAt(int x, int y) const;

  mutable bool built_ = false;
  int size_ = 0;
  std::vector<uint8_t> counts_;   // 1 where the texel counts towards coverage
  std::vector<uint8_t> painted_;  // 1 where paint has landed
  int countedTotal_ = 0;
  int countedPainted_ = 0;
  std::shared_ptr<Texture> texture_;
};

}  // namespace hf
