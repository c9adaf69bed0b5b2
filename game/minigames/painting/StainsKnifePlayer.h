#pragma once
// Autoplay of the knife cleaning: reads the two tool buttons as a player would
// (by what their labels say) and clicks the rag, then rubs the dirt off the
// blade until a release wins.

#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/AutoplayStrategy.h"

class StainsKnifePlayer : public AutoplayStrategy {
 public:
  const char* Name() const override { return "StainsKnife"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

  /// The label term of the button that gives the rag.
  static constexpr const char* kRagTerm = "Task/ToolRag";

 private:
  autoplay::GestureQueue gestures;
};
