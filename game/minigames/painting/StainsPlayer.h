#pragma once
// Autoplay of the stain scrubbing: rubs over the stains that still show, lifting
// the finger after each stroke, until a release wins.

#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/AutoplayStrategy.h"

class StainsPlayer : public AutoplayStrategy {
 public:
  const char* Name() const override { return "Stains"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

 private:
  autoplay::GestureQueue gestures;
};
