/*
 * Keeps a tab's new mark and its list page up to date. The count moves through OnHandleNewBuild,
 * raised by BuildManager and lowered by BuildItem, while Seen clears it in one go. LateUpdate
 * copies the toggle's state to the page each frame.
 */
#include "game/rewards/BuildTab.h"

#include "engine/data/Validation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "game/foundation/BaseAction.h"
#include "game/rewards/RewardSound.h"
#include "game/rewards/TipWobble.h"

hf::Toggle* BuildTab::GetToggle() const { return GetComponent<hf::Toggle>(); }

void BuildTab::Start() {
  // The handler uses nothing of this tab, so it needs no WhileAlive.
  if (hf::Toggle* toggle = GetToggle())
    toggle->onValueChanged.Add([](bool isOn) {
      if (isOn) RewardSound::Play(AudioType::Check);
    });
}

void BuildTab::OnEnable() { BaseAction::OnHandleNewBuild.Subscribe(this, &BuildTab::HandleUnlockedNum); }

void BuildTab::OnDisable() { BaseAction::OnHandleNewBuild.Unsubscribe(this, &BuildTab::HandleUnlockedNum); }

void BuildTab::HandleUnlockedNum(FurnitureType type, int target) {
  if (type != furnitureType) return;
  // `target` is a step and not a total: two new pieces bring the count to 2, and two picks bring
  // it back to 0, which hides the tip. Picks after Seen may take it below zero, and the tip stays
  // hidden.
  newUnlockedNum += target;
  hf::Node* tip = GetNode()->Find("Tip");
  if (!tip) return;
  if (newUnlockedNum > 0) {
    // Further pieces just add to the count; the wobble is started once.
    if (isInit) return;
    isInit = true;
    tip->SetActive(true);
    TipWobble::Start(tip);
  } else {
    tip->SetActive(false);
  }
}

// Leaves isInit set, so a tip that was started does not come back on this visit.
void BuildTab::Seen() {
  newUnlockedNum = 0;
  if (hf::Node* tip = GetNode()->Find("Tip")) tip->SetActive(false);
}

void BuildTab::LateUpdate() {
  // Followed every frame rather than from the toggle's handler: a toggle group
  // may settle which tab is on without telling anyone.
  hf::CanvasGroup* group = page.Get();
  hf::Toggle* toggle = GetToggle();
  if (!group || !toggle) return;
  bool on = toggle->IsOn();
  group->SetAlpha(on ? 1.0f : 0.0f);
  group->SetInteractable(on);
  group->SetBlocksRaycasts(on);
}

void BuildTab::Validate(hf::ValidationReport& report) const {
  if (!GetToggle()) report.Fault(GetNode(), "BuildTab: needs a Toggle on its node");
  const char* name = hf::EnumName(furnitureType);
  // BuildManager::Init finds the tab by its type's name, so a tab named otherwise would not be
  // turned on.
  if (!name || GetNode()->Name() != name)
    report.Fault(GetNode(), std::string("BuildTab: the tab of ") + (name ? name : "an unknown type") +
                                " must be named exactly as its type");
  hf::Node* tip = GetNode()->Find("Tip");
  if (!tip)
    report.Fault(GetNode(), "BuildTab: needs a child \"Tip\" (the new marker)");
  else if (tip->ActiveSelf())
    report.Fault(tip, "BuildTab: \"Tip\" should start hidden");
}

HF_REGISTER_COMPONENT(BuildTab)
