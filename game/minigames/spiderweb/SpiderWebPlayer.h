#pragma once
// Autoplay of the spider web: keeps the finger down and moves it up and down,
// a few pixels a frame (under the broom's speed limit), turning each time the
// broom has gone well into the top or the bottom zone of its band.

#include "engine/core/Math.h"
#include "game/minigames/AutoplayStrategy.h"

class SpiderWebPlayer : public AutoplayStrategy {
 public:
  const char* Name() const override { return "SpiderWeb"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

  /// Pixels the finger moves a frame.
  static constexpr float kPixelsPerFrame = 4;

 private:
  bool pressed = false;
  float direction = 1;
  hf::Vector2 point;
};
