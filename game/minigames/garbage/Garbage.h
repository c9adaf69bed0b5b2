#pragma once
// The garbage sweep: tap the rubbish on the floor, the hand fetches each piece
// in tap order and throws it into the bin. Won when the last piece is reached;
// there is no failure. The queue, the throw and the scene contract are those of
// GarbageSweep; the bin's lid may be absent (the opening turn is skipped).
//
// Content: the task prefab Garbage goes on the floor, under the level parent;
// the bin, the pieces and the throw's end point are inside it.

#include "game/minigames/garbage/GarbageSweep.h"

class Garbage : public GarbageSweep {
  HF_COMPONENT(Garbage, GarbageSweep)
};
