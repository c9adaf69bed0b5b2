#pragma once
// Autoplay of the wallpaper: presses and holds in the middle of the screen while
// the task takes input, in presses shorter than a phase, releasing in between,
// until the new paper is on.

#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/AutoplayStrategy.h"

class WallpaperPlayer : public AutoplayStrategy {
 public:
  const char* Name() const override { return "Wallpaper"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

  static constexpr float kHoldSeconds = 0.6f;

 private:
  autoplay::GestureQueue gestures;
};
