#pragma once
// The broken mirror: the tray with the pieces slides in; each piece is dragged
// to the place of its own name in the frame, in any order, and snaps in. The
// last place filled wins and the tray slides away. A Choose task: relies on
// LevelStatus for the tap, camera, tool, skip and the win (EndPlay first, as
// its win order differs); its tweens and callbacks are marked Own/Live.
//
// Scene: the task node (under the level parent) with this component, its tap
// BoxCollider, "Canvas", "DonePosition", the camera point; below it:
//   - fixMirror: the frame; each child a place on layer 9 with a BoxCollider,
//     named like its piece, with an inactive child 0 (the piece in place);
//   - dragMirrorParent (inactive): the tray; child 0 is the tray itself, the
//     children after it the pieces, each a MirrorDragController with a collider,
//     one piece for each place and named like it.
// trayInY and trayOutY are the tray's local heights in and out.

#include "game/flow/LevelStatus.h"

class FixMirror : public LevelStatus {
  HF_COMPONENT(FixMirror, LevelStatus)
  HF_FIELDS(FixMirror, fixMirror, dragMirrorParent, trayInY, trayOutY)

 public:
  hf::Ptr<hf::Node> fixMirror;
  hf::Ptr<hf::Node> dragMirrorParent;
  /// Local Y the tray slides to at the start and away to at the win.
  float trayInY = -1.48f;
  float trayOutY = -2.6f;

  bool IsPlay() const { return isPlay; }
  int CurRemainMirrorNum() const { return curRemainMirrorNum; }

  /// A piece snapped into its place.
  void HandleFixMirror();

  std::optional<LevelType> RequiredLevelType() const override { return LevelType::Choose; }
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void GamePlay() override;
  void DoneChooseLevel() override;

 private:
  bool isPlay = false;
  int dragMirrorNum = 0;
  int curRemainMirrorNum = 0;
};
