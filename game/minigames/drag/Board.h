#pragma once
// Floor boards: the hand goes to each worn board in turn and the player rubs
// (holds a finger down and moves it); every frame with movement wears the board
// one unit further (its blend shape 0) and the hand creeps along it. At 100 the
// board slides away and the hand goes to the next. Then the new boards are
// dragged, one at a time in child order, onto the slot of their own name; the
// last one laid wins. Relies on LevelStatus for the tap, camera, tool, skip and
// the win (Win()); its tweens and callbacks are marked Own/Live.
//
// Scene: the task node (under the level parent) with this component, its tap
// BoxCollider, "Canvas", "DonePosition", the camera point, an AudioSource
// (playOnAwake off) with an EffectSource for the rubbing sound; below it:
//   - wornModels: the worn boards in order, each a SkinnedMeshRenderer with a
//     blend shape 0 and a child "Pos" (where the hand goes);
//   - dragBoardParent: the new boards, each a BoardDragController with its
//     collider off and an inactive child "Effect";
//   - doneBoard (inactive): the slots on layer 9 with BoxColliders, each named
//     like a new board, with an inactive child 0 (the board laid).

#include "engine/render/SkinnedMeshRenderer.h"
#include "game/flow/LevelStatus.h"

class EffectSource;

class Board : public LevelStatus {
  HF_COMPONENT(Board, LevelStatus)
  HF_FIELDS(Board, wornModels, dragBoardParent, doneBoard, offset, direction)

 public:
  hf::Ptr<hf::Node> wornModels;
  hf::Ptr<hf::Node> dragBoardParent;
  hf::Ptr<hf::Node> doneBoard;
  /// Added to "Pos" to place the right hand.
  hf::Vector3 offset;
  /// Sideways sign of the hand's creep along the boards.
  int direction = 1;

  bool IsPlay() const { return isPlay; }
  void SetIsPlay(bool on) { isPlay = on; }
  int Step() const { return step; }
  int NowWornIndex() const { return nowWornIndex; }
  float CurWornBoardWeight() const { return curWornBoardWeight; }
  int CurDragBoardNum() const { return curDragBoardNum; }
  hf::Node* CurWornBoardPos() const { return curWornBoardPos.Get(); }

  /// One check of the pointer while rubbing.
  void CheckWornBoard();
  void PlayerRightHandMove(float delay);
  void StartNextWornBoard();
  /// A new board was laid.
  void HandleFixBoard();

  std::optional<LevelType> RequiredLevelType() const override { return LevelType::Default; }
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Update() override;
  void GamePlay() override;
  void DoneDefaultLevel() override;
  void SkipGame() override;

 private:
  void ShowTurn(int index);
  /// Shows or hides the sanding block in the right hand (other tasks use that hand bare).
  void ShowSander(bool on);
  void StopRubSound();

  bool isPlay = false;
  int nowWornIndex = 0;
  hf::Vector2 lastDownPos;
  float curWornBoardWeight = 0;
  hf::Ptr<hf::SkinnedMeshRenderer> curWornBoardRenderer;
  hf::Ptr<hf::Node> curWornBoardPos;
  int step = 1;
  int dragBoardNum = 0;
  int curDragBoardNum = 0;
  hf::Ptr<EffectSource> audioSource;
};
