#pragma once
// Furniture choice: instead of a repair, the player replaces an old piece of
// furniture with one of a few new models picked from a panel that slides up.
// Every pick stands in the room at once; the free models are confirmed with a
// button, the last one is premium and taken by watching a rewarded
// advertisement (closed early, the choice stays open). A Choose task: the hand
// stays away and there is no skip button.
//
// Relies on the base for the tap, the play camera, saving and ending play once
// (EndPlay): a second confirm or a late reward stores and counts nothing more.
//
// What it stores: only its own task record, isDone and chooseIndex (the model
// picked), per cycle like every task. It adds nothing to the reward panel's or
// the build screen's furniture records (owned, new, shown): the models offered
// here belong to this room's task, not to the furniture the player collects.
//
// Scene: the task node (under the level parent) carries this component, its tap
// BoxCollider, "Canvas", "DonePosition", the camera point, "DefaultModel" (the
// old furniture, shown), the particle effect "SwitchBathtubEffect", and the
// choice panel switchContent: a UI rectangle in a screen-space canvas of the
// task, hidden, anchored to the bottom below the screen, with "List" (one Toggle
// per new model in the models' order, the last the premium one), "ReplaceBtn"
// and "AdBtn" (buttons, both hidden until the first pick). The new models stay
// in the room once chosen, so they live outside the task node (the
// SwitchFurnitureModel prefab, a scene root at the task's pose): the children of
// switchNewModelList, all hidden, as many as "List" has toggles, at least two.
// doneCamera, when set, is where the view moves for the finished look.

#include <optional>

#include "engine/particles/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelStatus.h"

class SwitchFurniture : public LevelStatus {
  HF_COMPONENT(SwitchFurniture, LevelStatus)
  HF_FIELDS(SwitchFurniture, switchContent, doneCamera, switchNewModelList)

 public:
  // --- scene fields
  /// The choice panel, hidden below the screen until the task starts.
  hf::Ptr<hf::RectTransform> switchContent;
  /// Camera anchor of the finished view; may be empty (the view stays).
  hf::Ptr<hf::Node> doneCamera;
  /// Child i is new model i; the last is the premium one.
  hf::Ptr<hf::Node> switchNewModelList;

  /// Anchored Y of the panel once it has slid away.
  static constexpr float kHiddenY = -1500;

  // --- properties (the autoplay and the tests read the state of play)
  /// The model picked; -1 before the first pick.
  int NowIndex() const { return nowIndex; }
  /// The model standing in the room.
  hf::Node* CurModel() const { return curModel.Get(); }
  hf::Button* ReplaceBtn() const { return replaceBtn.Get(); }
  hf::Button* AdBtn() const { return adBtn.Get(); }
  /// The model a stored choice shows: chooseIndex, or the first model when the index
  /// lies outside the list.
  hf::Node* ChosenModel() const;

  void Validate(hf::ValidationReport& report) const override;
  std::optional<LevelType> RequiredLevelType() const override { return LevelType::Choose; }

 protected:
  void Awake() override;
  void Start() override;
  void GamePlay() override;
  void DoneChooseLevel() override;

 private:
  void UndoneStatus();
  void Init();
  void SwitchFurnitureModel(bool isOn, int target, bool isAd);
  void DoneSwitchFurniture();
  hf::Node* List() const;

  hf::Ptr<hf::ParticleEffect> switchBathtubEffect;
  hf::Ptr<hf::Node> curModel;
  hf::Ptr<hf::Button> replaceBtn;
  hf::Ptr<hf::Button> adBtn;
  int nowIndex = -1;
};
