#pragma once
// Autoplay of the fridge organiser. Each decision plans where every item still
// in the list can go (the open box's slots first, so a box is filled before the
// next is opened), then does the next finger action of that plan: pull a box
// out, tap the item box to select, press a slot to drop one item, scroll the
// list when the wanted item box is off screen, or press the done button when
// the open box has no more room for what is left. Every aim is checked with
// the same ray the game casts before the finger goes down.

#include <string>
#include <vector>

#include "game/minigames/AutoplayStrategy.h"

class Fridge;
class FridgeItemParent;

class FridgePlayer : public AutoplayStrategy {
 public:
  const char* Name() const override { return "Fridge"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

 private:
  void Press(hf::InputState& input, hf::Vector2 at);
  bool Busy(const Fridge& fridge) const;
  void Decide(Fridge& fridge, hf::InputState& input);
  /// Taps the item box, or when it cannot be aimed at, drags the list toward it. False when neither can be done.
  bool TapItemBox(Fridge& fridge, FridgeItemParent* itemBox, hf::InputState& input);
  void Wait(const std::string& why);

  bool down = false;
  hf::Vector2 at;
  std::vector<hf::Vector2> path;  // moves still to make before the release
  int waitFrames = 0;
  float frameSeconds = 1.0f / 60.0f;  // of the last step
  std::string waiting;  // why the last decision made no move (logged once per reason)
};
