#pragma once
// Autoplay of the cabinet: once the hand is in place, presses on the cabinet
// and holds until it stands straight against the wall, letting go now and then
// as a player would.

#include "game/minigames/AutoplayStrategy.h"

class CabinetPlayer : public AutoplayStrategy {
 public:
  const char* Name() const override { return "Cabinet"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

  /// Seconds of one press, and the pause between presses.
  static constexpr float kPress = 0.8f;
  static constexpr float kPause = 0.15f;

 private:
  bool pressed = false;
  float timer = 0;
  hf::Vector2 point;
};
