#pragma once
// Classify: pairs of items lie about; the player drags them onto the tray. The
// first item dropped goes into its holder (left or right); the next is taken
// only if it is its partner, anything else goes back. A full pair sinks into
// the tray, which opens and closes, and vanishes; the last pair packed wins and
// the room shows its tidy state. A Choose task: relies on LevelStatus for the
// tap, skip and the win (Win()), with its own start (it keeps its own camera
// view and gives no tool) and its timers marked Own/Live.
//
// Scene: the task node (under the level parent) with this component, its tap
// BoxCollider, "Canvas", "DonePosition"; playCamera (inactive) is the task's own
// view, a VirtualCamera that outranks the room's. Below the task node:
//   - list: one child per pair; each holds the pair's two items, each with a
//     ClassifyDargController (same id, one Left and one Right) and a collider;
//   - the drop area: colliders on layer 9 reachable by an item's drop ray;
//   - the tray with its Animator (triggers "Open" and "Close") holding
//     leftClassify and rightClassify.
// tidyModels (inactive) and messyModels stay in the room: outside the task node.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleEffect.h"
#include "game/flow/LevelStatus.h"
#include "game/minigames/drag/ClassifyDargController.h"

class Classify : public LevelStatus {
  HF_COMPONENT(Classify, LevelStatus)
  HF_FIELDS(Classify, list, leftClassify, rightClassify, trayAnim, tidyModels, messyModels, doneEffect)

 public:
  hf::Ptr<hf::Node> list;
  hf::Ptr<hf::Node> leftClassify;
  hf::Ptr<hf::Node> rightClassify;
  hf::Ptr<hf::Animator> trayAnim;
  hf::Ptr<hf::Node> tidyModels;
  hf::Ptr<hf::Node> messyModels;
  /// Played when a pair is complete; may be absent.
  hf::Ptr<hf::ParticleEffect> doneEffect;

  /// Between the tap and the end of the task.
  bool IsPlaying() const { return isPlaying && !IsOver(); }
  int ClassifyNum() const { return classifyNum; }
  const std::string& NowHandleId() const { return nowHandleId; }
  bool IsEmpty() const { return isEmpty; }

  /// An item was released over the drop area: true when a holder takes it.
  bool HandleDragModel(const std::string& id, ClassifyType type, hf::Node* model, hf::Vector3 rotate);
  /// The item goes into its holder over 0.4 s; `callback` runs when it is there.
  void ResetModel(hf::Node* model, ClassifyType type, hf::Vector3 rotate, std::function<void()> callback);
  /// Packs the pair in the holders away.
  void DoneModel();

  std::optional<LevelType> RequiredLevelType() const override { return LevelType::Choose; }
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Start() override;
  void GamePlay() override;
  void DoneChooseLevel() override;

 private:
  void Packed();

  int classifyNum = 0;
  std::string nowHandleId;
  bool isEmpty = true;
  bool isPlaying = false;
};
