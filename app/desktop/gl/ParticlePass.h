#pragma once
// A camera's particles as camera-facing quads, far to near, blended over what it drew.

namespace hf {
class Camera;
}

namespace hf::app {

class Canvas2D;
class GpuCache;

void DrawParticles(Camera& camera, GpuCache& cache, Canvas2D& canvas);

}  // namespace hf::app
