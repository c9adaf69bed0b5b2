#pragma once
// The shadow map of the first light: depth of every lit opaque mesh seen along the light, over
// a box around them (engine/render/Lighting.h). Kept while nothing that casts moves.

#include <cstdint>
#include <unordered_map>

#include "app/desktop/Gl.h"
#include "engine/core/Math.h"

namespace hf {
class MeshRenderer;
}

namespace hf::app {

class GpuCache;
struct DepthProgram;

class ShadowPass {
 public:
  ShadowPass() = default;
  ~ShadowPass();
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;

  /// Makes the map, `mapSize` texels a side, lowered to what the driver allows and to 0 when it
  /// cannot draw one. Without shadows (0) a one-texel map stands behind the lit shader's sampler.
  void Setup(int& mapSize);
  /// Brings the map up to this frame's casters and light.
  void Draw(int mapSize, GpuCache& cache, const DepthProgram& program);

  /// The map holds this frame's casters.
  bool Ready() const { return ready_; }
  /// The depth texture, compared on lookup.
  GLuint Texture() const { return tex_; }
  /// World to map texture coordinates and depth (0..1).
  const Matrix4& Matrix() const { return matrix_; }
  /// World size of a map texel.
  float TexelWorld() const { return texelWorld_; }
  float Strength() const { return strength_; }

 private:
  /// Draws the map; false when nothing casts or the light has none.
  bool DrawMap(GpuCache& cache, const DepthProgram& program);

  struct Track {
    uint64_t signature;  // its mesh and pose
    int stillFrames;     // frames in a row with that signature
  };
  /// Frames a caster stays unchanged before it joins the map of what stands still.
  static constexpr int kSettleFrames = 30;

  GLuint fbo_ = 0, tex_ = 0;
  GLuint stillFbo_ = 0, stillTex_ = 0;  // the casters that stand still
  int mapSize_ = 0;
  bool ready_ = false, stillReady_ = false;
  uint64_t signature_ = 0;       // what the map was drawn from: casters, their poses, the light
  uint64_t stillSignature_ = 0;  // the same for the still ones' map
  std::unordered_map<const MeshRenderer*, Track> tracks_;
  Matrix4 matrix_;
  float texelWorld_ = 0;
  float strength_ = 0;
};

}  // namespace hf::app
