#pragma once
// The reward panel of a level scene. Every won task moves its bar one step
// towards the next piece of furniture; a full bar offers the piece for watching
// a rewarded advertisement, with a button to decline. A piece received is
// stored as owned and as new, and a marker on the build button points at it.
//
// When every piece of the reward list has been handed out, the stages stop:
// the panel shows the last piece at 100% with its "Done" badge, and a won task
// goes straight on to the Next button.

#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "game/foundation/FurnitureRecords.h"

namespace hf {
class Button;
class CanvasGroup;
}  // namespace hf

class LevelReward : public hf::Component {
  HF_COMPONENT(LevelReward, hf::Component)
  HF_FIELDS(LevelReward, levelRewardData, allRewardInfos, rewardContent, buildTip, unlockedFurnitureList)

 public:
  /// The progress record; the scene's value is only the start before the first save.
  LevelRewardData levelRewardData;
  /// The furniture earned in turn, entry k at the k-th stage.
  std::vector<LevelRewardInfo> allRewardInfos;
  /// The panel: a canvas group with "Bg", "Active", "Text", "Done", "AdBtn" and "NoThanks".
  hf::Ptr<hf::Node> rewardContent;
  /// The marker on the build button; when unset, "Build/Tip" below this node.
  hf::Ptr<hf::Node> buildTip;
  /// "AdBtn" below the panel: take the reward by watching an advertisement.
  hf::Ptr<hf::Button> adBtn;
  /// "NoThanks" below the panel: decline the reward.
  hf::Ptr<hf::Button> noThanksBtn;
  /// The current stage has been settled (taken or declined).
  bool isReceiveReward = false;
  /// Furniture received and not yet looked at in the build screen.
  std::vector<LevelRewardInfo> newFurnitureList;
  /// Furniture owned; the scene's value is the initial ownership.
  std::vector<UnlockedRewardInfo> unlockedFurnitureList;
  /// The tip marker was started when the panel was created.
  bool isShowTip = false;

  /// Handler of OnLevelDone: true opens the panel (a task was won), false closes it.
  void LevelDone(bool isOpen);
  void OpenLevelReward();
  void CloseLevelReward();
  /// The rewarded advertisement was watched to the end.
  void ReceiveReward();
  /// Hides the two reward buttons.
  void ShowNextBtn();
  /// Shows the furniture being earned and the progress towards it.
  void Init();
  /// Merges the piece on offer into the ownership list.
  void UnlockedFurniture();
  void SaveLevelRewardData() const;
  void SaveNewFurnitureData() const;
  void SaveUnlockedFurnitureData() const;

  /// Progress towards the next piece, 0..1.
  float Progress() const;
  /// Every piece of the reward list has been offered.
  bool IsAllRewarded() const;
  hf::Node* BuildTip() const;

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  hf::Node* Part(const char* name) const;
  hf::CanvasGroup* PanelGroup() const;
  /// A stored record whose counts could never have been written (one line when not).
  bool IsInRange(const LevelRewardData& d) const;
  void ShowProgressText(float progress) const;
  void StartTip() const;
  void ClickNoThanks();
  static void ShowMenuNextBtn();
  static void RefreshAdButton(hf::Button& ad);
};
