/*
 * Lets pieces of the Other type stand in the room side by side, each switched by its own item.
 * Init restores the stored choice and builds one item per owned entry; SwitchFurniture then flips
 * a model and saves. The choice is kept in two lists that change together: item positions, to turn
 * the toggles back on, and model indices, to show the models. The flag isInit separates the
 * restore from real switches by the player.
 */
#include "game/rewards/BuildOtherContent.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/Validation.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/foundation/BaseAction.h"
#include "game/foundation/Data.h"
#include "game/foundation/Serialization.h"
#include "game/rewards/BuildEffect.h"
#include "game/rewards/BuildItem.h"
#include "game/rewards/IconManager.h"
#include "game/rewards/RewardSound.h"

void BuildOtherContent::Awake() {
  BaseAction::OnInitBuildContent.Subscribe(this, &BuildOtherContent::Init);
  BaseAction::OnNewBuildTip.Subscribe(this, &BuildOtherContent::NewBuildTip);
}

void BuildOtherContent::OnDisable() {
  BaseAction::OnInitBuildContent.Unsubscribe(this, &BuildOtherContent::Init);
  BaseAction::OnNewBuildTip.Unsubscribe(this, &BuildOtherContent::NewBuildTip);
}

void BuildOtherContent::Init(FurnitureType type, UnlockedRewardInfo rewardInfos) {
  if (type != FurnitureType::Other) return;
  Serialization<int> stored;
  if (hf::Prefs::GetRecord(Data::SwitchOtherFurniture, stored)) switchShowModels = stored.ToList();
  // Starts from an empty holder, so positions read from the first key cannot pass for model
  // indices of the second.
  stored = Serialization<int>();
  if (hf::Prefs::GetRecord(Data::SwitchOtherSceneFurniture, stored)) switchSceneModels = stored.ToList();
  unlockedInfo = std::move(rewardInfos);
  hf::Node* list = content ? content->GetNode() : nullptr;
  if (!list) return;
  const IconManager* icons = IconManager::Instance();
  if (hf::Node* item = itemTemplate.Get()) {
    for (int p = 0; p < static_cast<int>(unlockedInfo.unlockedInfos.size()); ++p) {
      const LevelRewardInfo& entry = unlockedInfo.unlockedInfos[p];
      hf::Node* copy = hf::Instantiate(item, list);
      // Item p stands for entry p, and the stored positions rely on that order. An entry of
      // variant 4 at position 1 becomes "Item1" with build index 4.
      copy->SetName("Item" + std::to_string(p));
      copy->SetActive(true);
      // The handler passes the position and not the variant; SwitchFurniture looks the variant up
      // in the record.
      if (auto* toggle = copy->GetComponent<hf::Toggle>())
        toggle->onValueChanged.Add(WhileAlive([this, p](bool) { SwitchFurniture(p); }));
      if (hf::Node* icon = copy->Find("Icon"))
        if (auto* image = icon->GetComponent<hf::Image>(); image && icons)
          image->SetSprite(icons->GetIcon(entry.furnitureType, entry.index));
      if (auto* buildItem = copy->GetComponent<BuildItem>()) buildItem->SetBuildIndex(entry.index);
    }
  }
  // With nothing to turn on, the list is ready at once, and the player's first switch must already
  // count.
  if (switchShowModels.empty()) {
    isInit = true;
    return;
  }
  // Turning the stored items on runs their handlers, which ignore it until isInit.
  for (int p : switchShowModels)
    if (hf::Node* child = list->GetChild(p))
      if (auto* toggle = child->GetComponent<hf::Toggle>()) toggle->SetIsOn(true);
  // Set after the toggles and not before: a handler that acted would flip its model and add to
  // switchShowModels while the loop above is still walking it.
  isInit = true;
  // Shown directly by model index, without the effect, the sound or a save.
  if (hf::Node* modelsNode = models.Get())
    for (int i : switchSceneModels)
      if (hf::Node* model = modelsNode->GetChild(i)) model->SetActive(true);
}

