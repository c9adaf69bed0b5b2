#pragma once
// A camera's meshes: opaque ones near to far, then blended ones far to near; lit ones in linear
// light (diffuse and a little specular, sky/ground ambient, the filtered shadow), skinned ones
// as the render area deformed them.

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace hf {
class Camera;
}

namespace hf::app {

class GpuCache;
class PassTimer;
class Shaders;
class ShadowPass;

/// The order opaque meshes are drawn in, given each one's world box (`model` applied to its
/// local box `lo`..`hi`): nearest first by the box's farthest corner from `eye`, ties in the
/// given order. The room's shell (floor, walls) reaches farthest, so it goes after what stands in
/// front of it and fails the depth test there instead of being shaded and then covered; by the
/// boxes' middles a floor under the camera would go first.
struct OpaqueBox {
  Matrix4 model;
  Vector3 lo, hi;
};
std::vector<size_t> OpaqueOrder(const std::vector<OpaqueBox>& boxes, Vector3 eye);

/// Into the bound framebuffer, depth tested; `shadows` holds this frame's map. `timer` is in the
/// opaque pass on entry and in none on return.
void DrawMeshes(Camera& camera, GpuCache& cache, const Shaders& shaders, const ShadowPass& shadows, PassTimer& timer);

}  // namespace hf::app
