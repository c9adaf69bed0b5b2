#pragma once
// A button: a click (press and release over it while interactable) runs the
// handlers added in code, in the order added, then the scene-bound calls.

#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiActions.h"

namespace hf {

class Button : public Selectable {
  HF_COMPONENT(Button, Selectable)
  HF_FIELDS(Button, onClickCalls)

 public:
  /// Click handlers added in code.
  UiEvent<> onClick;
  /// Calls bound in the scene (see UiActions.h).
  std::vector<UiCall> onClickCalls;

  /// Runs the click as the pointer would (handlers, then the scene calls), whether
  /// or not the button is interactable.
  void Click();

 protected:
  void OnUiClick() override { Click(); }
};

}  // namespace hf
