/*
 * Runs the room decoration screen on two stored lists, the owned furniture and the new furniture.
 * Awake loads both, and Init puts the chosen models into the room and announces the records and
 * new pieces through BaseAction, where lists and tabs pick them up. After that, choices come back
 * through OnSwitchFurniture to SaveData, and picks of new items through RemoveNewBuild. One tab
 * index, nowSwitchIndex, picks the camera's area, the tab that counts as seen and the type
 * BuildGhost asks for.
 */
#include "game/rewards/BuildManager.h"

#include <string>

#include "engine/data/SceneMethods.h"
#include "engine/data/Validation.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/TransitionAnim.h"
#include "game/foundation/BaseAction.h"
#include "game/foundation/Data.h"
#include "game/foundation/LocalData.h"
#include "game/foundation/ObjectPool.h"
#include "game/foundation/ParticleSystemStatus.h"
#include "game/foundation/Serialization.h"
#include "game/rewards/BuildTab.h"
#include "game/rewards/RewardSound.h"

namespace {
const char* NameOf(FurnitureType t) { return hf::EnumName(t); }
}  // namespace

void BuildManager::Awake() {
  Singleton::Awake();
  // A second copy stops here, before it loads or subscribes to anything.
  if (Instance() != this) return;
  LocalData::GameInit();
  Serialization<UnlockedRewardInfo> unlocked;
  // When no record can be read, the list set in the scene stays in use.
  if (hf::Prefs::GetRecord(Data::UnlockedFurniture, unlocked)) unlockedFurnitureList = unlocked.ToList();
  Serialization<LevelRewardInfo> fresh;
  if (hf::Prefs::GetRecord(Data::NewFurniture, fresh)) newFurnitureList = fresh.ToList();
  // Announces the loaded records at once, so the lists must be filled and the listeners subscribed
  // by now.
  Init();
  // Subscribed after Init, so a switch announced during the restore is not written back.
  BaseAction::OnSwitchFurniture.Subscribe(this, &BuildManager::SaveData);
  // Each handler keeps its tab's position, which is also the index of its area under map.
  if (hf::Node* tabList = tabs.Get())
    for (int i = 0; i < tabList->ChildCount(); ++i)
      if (auto* toggle = tabList->GetChild(i)->GetComponent<hf::Toggle>())
        toggle->onValueChanged.Add(WhileAlive([this, i](bool isOn) { SwitchTab(isOn, i); }));
}

void BuildManager::OnDisable() {
  if (Instance() != this) return;  // a second copy on its way out owns nothing
  BaseAction::OnSwitchFurniture.Unsubscribe(this, &BuildManager::SaveData);
  ObjectPool::Instance().ClearPools();
}

void BuildManager::Init() {
  for (const UnlockedRewardInfo& record : unlockedFurnitureList) {
    const char* name = NameOf(record.furnitureType);
    if (name && tabs)
      if (hf::Node* tab = tabs->Find(name)) tab->SetActive(true);
    const auto& infos = record.unlockedInfos;
    // switchIndex counts list items, with item 0 in front of the owned variants, hence the minus
    // one. With owned variants 3 and 5, a switchIndex of 2 gives chosen 1 and model 5. A
    // switchIndex of 0 gives chosen -1, so model 0 for a default record and none for any other.
    int chosen = record.switchIndex - 1;
    bool hasVariant = chosen >= 0 && chosen < static_cast<int>(infos.size());
    // A stored choice beyond the variants leaves the list on item 0, so the room shows what item 0 stands for.
    int model = hasVariant ? infos[chosen].index : (record.isDefault ? 0 : -1);
    if (name && model >= 0 && furnitureModel)
      if (hf::Node* models = furnitureModel->Find(std::string(name) + "/Models"))
        if (hf::Node* shown = models->GetChild(model)) shown->SetActive(true);
    BaseAction::InitBuildContent(record.furnitureType, record);
  }
  // A copy: the handlers may change the list.
  const std::vector<LevelRewardInfo> fresh = newFurnitureList;
  // Runs after the loop above, because a tip is matched against items that the lists build on
  // InitBuildContent. Each entry adds one to its tab's count, so two new chairs make 2.
  for (const LevelRewardInfo& entry : fresh) {
    BaseAction::HandleNewBuild(entry.furnitureType, 1);
    BaseAction::NewBuildTip(entry.furnitureType, entry.index);
  }
}

