#pragma once
// Autoplay of the cabinet: once the hand is in place, presses on the cabinet
// and holds until it stands straight against the wall, letting go now and then
// as a player would.

#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/AutoplayStrategy.h"

class CabinetPlayer : public AutoplayStrategy {
 public:
  const char* Name() const override { return "Cabinet"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

  /// Seconds of one press.
  static constexpr float kPress = 0.8f;

 private:
  autoplay::GestureQueue finger;
};
