#pragma once
// Autoplay of the wall painting: rubs over the damaged patches that still show
// until a release ends the painting, then holds the finger down on the wall
// until each strip is brushed.

#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/AutoplayStrategy.h"

class ColoringPlayer : public AutoplayStrategy {
 public:
  const char* Name() const override { return "Coloring"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

  /// Holding time per press while brushing, seconds (a strip takes 1.5 s in all).
  static constexpr float kHoldSeconds = 0.8f;

 private:
  autoplay::GestureQueue gestures;
};
