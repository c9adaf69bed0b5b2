/*
 * Fills one furniture type's list from its ownership record and turns toggle changes into model
 * switches in the room. Events drive it: Init builds the items and hooks up their toggles, after
 * which SwitchFurniture handles each choice and NewBuildTip marks new variants. Two numberings
 * meet here: nowIndex and switchIndex are positions in the list, while an entry's index picks the
 * model's child node and the icon. List position k, from 1 up, belongs to unlockedInfos[k - 1];
 * position 0 is the pre-placed item.
 */
#include "game/rewards/BuildContent.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/Validation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/foundation/BaseAction.h"
#include "game/rewards/BuildEffect.h"
#include "game/rewards/BuildItem.h"
#include "game/rewards/IconManager.h"
#include "game/rewards/RewardSound.h"

void BuildContent::Awake() {
  BaseAction::OnInitBuildContent.Subscribe(this, &BuildContent::Init);
  BaseAction::OnNewBuildTip.Subscribe(this, &BuildContent::NewBuildTip);
}

void BuildContent::OnDisable() {
  BaseAction::OnInitBuildContent.Unsubscribe(this, &BuildContent::Init);
  BaseAction::OnNewBuildTip.Unsubscribe(this, &BuildContent::NewBuildTip);
}

void BuildContent::Init(FurnitureType type, UnlockedRewardInfo rewardInfos) {
  // The event carries a type, and a list ignores those that are not its own, before its record is
  // touched.
  if (type != furnitureType) return;
  unlockedInfo = std::move(rewardInfos);
  hf::Node* list = content ? content->GetNode() : nullptr;
  if (!list) return;
  hf::ToggleGroup* group = list->GetComponent<hf::ToggleGroup>();
  const IconManager* icons = IconManager::Instance();
  if (hf::Node* item = itemTemplate.Get()) {
    for (const LevelRewardInfo& entry : unlockedInfo.unlockedInfos) {
      hf::Node* copy = hf::Instantiate(item, list);
      // Named by position, like the pre-placed "Item0", so scripts and tests can point at one.
      copy->SetName("Item" + std::to_string(list->ChildCount() - 1));
      // A copy takes over the template's active state, so it is switched on in case the template
      // is kept hidden.
      copy->SetActive(true);
      if (auto* toggle = copy->GetComponent<hf::Toggle>()) toggle->SetGroup(group);
      if (hf::Node* icon = copy->Find("Icon"))
        if (auto* image = icon->GetComponent<hf::Image>(); image && icons)
          image->SetSprite(icons->GetIcon(entry.furnitureType, entry.index));
      // The variant's index is stored on the item because NewBuildTip later finds it by that, not
      // by its position.
      if (auto* buildItem = copy->GetComponent<BuildItem>()) buildItem->SetBuildIndex(entry.index);
    }
  }
  // Handlers go on after the states are set, so restoring the choice raises nothing.
  for (int i = 0; i < list->ChildCount(); ++i) {
    auto* toggle = list->GetChild(i)->GetComponent<hf::Toggle>();
    if (!toggle) continue;
    toggle->SetIsOn(false);
    // switchIndex counts list positions, the pre-placed item included. If it matches no toggle,
    // nothing is selected and nowIndex keeps its earlier value.
    if (i == unlockedInfo.switchIndex) {
      toggle->SetIsOn(true);
      nowIndex = i;
    }
    // The handler remembers the position i, so the children must keep their order once the list is
    // built.
    toggle->onValueChanged.Add(WhileAlive([this, i](bool isOn) { SwitchFurniture(isOn, i); }));
  }
}