// Gives null when the map, the area or its camera point is missing; SwitchCameraPoint then starts
// no glide.
hf::Node* BuildManager::CameraPointOf(int area) const {
  hf::Node* areas = map.Get();
  hf::Node* child = areas ? areas->GetChild(area) : nullptr;
  return child ? child->Find("CameraPoint") : nullptr;
}

void BuildManager::OpenSwitchFurniture() {
  // Built on the first opening from the panel's height at that time: a panel 600 high slides to y
  // 300. Auto-kill is off so that closing can run the same tween backwards and the next opening
  // can play it again.
  if (!switchUiAnim.IsActive())
    if (hf::RectTransform* panel = switchContent.Get()) {
      switchUiAnim = hf::UiTweens::AnchorPosY(panel, panel->Size().y / 2, 0.35f)
                         .SetAutoKill(false)
                         .Pause()
                         .OnComplete(WhileAlive([this] {
                           if (hf::Node* close = closeBtn.Get()) close->SetActive(true);
                         }));
    }
  switchUiAnim.PlayForward();
  panelOpen_ = true;
  SwitchCameraPoint(CameraPointOf(nowSwitchIndex));
  // The selected tab sends no value change when the panel opens, so it is marked as seen here.
  // Tabs chosen later get there through SwitchTab.
  SeeTab(nowSwitchIndex);
  RewardSound::Play(AudioType::Check);
}

void BuildManager::CloseSwitchFurniture() {
  RewardSound::Play(AudioType::Check);
  // Hidden at once, so the panel cannot be closed twice while it slides out.
  if (hf::Node* close = closeBtn.Get()) close->SetActive(false);
  // From here on, a tab change no longer counts as the player having looked at the list.
  panelOpen_ = false;
  switchUiAnim.PlayBackwards();
  SwitchCameraPoint(cameraDefaultPoint.Get());
}

void BuildManager::SwitchTab(bool isOn, int target) {
  // The tab being left reports a change too, with isOn false; acting on it would select the old
  // tab again.
  if (!isOn) return;
  nowSwitchIndex = target;
  SwitchCameraPoint(CameraPointOf(target));
  if (panelOpen_) SeeTab(target);
}

void BuildManager::SeeTab(int index) {
  hf::Node* tab = tabs ? tabs->GetChild(index) : nullptr;
  BuildTab* buildTab = tab ? tab->GetComponent<BuildTab>() : nullptr;
  // A tab that is not showing cannot have been looked at, so its pieces stay new.
  if (!buildTab || !tab->ActiveInHierarchy()) return;
  buildTab->Seen();
  const FurnitureType type = buildTab->furnitureType;
  // Stored just when something was erased, so going back to a seen tab writes nothing.
  if (std::erase_if(newFurnitureList, [type](const LevelRewardInfo& e) { return e.furnitureType == type; }) > 0)
    hf::Prefs::SetRecord(Data::NewFurniture, Serialization<LevelRewardInfo>(newFurnitureList));
}

// When it returns false, `out` is left as the caller set it.
bool BuildManager::SelectedType(FurnitureType& out) const {
  hf::Node* tab = tabs ? tabs->GetChild(nowSwitchIndex) : nullptr;
  BuildTab* buildTab = tab ? tab->GetComponent<BuildTab>() : nullptr;
  if (!buildTab) return false;
  out = buildTab->furnitureType;
  return true;
}

// The pointer leads into unlockedFurnitureList, so use it at once and do not keep it across a
// change of that list.
const UnlockedRewardInfo* BuildManager::RecordOf(FurnitureType type) const {
  for (const UnlockedRewardInfo& record : unlockedFurnitureList)
    if (record.furnitureType == type) return &record;
  return nullptr;
}

void BuildManager::SwitchCameraPoint(hf::Node* target) {
  // Stops a glide still under way; otherwise two tweens would pull the camera to different places.
  hf::Tweens::Kill("SwitchAnim");
  hf::Node* camera = mainCamera.Get();
  if (!camera || !target) return;
  // Keeps the world pose while the parent changes, so the glide to local zero starts where the
  // camera is now and ends exactly on the target.
  camera->SetParent(target, true);
  hf::Tweens::Sequence()
      .SetId("SwitchAnim")
      .Insert(0, hf::Tweens::MoveLocal(camera, {0, 0, 0}, 0.3f))
      .Insert(0, hf::Tweens::RotateLocal(camera, {0, 0, 0}, 0.3f));
}

