#pragma once
// Autoplay of the barbell: watches the swinging plate and where it belongs on
// the bar, and taps so that the plate is let go above its place (it drops where
// it hangs in the frame the tap is seen, so where it is seen now).

#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/AutoplayStrategy.h"

class BarbellPlayer : public AutoplayStrategy {
 public:
  const char* Name() const override { return "Barbell"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

 private:
  autoplay::GestureQueue finger;
  int tappedIndex = -1;
  int heldFor = -1;          // the plate the timer below is watching
  autoplay::GaugeTimer timer{0, 0, 0};
};
