#pragma once
// Autoplay of the furniture choice: once the panel has slid in, picks a model
// (in some rooms the premium one) and confirms it with the button the pick
// shows. When the advertisement button stays unusable (none ready), it settles
// for a free model; an advertisement closed early leaves the panel open and it
// asks for another, then settles for a free model.

#include <string>

#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/AutoplayStrategy.h"

class SwitchFurniturePlayer : public AutoplayStrategy {
 public:
  const char* Name() const override { return "SwitchFurniture"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

  /// Whether the premium model is the pick in the room of this scene (about one room in three).
  static bool PicksPremium(const std::string& sceneName);
  /// Which model to pick from `count` in this scene: the last when premium, else one of the free ones.
  static int Pick(const std::string& sceneName, int count, bool premium);

  /// Set by tests to choose the premium model (true) or a free one (false) regardless of the room.
  int forcePremium = -1;

 private:
  autoplay::GestureQueue gestures;
  float waitedForAd = 0;
  int adClicks = 0;
  float sinceAdClick = 0;
  bool gaveUpOnAd = false;
};
