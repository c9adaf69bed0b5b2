#pragma once
// The room decoration screen: restores what the player owns, puts the chosen
// variant of every owned type into the room, shows the tabs of owned types,
// has the furniture lists build themselves, marks new furniture, glides the
// camera to the selected area, slides the furniture panel in and out and stores
// every choice at once. A tab the player has looked at with the panel open
// loses its mark and its type's pieces stop being new (their items keep their
// marks for the rest of the visit).

#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/FurnitureRecords.h"
#include "game/foundation/Singleton.h"

class BuildManager : public Singleton<BuildManager> {
  HF_COMPONENT(BuildManager, Singleton<BuildManager>)
  HF_FIELDS(BuildManager, furnitureModel, closeBtn, unlockedFurnitureList, newFurnitureList, switchContent, tabs, map,
            mainCamera, cameraDefaultPoint, switchEffect, nowSwitchIndex)

 public:
  /// One child per type, named as the type, each with "Models": child i is variant i.
  hf::Ptr<hf::Node> furnitureModel;
  /// Shown once the panel has slid in.
  hf::Ptr<hf::Node> closeBtn;
  /// Ownership, read from "UnlockedFurniture" when stored.
  std::vector<UnlockedRewardInfo> unlockedFurnitureList;
  /// Furniture not yet looked at, read from "NewFurniture" when stored.
  std::vector<LevelRewardInfo> newFurnitureList;
  /// The furniture panel, resting below the screen until opened.
  hf::Ptr<hf::RectTransform> switchContent;
  /// The tabs in tab order, each a toggle named as its type with a BuildTab.
  hf::Ptr<hf::Node> tabs;
  /// Child i is the room area of tab i, with a child "CameraPoint".
  hf::Ptr<hf::Node> map;
  hf::Ptr<hf::Node> mainCamera;
  /// The camera anchor while the panel is closed.
  hf::Ptr<hf::Node> cameraDefaultPoint;
  /// Template of the effect shown where a model is switched (kept hidden in the scene).
  hf::Ptr<hf::Node> switchEffect;
  /// The panel's slide, made on the first opening and kept.
  hf::Tween switchUiAnim;
  /// Position of the selected tab.
  int nowSwitchIndex = 0;

  hf::Node* SwitchEffect() const { return switchEffect.Get(); }
  /// From the start of an opening to the start of the closing.
  bool IsPanelOpen() const { return panelOpen_; }
  /// The type of the selected tab; false when the selected tab has none.
  bool SelectedType(FurnitureType& out) const;
  /// The ownership record of `type`, or null.
  const UnlockedRewardInfo* RecordOf(FurnitureType type) const;

  /// Slides the panel in and takes the camera to the selected area.
  void OpenSwitchFurniture();
  /// Slides the panel out and takes the camera back to the default anchor.
  void CloseSwitchFurniture();
  /// Back to the level being played.
  void BackGameScene();
  /// Value-change handler of tab `target`.
  void SwitchTab(bool isOn, int target);
  /// Glides the camera to `target` in 0.3 s, taking its orientation.
  void SwitchCameraPoint(hf::Node* target);
  /// Handler of OnSwitchFurniture: stores selection `target` of `type`.
  void SaveData(FurnitureType type, int target);
  /// Takes every entry of `type` and `index` off the new-furniture list.
  void RemoveNewBuild(FurnitureType type, int index);
  /// Shows the owned furniture and tabs and announces them to the lists.
  void Init();

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  hf::Node* CameraPointOf(int area) const;
  /// The player has looked at tab `index` with the panel open: its type is no longer new.
  void SeeTab(int index);
  bool panelOpen_ = false;
};
