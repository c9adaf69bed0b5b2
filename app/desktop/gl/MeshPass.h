#pragma once
// A camera's meshes: opaque ones near to far, then blended ones far to near; lit ones in linear
// light (diffuse and a little specular, sky/ground ambient, the filtered shadow), skinned ones
// as the render area deformed them.

namespace hf {
class Camera;
}

namespace hf::app {

class GpuCache;
class PassTimer;
class Shaders;
class ShadowPass;

/// Into the bound framebuffer, depth tested; `shadows` holds this frame's map. `timer` is in the
/// opaque pass on entry and in none on return.
void DrawMeshes(Camera& camera, GpuCache& cache, const Shaders& shaders, const ShadowPass& shadows, PassTimer& timer);

}  // namespace hf::app
