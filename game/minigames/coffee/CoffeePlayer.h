#pragma once
// Autoplay of the coffee: once the bean buttons have faded in it clicks one of
// them (the first, as a player would pick what is offered first), then watches
// the gauge arrow and clicks stop so that the click lands while the arrow is
// inside the window (400, 600); the click comes with the release, a frame after
// the press, and sees the arrow one move on.

#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/AutoplayStrategy.h"

class CoffeePlayer : public AutoplayStrategy {
 public:
  const char* Name() const override { return "Coffee"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

 private:
  autoplay::GestureQueue finger;
  autoplay::GaugeTimer gauge{400, 600, 15, 1};
  bool chose = false;
  bool stopped = false;
};