// Goes by whether the model is visible and not by the toggle's new value, so each change flips the
// model. With variant 4 at position 1, target 1 flips model 4 and adds or removes 1 in
// switchShowModels and 4 in switchSceneModels.
void BuildOtherContent::SwitchFurniture(int target) {
  if (!isInit) return;
  const auto& infos = unlockedInfo.unlockedInfos;
  if (target < 0 || target >= static_cast<int>(infos.size())) return;
  RewardSound::Play(AudioType::SwitchFurniture);
  int i = infos[target].index;
  hf::Node* model = models ? models->GetChild(i) : nullptr;
  // A variant without a model leaves both lists and the stored choice untouched, though the sound
  // has already played.
  if (!model) return;
  bool wasShown = model->ActiveSelf();
  // Detached at once, so the effect stays where it was placed when its model hides.
  if (hf::Node* effect = BuildEffect::SpawnSwitchEffect(model->Find("Effect"))) effect->SetParent(nullptr, true);
  model->SetActive(!wasShown);
  if (wasShown) {
    // Looked up first, because erasing end() is undefined when the position is not in the list.
    if (auto it = std::find(switchShowModels.begin(), switchShowModels.end(), target); it != switchShowModels.end())
      switchShowModels.erase(it);
    if (auto it = std::find(switchSceneModels.begin(), switchSceneModels.end(), i); it != switchSceneModels.end())
      switchSceneModels.erase(it);
  } else {
    switchShowModels.push_back(target);
    switchSceneModels.push_back(i);
  }
  Save();
}

// Writes both keys each time, since the next visit reads positions from one and models from the
// other.
void BuildOtherContent::Save() const {
  hf::Prefs::SetRecord(Data::SwitchOtherFurniture, Serialization<int>(switchShowModels));
  hf::Prefs::SetRecord(Data::SwitchOtherSceneFurniture, Serialization<int>(switchSceneModels));
}

void BuildOtherContent::NewBuildTip(FurnitureType type, int target) {
  if (type != FurnitureType::Other || !content) return;
  hf::Node* list = content->GetNode();
  for (int i = 0; i < list->ChildCount(); ++i) {
    auto* item = list->GetChild(i)->GetComponent<BuildItem>();
    // Matches on the variant and carries on after a hit, because a variant received twice has two
    // items.
    if (!item || item->BuildIndex() != target) continue;
    item->SetFurnitureType(FurnitureType::Other);
    item->NewBuild();
  }
}

void BuildOtherContent::Validate(hf::ValidationReport& report) const {
  const hf::Node* node = GetNode();
  if (!content) {
    report.Fault(node, "BuildOtherContent: content is not set");
  } else {
    hf::Node* list = content->GetNode();
    // One child placed beforehand would shift the rest: stored position 0 would then turn on that
    // child and not entry 0.
    if (list->ChildCount() > 0) report.Fault(list, "BuildOtherContent: the content must start empty");
    if (list->GetComponent<hf::ToggleGroup>())
      report.Fault(list, "BuildOtherContent: the content must not have a ToggleGroup (each item switches on its own)");
  }
  if (!itemTemplate) {
    report.Fault(node, "BuildOtherContent: itemTemplate is not set");
  } else if (!itemTemplate->GetComponent<hf::Toggle>() || !itemTemplate->GetComponent<BuildItem>()) {
    report.Fault(itemTemplate.Get(), "BuildOtherContent: the item template needs a Toggle and a BuildItem");
  }
  if (!models) {
    report.Fault(node, "BuildOtherContent: models is not set");
  } else {
    // SwitchFurniture places its effect at this child; without it the model still switches, but no
    // puff appears.
    for (int i = 0; i < models->ChildCount(); ++i)
      if (!models->GetChild(i)->Find("Effect"))
        report.Fault(models->GetChild(i), "BuildOtherContent: every model needs a child \"Effect\"");
  }
}

HF_REGISTER_COMPONENT(BuildOtherContent)
