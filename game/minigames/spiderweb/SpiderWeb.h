#pragma once
// Cobweb sweeping: the player hand holds the broom and moves up and down with
// vertical finger movement, within a band of local heights. Each arrival at the
// top or the bottom of the band after leaving it is a stroke and shows the web's
// swept shape for that end; the first press scares the spiders (they run, drop
// or wait), the waiting ones run at the third stroke, and six strokes sweep the
// web away and win. It cannot be lost.
//
// Relies on the base for the tap, the play camera, the broom (its tool),
// skipping, saving and ending play once (EndPlay), with its tweens and late
// callbacks stopped by StopTask.
//
// Scene: the task node (under the level parent) carries this component, its tap
// BoxCollider, "Canvas", "DonePosition", the camera point, the web (a
// SkinnedMeshRenderer with two blend shapes: 0 swept at the top, 1 at the
// bottom) and the spiders' parent, whose children each carry a SpiderController.
// The web and the spiders go with the task. The tool is the broom; its child 0
// (the clump of web it carries off) starts hidden, is shown on the win and
// hidden again when the task ends. The band is in the hand's local heights:
// handMinPos + 0.2 < handMaxPos - 0.1, so it has a middle.
//
// The vertical axis "Mouse Y" is read once per frame and kept until the next
// fixed step uses it: a frame without a fixed step loses nothing, a frame with
// two does not move the broom twice.

#include "engine/render/SkinnedMeshRenderer.h"
#include "game/flow/LevelStatus.h"

/// The broom's zone in the band.
enum class BroomType : int32_t { Top = 0, Default = 1, Down = 2 };
HF_ENUM(BroomType, {"Top", BroomType::Top}, {"Default", BroomType::Default}, {"Down", BroomType::Down})

class SpiderWeb : public LevelStatus {
  HF_COMPONENT(SpiderWeb, LevelStatus)
  HF_FIELDS(SpiderWeb, spiderWeb, spiders, handMaxPos, handMinPos, broomType)

 public:
  // --- scene fields
  /// The web; blend shape 0 is its look swept at the top, 1 at the bottom (weights 0 or 100).
  hf::Ptr<hf::SkinnedMeshRenderer> spiderWeb;
  /// Parent of the spiders.
  hf::Ptr<hf::Node> spiders;
  /// Highest and lowest local Y of the player hand.
  float handMaxPos = 0;
  float handMinPos = 0;
  /// The zone the broom was last counted in.
  BroomType broomType = BroomType::Top;

  /// Axis units a fixed step may use, and hand speed per axis unit (units per second).
  static constexpr float kAxisLimit = 0.5f;
  static constexpr float kHandSpeed = 8;
  /// Zone margins inside the band.
  static constexpr float kTopMargin = 0.1f;
  static constexpr float kBottomMargin = 0.2f;
  /// Strokes that send the waiting spiders off, and strokes that win.
  static constexpr int kEndStrokes = 3;
  static constexpr int kWinStrokes = 6;
  /// How far from where it sits a waiting spider's stopPos may lie: the web's reach.
  static constexpr float kStopReach = 1;

  // --- properties (the autoplay and the tests read the state of play)
  bool IsPlay() const { return isPlay; }
  int HandleCount() const { return handleCount; }
  BroomType GetBroomType() const { return broomType; }
  bool IsFirst() const { return isFirst; }
  bool IsEnd() const { return isEnd; }
  /// The broom's clump of web: child 0 of the player hand's broom (null without one).
  hf::Node* BroomWeb() const;

  /// The fields set, the web with two blend shapes inside the task, spiders inside
  /// it, a band with a middle, the broom as the tool with a hidden child 0.
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void GamePlay() override;
  void GameDone() override;
  void SkipGame() override;

 private:
  void TakeFrameAxis();
  void ScareSpiders();
  void Sweep();
  void SetWeb(float top, float bottom);
  void WebSwept();

  int handleCount = 0;
  bool isPlay = false;
  bool isFirst = false;
  bool isEnd = false;
  // "Mouse Y" of the frames since the last fixed step, and the last frame read.
  float pendingAxis = 0;
  int64_t axisFrame = -1;
};
