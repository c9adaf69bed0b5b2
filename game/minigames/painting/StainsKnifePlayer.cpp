/*
 * Plays the knife task through simulated input, one decision per Step. Queued gestures are played
 * out first; then, while the task accepts input and the camera rests, it taps the rag's button if
 * no tool is chosen, or else queues a rub over the surface. It keeps no record of the stage
 * reached but reads it from the task each time.
 */
#include "game/minigames/painting/StainsKnifePlayer.h"

#include <string>

#include "engine/localization/LocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/painting/RubbingPlay.h"
#include "game/minigames/painting/StainsKnife.h"

namespace {
/// The button among the choices whose label says `term`.
hf::Button* ButtonSaying(hf::Node* panel, const std::string& term) {
  for (int i = 0; panel && i < panel->ChildCount(); ++i) {
    hf::Node* child = panel->GetChild(i);
    auto* button = child->GetComponent<hf::Button>();
    if (!button) continue;
    for (auto* text : child->GetComponentsInChildren<hf::LocalizedText>(true))
      if (text->Term() == term) return button;
  }
  return nullptr;
}
}  // namespace

bool StainsKnifePlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const StainsKnife*>(&task); }

void StainsKnifePlayer::Step(LevelStatus& task, hf::InputState& input, float dt) {
  // The cast is unchecked, so Step must be given only tasks that Handles has accepted.
  auto& knife = static_cast<StainsKnife&>(task);
  if (gestures.Busy() || input.HasPendingEvents()) {
    gestures.Step(input, dt);
    return;
  }
  if (knife.IsOver() || !knife.IsPlay() || painting::CameraMoving()) return;
  if (!knife.IsSwitchTool()) {
    hf::Node* panel = knife.switchTools.Get();
    auto* group = panel ? panel->GetComponent<hf::CanvasGroup>() : nullptr;
    // Wait until the choice has faded in and can be read.
    if (!panel || !panel->ActiveInHierarchy() || (group && group->alpha < 0.99f)) return;
    // The button is found by its label, but the task acts on its child index, so the rag's label
    // must sit on child 0 for this tap to win.
    hf::Button* rag = ButtonSaying(panel, kRagTerm);
    auto* rect = rag ? hf::RectTransform::Of(rag->GetNode()) : nullptr;
    // A button without listeners would swallow the tap and choose nothing, so try again on a later
    // step.
    if (!rect || rag->onClick.Count() == 0) return;
    gestures.Tap(rect->ScreenCenter());
  } else if (const hf::PaintSurface* surface = knife.stainsPaintable.Get()) {
    painting::QueueRub(gestures, *surface);
  }
  gestures.Step(input, dt);
}

HF_REGISTER_AUTOPLAY(StainsKnifePlayer)
