#include "game/minigames/garbage/Garbage.h"

// Adds only the registration; the behaviour is inherited from GarbageSweep.
HF_REGISTER_COMPONENT(Garbage)
