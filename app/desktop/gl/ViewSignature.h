#pragma once
// A hash of what a camera sees: its pose and lens, the meshes, materials and poses of what it
// draws, the light, its world-space UI and particles. Equal signatures, equal pictures (as far
// as a render-texture camera's redraw goes).

#include <cstdint>

#include "engine/ui/DrawList.h"

namespace hf {
class Camera;
}

namespace hf::app {

uint64_t ViewSignature(Camera& camera, const UiDrawList& ui);

}  // namespace hf::app
