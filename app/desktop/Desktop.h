#pragma once
// The desktop player: an SDL2 window with an OpenGL 3.3 renderer, SDL audio,
// and mouse and touch as the one primary pointer.

#include "app/Options.h"

namespace hf::app {

/// Opens the window and plays; returns the exit status (1 when no window can be opened).
int RunInWindow(const Options& options);

}  // namespace hf::app
