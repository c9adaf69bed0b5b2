#pragma once
// What the rubbing tasks' autoplay strategies share: wait for the view to
// settle, then rub zig-zags over what is still unpainted, lifting the finger
// after each so the task checks its bar.

#include "engine/paint/PaintSurface.h"
#include "game/minigames/AutoplayHelpers.h"

namespace painting {

/// True while the main camera is still blending toward the task's view.
bool CameraMoving();
/// Queues one rubbing stroke over the unpainted part of `surface`; with nothing
/// left, a short stroke across `fallback` (the surface node) so the release comes.
/// False when neither is on screen.
bool QueueRub(autoplay::GestureQueue& gestures, const hf::PaintSurface& surface);

}  // namespace painting
