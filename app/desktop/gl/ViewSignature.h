#pragma once
// A hash of what a camera sees: its pose and lens, the meshes, materials and poses of what it
// draws, the light, its world-space UI and particles. Equal signatures, equal pictures (as far
// as a render-texture camera's redraw goes). The same of what the screen's interface draws.

#include <cstdint>

#include "engine/ui/DrawList.h"

namespace hf {
class Camera;
}

namespace hf::app {

uint64_t ViewSignature(Camera& camera, const UiDrawList& ui);

/// A hash of the screen-space part of `ui` as it would be drawn (never 0): equal signatures,
/// equal interface.
uint64_t ScreenSignature(const UiDrawList& ui);

}  // namespace hf::app
