#pragma once
// Autoplay of both rubbish tasks: once the pieces can be tapped, taps the
// pieces it can see one after another, at a finger's pace. With pests about,
// the pizza goes first; the queue then takes care of the newspaper after it.

#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/AutoplayStrategy.h"

class GarbageSweep;

class GarbagePlayer : public AutoplayStrategy {
 public:
  const char* Name() const override { return "Garbage"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

  /// Seconds between two taps.
  static constexpr float kTapPause = 0.2f;

  /// The next piece to tap: the pizza while it lies there, else the first other
  /// piece still lying there that the finger can reach; null when none.
  static hf::Node* NextPiece(const GarbageSweep& task);

 private:
  autoplay::GestureQueue finger;
  float wait = 0;
};
