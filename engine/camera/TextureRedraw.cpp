#include "engine/camera/TextureRedraw.h"

namespace hf {

bool TextureRedraw::ShouldDraw(uint64_t signature, bool shown, double now) {
  const bool cameIntoSight = shown && !wasShown_;
  wasShown_ = shown;
  bool draw = !drawn_ || (shown && signature != signature_ && (cameIntoSight || now - last_ >= kMovingInterval));
  if (!draw) return false;
  drawn_ = true;
  signature_ = signature;
  last_ = now;
  return true;
}

}  // namespace hf
