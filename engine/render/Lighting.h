#pragma once
// The renderer's lighting in plain numbers, so it can be checked without a GPU:
// the sRGB colour space, how each material look is drawn, the shadow map's view
// of the room and the order of see-through surfaces.
//
// Colours authored in content (materials, textures, lights) are sRGB. Lit
// surfaces are shaded in linear light and written back as sRGB; UI and flat
// (unlit) colours come out exactly as authored.

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace hf {

/// One channel, the exact sRGB curve (not a 2.2 power).
float SrgbToLinear(float c);
float LinearToSrgb(float c);
/// Red, green and blue converted; alpha is coverage and stays as it is.
Color SrgbToLinear(Color c);
Color LinearToSrgb(Color c);

/// How a material is drawn.
struct SurfaceLook {
  bool lit = false;       ///< shaded by the main light and the ambient
  bool blended = false;   ///< alpha-blended after the opaque meshes, far to near, no depth writes
  bool shadowed = false;  ///< casts into and receives from the shadow map
};
/// Lit and opaque: lit and shadowed. Lit with colour alpha below 1 (glass): lit and
/// blended, neither casting nor receiving shadow. Unlit: flat. Transparent: flat and blended.
SurfaceLook LookOf(const Material& m);

/// An orthographic view along the light that holds a box of the room, for the shadow map.
struct ShadowView {
  Matrix4 viewProj;       ///< world to the map's clip space (x, y, z in -1..1 inside)
  float texelWorld = 0;   ///< world size of one map texel (the longer side)
  Vector3 centre;         ///< of the box the view holds (after rounding)
  Vector3 halfExtent;     ///< of the view along the light's right, up and forward axes
};
/// Fits the view around the box [lo, hi] seen along `lightDir` (need not be unit length),
/// for a square map of `mapSize` texels. The box is first grown to whole steps of a
/// quarter metre and the view's centre falls on whole map texels, so the map stays put
/// while things move a little inside the room: shadow edges do not crawl.
ShadowView FitShadowView(Vector3 lightDir, Vector3 lo, Vector3 hi, int mapSize);

/// Indices of `centres` in drawing order for blended surfaces: far to near from `eye`
/// (what is nearer blends over what is behind); equal distances keep their list order.
std::vector<size_t> FarToNear(const std::vector<Vector3>& centres, Vector3 eye);

}  // namespace hf
