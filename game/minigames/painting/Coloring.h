#pragma once
// Wall painting: the player rubs filler over the wall's damaged patches until
// the bar stands at 85 % on a release, then brushes the new finish on strip by
// strip, holding the finger down 1.5 s per strip. It cannot be lost. Relies on
// the base for the end of play once (Win), the skip and the done look.
//
// Scene: the task node carries this component, its tap BoxCollider (in front of
// the wall as the room camera sees it), "Canvas", "DonePosition", the camera
// point, and "Tool" (hidden; the painting tool, a PaintBrush) that is shown while
// the patches are painted. The damaged wall (wallPaintable) lies inside the task
// node: a PaintSurface (disabled until painting starts) whose node is tagged
// "Broken", has a collider and a PaintCoverage (disabled until the task starts).
// Paint is not stored, so the damaged wall goes with the task. coloringUi
// (hidden) holds the painting panel (child 0) and the brushing panel (child 1),
// each with a canvas group at alpha 0; coloringDefaultProgress carries a
// PaintFillLink to the wall's counter. The strips (fixWall's children, each with
// a child "EndPos") are the finished wall that stays in the room: fixWall lies
// outside the task node, in the model "ColoringModel" at the task's pose.
//
// Positions the hand takes are read in the task node's own frame: Z (paintHandZ,
// brushHandZ) is across the wall, the drops are down the wall, handAwayStep is
// where the hand goes to change tools.

#include "engine/paint/PaintCoverage.h"
#include "engine/paint/PaintFillLink.h"
#include "engine/paint/PaintSurface.h"
#include "engine/ui/Image.h"
#include "game/flow/LevelStatus.h"
#include "game/minigames/painting/PaintingProgress.h"

class Coloring : public LevelStatus {
  HF_COMPONENT(Coloring, LevelStatus)
  HF_FIELDS(Coloring, wallPaintable, coloringUi, coloringDefaultProgress, coloringCurrentProgress, progressBrush,
            fixWall, rightHandOffset, checkOffset, paintHandZ, brushHandZ, paintHandDrop, brushHandDrop,
            handAwayStep, paintHandRotate)

 public:
  // --- scene fields
  /// The damaged wall; its node also carries the wall's coverage counter.
  hf::Ptr<hf::PaintSurface> wallPaintable;
  /// Child 0 the painting panel, child 1 the brushing panel, each with a canvas group.
  hf::Ptr<hf::Node> coloringUi;
  /// Raw coverage, filled by a PaintFillLink; read, never written.
  hf::Ptr<hf::Image> coloringDefaultProgress;
  /// The painting bar the player sees.
  hf::Ptr<hf::Image> coloringCurrentProgress;
  /// The brushing bar.
  hf::Ptr<hf::Image> progressBrush;
  /// Parent of the strips, brushed in child order; each has a child "EndPos".
  hf::Ptr<hf::Node> fixWall;
  /// Local offset the right hand moves by when the game starts.
  hf::Vector3 rightHandOffset;
  /// Added to the right hand's place while it follows the finger (task frame).
  hf::Vector3 checkOffset;
  /// Task-frame Z of the right hand while painting, and while brushing the strips.
  float paintHandZ = 1.6f;
  float brushHandZ = 1.4f;
  /// How far below the finger the hand holds the filler, and below a strip's origin the spatula.
  float paintHandDrop = 0.75f;
  float brushHandDrop = 0.8f;
  /// Task-frame step the right hand takes away from the wall to change tools.
  hf::Vector3 handAwayStep{0, 0, -4};
  /// The right hand's local rotation (degrees) while it holds its knife and roller to the wall:
  /// turned so its back takes the room's light and its arm leaves the wall by a lower corner.
  hf::Vector3 paintHandRotate{0, 0, 0};

  static constexpr float kStripSeconds = 1.5f;

  // --- properties (the autoplay and the tests read the state of play)
  bool IsPlay() const { return isPlay; }
  /// 0 not started, 1 painting, 2 brushing.
  int NowProgress() const { return nowProgress; }
  int NowBrushWallIndex() const { return nowBrushWallIndex; }
  const PaintingProgress& Progress() const { return progress; }
  hf::PaintCoverage* Coverage() const;

  std::optional<LevelType> RequiredLevelType() const override { return LevelType::Default; }
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Update() override;
  void GamePlay() override;
  void SkipGame() override;
  void DoneDefaultLevel() override;

 private:
  void BeginPainting();
  void CheckBrokenWall();
  void CheckColoringProgress();
  void ToolChanged();
  void PlayerRightHandMove();
  void StartBrushWall();
  void StopBrushWall();
  void StripDone();
  int StripCount() const;
  hf::Node* Panel(int index) const;
  void FadePanel(int index, float alpha);

  void PutToolsAway();

  bool isPlay = false;
  int nowProgress = 0;
  hf::TweenSequence brushWallAnim;
  int nowBrushWallIndex = 0;
  PaintingProgress progress;
};
