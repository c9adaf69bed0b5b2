#pragma once
// Autoplay of picture righting: once the hand holds the frame, drags the finger
// sideways by as many pixels as the frame is away from the dotted line, and
// lets go; a release that is still off (cut at a limit) is followed by another.

#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/AutoplayStrategy.h"

class RightingPlayer : public AutoplayStrategy {
 public:
  const char* Name() const override { return "Righting"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

  /// Horizontal pixels that turn a frame from `tilt` to `target` (right is positive).
  static float DragPixels(float tilt, float target, float rotateSpeed);

 private:
  autoplay::GestureQueue gestures;
};
