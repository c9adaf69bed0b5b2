#include "engine/ui/Button.h"

namespace hf {

HF_REGISTER_COMPONENT(Button)

void Button::Click() {
  onClick.Invoke();
  // A handler may change the list (or destroy the button at the end of the frame).
  auto calls = onClickCalls;
  for (const UiCall& call : calls) UiActions::Run(call, GetNode());
}

}  // namespace hf
