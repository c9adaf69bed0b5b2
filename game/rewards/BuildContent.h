#pragma once
// The single-choice furniture list of one type: item 0 is the default model (or
// nothing), item k the k-th variant received. Picking an item switches the model
// in the room and has the build screen store the choice.

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/FurnitureRecords.h"

class BuildContent : public hf::Component {
  HF_COMPONENT(BuildContent, hf::Component)
  HF_FIELDS(BuildContent, content, furnitureType, itemTemplate, models, nowIndex)

 public:
  /// The list container, with a toggle group and the pre-placed item 0.
  hf::Ptr<hf::RectTransform> content;
  FurnitureType furnitureType = FurnitureType::Bed;
  /// One item: a toggle with a BuildItem, children "Icon" and "Tip" (hidden).
  hf::Ptr<hf::Node> itemTemplate;
  /// The type's "Models" node in the room; its parent holds the "Effect" anchor.
  hf::Ptr<hf::Node> models;
  /// Position of the selected item.
  int nowIndex = 0;
  /// The ownership record the list was built from.
  UnlockedRewardInfo unlockedInfo;

  int ExecutionOrder() const override { return -100; }

  /// Handler of OnInitBuildContent: builds the items of `rewardInfos` when it is this list's type.
  void Init(FurnitureType type, UnlockedRewardInfo rewardInfos);
  /// Handler of OnNewBuildTip: marks every variant item of index `target` new.
  void NewBuildTip(FurnitureType type, int target);
  /// Value-change handler of item `target`.
  void SwitchFurniture(bool isOn, int target);

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void SetModelShown(int childIndex, bool shown) const;
};
