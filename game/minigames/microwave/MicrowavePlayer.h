#pragma once
// Autoplay of the microwave: waits for the gauge, watches the arrow and clicks
// the stop button so that the click lands while the arrow is inside the Just
// window (410, 595]: the click comes with the release a frame after the press,
// before the arrow moves in that frame, so it sees the arrow one move on.

#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/AutoplayStrategy.h"

class MicrowavePlayer : public AutoplayStrategy {
 public:
  /// Inside the Just window with room for an arrow that moves on before the click.
  static constexpr float kAimLow = 410 + 15;
  static constexpr float kAimHigh = 595 - 15;

  const char* Name() const override { return "Microwave"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

  /// Where the arrow is expected at the click, from where it is and where it was a frame ago.
  static float Predict(float x, float lastX, int framesAhead) { return x + (x - lastX) * static_cast<float>(framesAhead); }
  /// True when an arrow at `now`, expected at `atClick`, should be stopped now.
  static bool InWindow(float now, float atClick);

 private:
  bool pressed = false;
  autoplay::GaugeTimer gauge{kAimLow, kAimHigh, 0, 1};
  hf::Vector2 point;
};
