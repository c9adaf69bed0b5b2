/*
 * Registers the marker component; nothing here runs during play.
 */
#include "game/minigames/barbell/DumbbellPlateCheck.h"

HF_REGISTER_COMPONENT(DumbbellPlateCheck)
