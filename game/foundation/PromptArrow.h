#pragma once
// The arrow of a start prompt moved away from its task: a triangle filling its rectangle,
// its base on the plate's edge and its tip pointing out of the side it sits on.

#include "engine/ui/Graphic.h"
#include "game/foundation/PromptPlacement.h"

class PromptArrow : public hf::Graphic {
  HF_COMPONENT(PromptArrow, hf::Graphic)
  HF_FIELDS(PromptArrow, side)

 public:
  /// The side of the plate it sits on, so where it points.
  prompts::ArrowSide side = prompts::ArrowSide::Bottom;

  void AddDrawItems(const hf::UiDrawContext& ctx, std::vector<hf::UiDrawItem>& out) const override;
};
