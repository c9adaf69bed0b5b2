/*
 * Plays the coffee task through simulated pointer input, one decision per call of Step. Two flags
 * order the work: first a bean button is tapped, then the stop button, and after that Step only
 * lets a running gesture finish. A check that fails returns without setting a flag, so the same
 * stage is tried again on the next call.
 */
#include "game/minigames/coffee/CoffeePlayer.h"

#include "engine/ui/CanvasGroup.h"
#include "game/minigames/coffee/Coffee.h"
#include "game/minigames/gauge/PowerGauge.h"

// The header builds the gauge timer from the literals 400 and 600; the build fails here if the
// window in Coffee moves without them.
static_assert(Coffee::kWindowLow == 400 && Coffee::kWindowHigh == 600);

namespace {
bool Clickable(const hf::Button* button) {
  return button && button->GetNode()->ActiveInHierarchy() && button->IsInteractable() && button->onClick.Count() > 0;
}

bool ScreenCentre(const hf::Button* button, hf::Vector2& out) {
  auto* rect = button ? hf::RectTransform::Of(button->GetNode()) : nullptr;
  if (!rect) return false;
  out = rect->ScreenCenter();
  return true;
}
}  // namespace

bool CoffeePlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const Coffee*>(&task); }

void CoffeePlayer::Step(LevelStatus& task, hf::InputState& input, float dt) {
  auto& coffee = static_cast<Coffee&>(task);
  // No new choice is made until the previous tap has been fully delivered.
  if (finger.Busy() || input.HasPendingEvents()) {
    finger.Step(input, dt);
    return;
  }
  if (!chose) {
    // The buttons are readable once their panel has faded in.
    hf::Node* panel = coffee.switchBeans.Get();
    auto* group = panel ? panel->GetComponent<hf::CanvasGroup>() : nullptr;
    if (!panel || !group || group->alpha < 0.99f || !panel->ActiveInHierarchy() || panel->ChildCount() == 0) return;
    auto* first = panel->GetChild(0)->GetComponent<hf::Button>();
    hf::Vector2 at;
    if (!Clickable(first) || !ScreenCentre(first, at)) return;
    finger.Tap(at);
    finger.Step(input, dt);
    chose = true;
    return;
  }
  if (stopped) return;
  hf::Button* stop = coffee.checkStorageBtn.Get();
  if (!coffee.IsPlay() || !Clickable(stop) || !coffee.storageArrow) {
    gauge.Reset();
    return;
  }
  if (!gauge.ShouldPress(PowerGauge::ArrowX(coffee.storageArrow.Get()))) return;
  hf::Vector2 at;
  if (!ScreenCentre(stop, at)) return;
  finger.Tap(at);
  finger.Step(input, dt);
  stopped = true;
}

HF_REGISTER_AUTOPLAY(CoffeePlayer)
