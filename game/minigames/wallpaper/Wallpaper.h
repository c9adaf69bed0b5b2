#pragma once
// Wallpaper: the player holds a finger down to tear the old paper off (its blend
// shape 0 rises while the hand pulls; 1.4 s of holding in all), the old paper
// drops, then holds again to brush the new paper on (1.5 s). Lifting the finger
// pauses either phase; a press anywhere counts. It cannot be lost and shows no
// skip button. Relies on the base for the end of play once (Win), the skip and
// the done look.
//
// Scene: the task node carries this component, its tap BoxCollider, "Canvas",
// "DonePosition" and the camera point. The old paper (wallpaperModel, a skinned
// mesh with at least one blend shape, weight 0 below 80) lies inside the task
// node, so a restored level does not show it over the new wall. wallpaperUi
// (hidden) holds the tear panel (child 0) and the brush panel (child 1), each
// with a canvas group at alpha 0. The new paper (fixWall) stays in the room: it
// lies outside the task node, in "WallpaperModel" at the task's pose, and grows
// to scale 1 while brushed.
//
// Hand poses are local to the hands (children of the camera rig); the defaults
// are the original rig's, our prefab sets poses that keep the hands in view.
//
// A press once the weight stands at 80 or more adds nothing: the tear is done,
// and a held finger never raises it past 80 either.

#include "engine/core/Routine.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/flow/LevelStatus.h"

class Wallpaper : public LevelStatus {
  HF_COMPONENT(Wallpaper, LevelStatus)
  HF_FIELDS(Wallpaper, wallpaperModel, wallpaperUi, progressTear, progressBrush, fixWall, playerHandPos, tearHandPos,
            tearHandY, leftHandZ, brushHandShift, brushHandPos, brushHandY, paperDrop, handRotate)

 public:
  // --- scene fields
  /// The old paper; blend shape 0 is its tearing.
  hf::Ptr<hf::SkinnedMeshRenderer> wallpaperModel;
  /// Child 0 the tear panel, child 1 the brush panel, each with a canvas group.
  hf::Ptr<hf::Node> wallpaperUi;
  hf::Ptr<hf::Image> progressTear;
  hf::Ptr<hf::Image> progressBrush;
  /// The new paper; grows to scale 1 while brushed.
  hf::Ptr<hf::Node> fixWall;
  /// Local poses of the hands: the player hand and the right hand as tearing
  /// starts, the right hand's height at the end of the tear, the left hand's Z,
  /// the right hand's jump and pose as brushing starts, its height at the end.
  hf::Vector3 playerHandPos{-0.42f, -3.88f, 1.57f};
  hf::Vector3 tearHandPos{0.069f, 0.157f, -0.091f};
  float tearHandY = 0.026f;
  float leftHandZ = -2;
  hf::Vector3 brushHandShift{1, 0, 0};
  hf::Vector3 brushHandPos{0.055f, 0.256f, -0.056f};
  float brushHandY = -0.04f;
  /// How far the torn paper drops, along its local Y.
  float paperDrop = -1.5f;
  /// The right hand's local rotation (degrees) while it tears and brushes: turned so its back
  /// takes the room's light and its arm leaves by a lower corner instead of lying over the sheet.
  hf::Vector3 handRotate{0, 0, 0};

  static constexpr float kTearSeconds = 1.4f;
  static constexpr float kBrushSeconds = 1.5f;
  /// Blend-shape weight at which the tearing stops rising, and its step per 0.1 s.
  static constexpr float kTearStop = 80;
  static constexpr float kTearStep = 5;

  // --- properties
  bool IsPlay() const { return isPlay; }
  /// 0 not started, 1 tearing, 2 brushing.
  int NowProgress() const { return nowProgress; }
  float TearWeight() const { return wallpaperModel ? wallpaperModel->GetBlendShapeWeight(0) : 0; }
  bool IsTearing() const { return IsRoutineRunning("TearAnim"); }

  std::optional<LevelType> RequiredLevelType() const override { return LevelType::Default; }
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Update() override;
  void GamePlay() override;
  void DoneDefaultLevel() override;
  void SkipGame() override;

 private:
  void HandsIn();
  /// Turns the right hand back as it was before the task.
  void BeginTearing();
  void StartTearTheWallpaper();
  void StopTearTheWallpaper();
  hf::Routine TearAnim();
  void TearingDone();
  void ToolChanged();
  void StartBrushWall();
  void StopBrushWall();
  void BrushingDone();
  void FadePanel(int index, float alpha);

  bool isPlay = false;
  int nowProgress = 0;
  hf::TweenSequence tearAnim;
  hf::TweenSequence brushWallAnim;
};
