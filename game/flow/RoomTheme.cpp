/*
 * Registers the theme component with the engine; it has no behaviour of its own.
 */
#include "game/flow/RoomTheme.h"

HF_REGISTER_COMPONENT(RoomTheme)
