#pragma once
// The wall puzzle: the missing bricks of a wall are offered one at a time; each
// snaps into whatever free gap its drop ray (along one of its own axes) meets,
// and the next is offered. The last gap filled wins. A Choose task: relies on
// LevelStatus for the tap, camera, tool, skip and the win (Win()); its timers
// are marked Own/Live.
//
// Scene: the task node (under the level parent) with this component, its tap
// BoxCollider, "Canvas", "DonePosition", the camera point; below it:
//   - fixWall: the wall; each child a gap on layer 9 with a BoxCollider and an
//     inactive child 0 (the brick in place);
//   - dragBrickParent: the bricks, each inactive, with a BrickDragController and
//     a collider; as many bricks as gaps.

#include "game/flow/LevelStatus.h"

class Puzzle : public LevelStatus {
  HF_COMPONENT(Puzzle, LevelStatus)
  HF_FIELDS(Puzzle, fixWall, dragBrickParent)

 public:
  hf::Ptr<hf::Node> fixWall;
  hf::Ptr<hf::Node> dragBrickParent;

  bool IsPlay() const { return isPlay; }
  int CurRemainBrickNum() const { return curRemainBrickNum; }

  /// A brick snapped into a gap.
  void HandleFixWall();

  std::optional<LevelType> RequiredLevelType() const override { return LevelType::Choose; }
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void GamePlay() override;
  void DoneChooseLevel() override;

 private:
  void Offer(int index);

  bool isPlay = false;
  int dragBrickNum = 0;
  int curRemainBrickNum = 0;
};
