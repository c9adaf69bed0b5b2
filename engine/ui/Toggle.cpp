/*
 * Keeps a toggle's flag, its checkmark and its group in step. Clicks and setters all pass through
 * Set, which applies the group's rules, while the group itself writes members' flags directly and
 * so is not bound by them. A toggle is listed in its group only between enabling and disabling,
 * and registeredIn_ remembers which group that was.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"

namespace hf {

HF_REGISTER_COMPONENT(Toggle)
HF_REGISTER_COMPONENT(ToggleGroup)

namespace {
// The group whose rules apply to `t` now: both taking part (enabled, on active nodes).
ToggleGroup* RulingGroup(const Toggle& t) {
  ToggleGroup* g = t.Group();
  return (g && g->IsActiveAndEnabled() && t.IsActiveAndEnabled()) ? g : nullptr;
}
}  // namespace

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn) return;
  ToggleGroup* g = RulingGroup(*this);
  if (!on) {
    // With two toggles on, this one may go off; when it is the only one, the call returns with no
    // change and no handler run.
    if (g && !g->allowSwitchOff && g->ActiveTogglesOn().size() <= 1) return;  // the last one on stays on
    isOn = false;
    RefreshGraphic();
    if (notify) onValueChanged.Invoke(false);
    return;
  }
  // This one is on before the others hear they are off, so their handlers see the new choice.
  isOn = true;
  // The flag and graphic are settled before any handler runs, so a handler that reads this toggle
  // finds its new state.
  RefreshGraphic();
  if (g)
    for (Toggle* other : g->ActiveToggles())
      if (other != this && other->isOn) {
        other->isOn = false;
        other->RefreshGraphic();
        if (notify) other->onValueChanged.Invoke(false);
      }
  if (notify) onValueChanged.Invoke(true);
}

void Toggle::SetGroup(ToggleGroup* g) {
  // Leaves the group actually joined, which registeredIn_ holds, since `group` may name one this
  // toggle was never added to while disabled.
  if (ToggleGroup* old = registeredIn_.Get()) old->Remove(this);
  registeredIn_.Reset();
  group = g;
  if (g && IsActiveAndEnabled()) {
    g->Add(this);
    registeredIn_ = g;
  }
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group.Get()) {
    g->Add(this);
    registeredIn_ = g;
  }
  RefreshGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = registeredIn_.Get()) g->Remove(this);
  // `group` is kept, so enabling again rejoins it, at the end of the list.
  registeredIn_.Reset();
}

void Toggle::OnUiClick() { SetIsOn(!isOn); }

void Toggle::RefreshGraphic() {
  Graphic* g = graphic.Get();
  if (!g) return;
  // A graphic with a canvas group fades as a whole, labels on it included.
  if (auto* group = g->GetComponent<CanvasGroup>()) group->SetAlpha(isOn ? 1.0f : 0.0f);
  else g->SetOwnerAlpha(isOn ? 1.0f : 0.0f);
}

void ToggleGroup::Add(Toggle* t) {
  for (auto& p : toggles_)
    if (p.Get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::Remove(Toggle* t) {
  // Also sweeps out entries whose pointer has become null.
  std::erase_if(toggles_, [t](const Ptr<Toggle>& p) { return !p || p.Get() == t; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& p : toggles_)
    if (Toggle* t = p.Get(); t && t->IsActiveAndEnabled() && t->Group() == this) out.push_back(t);
  return out;
}

std::vector<Toggle*> ToggleGroup::ActiveTogglesOn() const {
  std::vector<Toggle*> out = ActiveToggles();
  std::erase_if(out, [](Toggle* t) { return !t->IsOn(); });
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  for (Toggle* t : ActiveTogglesOn()) {
    // Written directly because Set would refuse to turn off the last toggle.
    t->isOn = false;
    t->RefreshGraphic();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

void ToggleGroup::Start() {
  // The list is in joining order, so if the first and third toggles start on, the first stays on
  // and the third goes off. No handlers run for these corrections.
  std::vector<Toggle*> on = ActiveTogglesOn();
  for (size_t i = 1; i < on.size(); ++i) {
    on[i]->isOn = false;
    on[i]->RefreshGraphic();
  }
  if (on.empty() && !allowSwitchOff) {
    std::vector<Toggle*> all = ActiveToggles();
    if (!all.empty()) {
      all[0]->isOn = true;
      all[0]->RefreshGraphic();
    }
  }
}

}  // namespace hf
