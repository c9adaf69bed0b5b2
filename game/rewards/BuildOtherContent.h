#pragma once
// The multi-choice list of the Other type: each item switches its own model on or
// off, and the set switched on is stored under two keys of its own.

#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/FurnitureRecords.h"

class BuildOtherContent : public hf::Component {
  HF_COMPONENT(BuildOtherContent, hf::Component)
  HF_FIELDS(BuildOtherContent, content, itemTemplate, models)

 public:
  /// The list container, empty at start; child p stands for entry p of the record.
  hf::Ptr<hf::RectTransform> content;
  /// One item: a toggle with a BuildItem, children "Icon" and "Tip" (hidden).
  hf::Ptr<hf::Node> itemTemplate;
  /// The "Models" node of Other in the room; each model has a child "Effect".
  hf::Ptr<hf::Node> models;
  /// Positions of the items switched on; stored under "SwitchOtherFurniture".
  std::vector<int> switchShowModels;
  /// Model child indices shown; stored under "SwitchOtherSceneFurniture".
  std::vector<int> switchSceneModels;
  /// The stored state has been restored; switching before that is ignored.
  bool isInit = false;
  /// The ownership record of Other.
  UnlockedRewardInfo unlockedInfo;

  int ExecutionOrder() const override { return -100; }

  /// Handler of OnInitBuildContent: restores the stored choice and builds the items.
  void Init(FurnitureType type, UnlockedRewardInfo rewardInfos);
  /// Handler of OnNewBuildTip: marks every item of variant `target` new.
  void NewBuildTip(FurnitureType type, int target);
  /// Value-change handler of item `target`, on and off alike.
  void SwitchFurniture(int target);

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void Save() const;
};
