#pragma once
// The puff shown where a furniture model is switched, taken from the object pool.

#include "engine/core/Node.h"

namespace BuildEffect {
/// Places a pooled copy of the build screen's switch effect at `anchor` (local
/// origin, unit scale) and returns it; null when there is no anchor or no template.
hf::Node* SpawnSwitchEffect(hf::Node* anchor);
}  // namespace BuildEffect
