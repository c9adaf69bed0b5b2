#include "engine/camera/TextureRedraw.h"

namespace hf {

bool TextureRedraw::ShouldDraw(const std::function<uint64_t()>& signature, bool shown, double now, bool still) {
  const bool cameIntoSight = shown && !wasShown_;
  wasShown_ = shown;
  if (still ? drawn_ || !shown : drawn_ && (!shown || (!cameIntoSight && now - last_ < kMovingInterval)))
    return false;
  // A still picture never asks what it sees: it is drawn once whatever that is.
  const uint64_t seen = still ? 0 : signature();
  if (drawn_ && seen == signature_) return false;
  drawn_ = true;
  signature_ = seen;
  last_ = now;
  return true;
}

}  // namespace hf
