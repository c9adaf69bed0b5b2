/*
 * Marks a list item as new and clears the mark on its first pick. NewBuild shows the tip and hooks
 * the toggle; that handler then lowers the tab's count through BaseAction and has BuildManager
 * drop the stored entry.
 */
#include "game/rewards/BuildItem.h"

#include "engine/data/Validation.h"
#include "engine/ui/Toggle.h"
#include "game/foundation/BaseAction.h"
#include "game/rewards/BuildManager.h"
#include "game/rewards/TipWobble.h"

hf::Toggle* BuildItem::GetToggle() const { return GetComponent<hf::Toggle>(); }

void BuildItem::NewBuild() {
  if (hf::Node* tip = GetNode()->Find("Tip")) {
    tip->SetActive(true);
    TipWobble::Start(tip);
  }
  hf::Toggle* toggle = GetToggle();
  if (!toggle) return;
  toggle->onValueChanged.Add(WhileAlive([this](bool isOn) {
    // The handler stays attached after the first pick, so isInit keeps later picks from lowering
    // the tab's count again.
    if (!isOn || isInit) return;
    isInit = true;
    BaseAction::HandleNewBuild(furnitureType, -1);
    if (hf::Node* tip = GetNode()->Find("Tip")) tip->SetActive(false);
    // Without a manager the tip still goes, but the stored entry stays.
    if (BuildManager* manager = BuildManager::Instance()) manager->RemoveNewBuild(furnitureType, buildIndex);
  }));
}

void BuildItem::Validate(hf::ValidationReport& report) const {
  if (!GetToggle()) report.Fault(GetNode(), "BuildItem: needs a Toggle on its node");
  if (!GetNode()->Find("Icon")) report.Fault(GetNode(), "BuildItem: needs a child \"Icon\" (image)");
  hf::Node* tip = GetNode()->Find("Tip");
  if (!tip)
    report.Fault(GetNode(), "BuildItem: needs a child \"Tip\" (the new marker)");
  else if (tip->ActiveSelf())
    report.Fault(tip, "BuildItem: \"Tip\" should start hidden");
}

HF_REGISTER_COMPONENT(BuildItem)