void BuildContent::SwitchFurniture(bool isOn, int target) {
  // One choice can raise two changes, off for the old item and on for the new one; only the second
  // does the work. Choosing the current item again does nothing.
  if (!isOn || target == nowIndex) return;
  RewardSound::Play(AudioType::SwitchFurniture);
  hf::Node* modelsNode = models.Get();
  // Find may yield null here; SpawnSwitchEffect then spawns nothing and the switch goes on.
  if (modelsNode && modelsNode->Parent()) BuildEffect::SpawnSwitchEffect(modelsNode->Parent()->Find("Effect"));
  const auto& infos = unlockedInfo.unlockedInfos;
  int count = static_cast<int>(infos.size());
  // For a previous choice of 0 this is the first variant's model, already hidden.
  int previous = std::max(nowIndex - 1, 0);
  // Hiding must come before showing. Going from position 0 to 1, both lines address infos[0], and
  // the reverse order would leave its model hidden. Going from 2 to 3 hides the model of infos[1]
  // and shows that of infos[2].
  if (previous < count) SetModelShown(infos[previous].index, false);
  if (target >= 1 && target - 1 < count) SetModelShown(infos[target - 1].index, true);
  // Child 0 is the default model when the type has one, visible only while position 0 is chosen.
  // Without a default, choosing position 0 just hides the previous variant.
  if (unlockedInfo.isDefault) SetModelShown(0, target == 0);
  nowIndex = target;
  // Raised after nowIndex is updated, and passes the list position, not the variant's index.
  BaseAction::SwitchFurniture(furnitureType, target);
}

void BuildContent::NewBuildTip(FurnitureType type, int target) {
  if (type != furnitureType || !content) return;
  hf::Node* list = content->GetNode();
  // The pre-placed item 0 stands for the default and is never new.
  for (int i = 1; i < list->ChildCount(); ++i) {
    // target is a variant's index: one with index 4 may sit at position 1, so items are compared
    // by BuildIndex. The loop does not stop at a match.
    auto* item = list->GetChild(i)->GetComponent<BuildItem>();
    if (!item || item->BuildIndex() != target) continue;
    item->SetFurnitureType(furnitureType);
    item->NewBuild();
  }
}

// childIndex is a variant's index, or 0 for the default, so the order of the nodes under models
// must match the records. A null models or child is skipped.
void BuildContent::SetModelShown(int childIndex, bool shown) const {
  if (hf::Node* modelsNode = models.Get())
    if (hf::Node* model = modelsNode->GetChild(childIndex)) model->SetActive(shown);
}

void BuildContent::Validate(hf::ValidationReport& report) const {
  const hf::Node* node = GetNode();
  if (furnitureType == FurnitureType::Other)
    report.Fault(node, "BuildContent: the Other type takes a BuildOtherContent");
  if (!content) {
    report.Fault(node, "BuildContent: content is not set");
  } else {
    // The group is looked up on the same node where Init takes it for the copies' toggles.
    hf::Node* list = content->GetNode();
    if (!list->GetComponent<hf::ToggleGroup>()) report.Fault(list, "BuildContent: the content needs a ToggleGroup");
    if (list->ChildCount() < 1) {
      report.Fault(list, "BuildContent: the content needs the pre-placed item 0");
    } else {
      hf::Node* first = list->GetChild(0);
      if (!first->GetComponent<hf::Toggle>() || !first->GetComponent<BuildItem>())
        report.Fault(first, "BuildContent: item 0 needs a Toggle and a BuildItem");
    }
  }
  if (!itemTemplate) {
    report.Fault(node, "BuildContent: itemTemplate is not set");
  } else if (!itemTemplate->GetComponent<hf::Toggle>() || !itemTemplate->GetComponent<BuildItem>()) {
    report.Fault(itemTemplate.Get(), "BuildContent: the item template needs a Toggle and a BuildItem");
  }
  // SwitchFurniture looks for "Effect" under the parent of models. It has to be a sibling, since
  // the children of models are picked by index.
  if (!models) {
    report.Fault(node, "BuildContent: models is not set");
  } else if (!models->Parent() || !models->Parent()->Find("Effect")) {
    report.Fault(models.Get(), "BuildContent: the parent of the models needs a child \"Effect\"");
  }
}

HF_REGISTER_COMPONENT(BuildContent)
