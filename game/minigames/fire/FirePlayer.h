#pragma once
// Autoplay of the fire: a tap somewhere on the screen fans the flames, so it
// watches the pointer on the bar and taps whenever it has sunk below the
// middle of the window, keeping it inside at the rhythm the bar wants.

#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/AutoplayStrategy.h"

class FirePlayer : public AutoplayStrategy {
 public:
  const char* Name() const override { return "Fire"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

  /// True when a pointer at `y` should get a tap now.
  static bool WantsTap(float y);

 private:
  autoplay::GestureQueue finger;
};