void BuildManager::SaveData(FurnitureType type, int target) {
  // Updates the first record of the type. A type without a record changes nothing, though the list
  // is still written.
  for (UnlockedRewardInfo& record : unlockedFurnitureList)
    if (record.furnitureType == type) {
      record.switchIndex = target;
      break;
    }
  hf::Prefs::SetRecord(Data::UnlockedFurniture, Serialization<UnlockedRewardInfo>(unlockedFurnitureList));
}

void BuildManager::RemoveNewBuild(FurnitureType type, int index) {
  // Walks backwards so that erasing entry i does not shift an entry still to be checked. It goes
  // on after a match, because equal pieces may be listed more than once.
  for (int i = static_cast<int>(newFurnitureList.size()) - 1; i >= 0; --i) {
    const LevelRewardInfo& entry = newFurnitureList[i];
    if (entry.furnitureType != type || entry.index != index) continue;
    newFurnitureList.erase(newFurnitureList.begin() + i);
    hf::Prefs::SetRecord(Data::NewFurniture, Serialization<LevelRewardInfo>(newFurnitureList));
  }
}

void BuildManager::BackGameScene() {
  RewardSound::Play(AudioType::Check);
  int level = LocalData::GetLevelIndex();
  if (TransitionAnim* transition = TransitionAnim::Instance())
    transition->LoadScene(level);
  else
    hf::SceneManager::Get().LoadSceneAsync(level);  // a build scene started on its own has no transition
}

void BuildManager::Validate(hf::ValidationReport& report) const {
  const hf::Node* node = GetNode();
  // Returns its condition, so the checks that look inside a field run just when that field is set.
  auto need = [&](bool ok, const char* field) {
    if (!ok) report.Fault(node, std::string("BuildManager: ") + field + " is not set");
    return ok;
  };
  if (need(furnitureModel, "furnitureModel")) {
    // Goes through the names of the enumeration itself, so a type added there is checked here
    // without a change.
    for (auto& entry : HfEnumNames(static_cast<FurnitureType*>(nullptr))) {
      hf::Node* type = furnitureModel->Find(entry.name);
      hf::Node* models = type ? type->Find("Models") : nullptr;
      if (!models) {
        report.Fault(furnitureModel.Get(),
                     std::string("BuildManager: furnitureModel needs \"") + entry.name + "/Models\"");
        continue;
      }
      // Init turns models on and does not turn others off, so one left active would stand beside
      // the chosen one.
      for (int i = 0; i < models->ChildCount(); ++i)
        if (models->GetChild(i)->ActiveSelf())
          report.Fault(models->GetChild(i), "BuildManager: furniture models must start hidden");
    }
  }
  need(closeBtn, "closeBtn");
  need(switchContent, "switchContent");
  need(mainCamera, "mainCamera");
  need(cameraDefaultPoint, "cameraDefaultPoint");
  if (need(switchEffect, "switchEffect") && !switchEffect->GetComponent<ParticleSystemStatus>())
    report.Fault(switchEffect.Get(),
                 "BuildManager: the switch effect needs a ParticleSystemStatus to return to the pool");
  if (need(tabs, "tabs")) {
    for (int i = 0; i < tabs->ChildCount(); ++i) {
      hf::Node* tab = tabs->GetChild(i);
      if (!tab->GetComponent<hf::Toggle>() || !tab->GetComponent<BuildTab>())
        report.Fault(tab, "BuildManager: every tab needs a Toggle and a BuildTab");
    }
  }
  if (need(map, "map")) {
    // Tab i takes the camera to area i, so with five tabs and four areas the last tab would have
    // nowhere to go.
    if (tabs && map->ChildCount() < tabs->ChildCount())
      report.Fault(map.Get(), "BuildManager: map needs one area per tab (" + std::to_string(tabs->ChildCount()) +
                                  "), it has " + std::to_string(map->ChildCount()));
    for (int i = 0; i < map->ChildCount(); ++i)
      if (!map->GetChild(i)->Find("CameraPoint"))
        report.Fault(map->GetChild(i), "BuildManager: every area needs a child \"CameraPoint\"");
  }
}

HF_REGISTER_COMPONENT(BuildManager)
HF_SCENE_METHODS(BuildManager, OpenSwitchFurniture, CloseSwitchFurniture, BackGameScene)
