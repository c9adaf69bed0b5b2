#pragma once
// Picture righting: a photo frame hangs crooked and a dotted line shows where it
// should hang. The right hand takes hold of the frame and horizontal finger
// movement tilts the frame about its local X axis, between -55 and 35 degrees;
// a release within 5 degrees of the target snaps it straight and wins.
//
// Relies on the base for the tap, the play camera, skipping, saving and ending
// play once (Win), with its tweens and late callbacks stopped by StopTask.
//
// Scene: the task node (under the level parent) carries this component, its tap
// BoxCollider, "Canvas", "DonePosition", the camera point and the dotted-line
// hint (dottedLineTip: inside the task node, hidden at start; shown while the
// task is played). The frame stays in the room once the task is done, so it
// lives outside the task node (the RightingModel prefab, a scene root at the
// task's pose, referenced by absolute path) and is not scaled: the right hand
// becomes its child while it holds it. rightHandDefaultParent is the node the
// right hand normally sits under in the camera rig. The frame's starting tilt is
// the scene's offs.x (not inside the win window).
//
// Hand poses are in the local space of the scene's hands (children of the
// camera rig); our prefab sets values that put the hand on the frame's edge.

#include "engine/core/Math.h"
#include "game/flow/LevelStatus.h"

class Righting : public LevelStatus {
  HF_COMPONENT(Righting, LevelStatus)
  HF_FIELDS(Righting, photoFrameModel, rightHandDefaultParent, dottedLineTip, offs, rotateSpeed, doneRotate,
            leftHandAwayZ, rightHandHoldPosition, rightHandAwayZ)

 public:
  // --- scene fields
  /// The frame; its local X angle is the tilt.
  hf::Ptr<hf::Node> photoFrameModel;
  /// Where the right hand belongs when it does not hold the frame.
  hf::Ptr<hf::Node> rightHandDefaultParent;
  /// The dotted line showing where the frame hangs straight.
  hf::Ptr<hf::Node> dottedLineTip;
  /// x: the tilt the player drives, degrees (starts at the scene's value); y: the frame's Y angle.
  hf::Vector2 offs;
  /// Degrees of tilt per screen pixel of horizontal finger movement.
  float rotateSpeed = 0.1f;
  /// The tilt at which the picture hangs straight, degrees.
  float doneRotate = -36;
  /// Local Z the left hand moves to when play starts (out of the way).
  float leftHandAwayZ = -2;
  /// Local position of the right hand holding the frame.
  hf::Vector3 rightHandHoldPosition{-0.1238f, 0.254f, 0.079f};
  /// Local Z the right hand moves to once it lets go.
  float rightHandAwayZ = -2;

  /// Tilt limits and the window around doneRotate in which a release wins, degrees.
  static constexpr float kMinTilt = -55;
  static constexpr float kMaxTilt = 35;
  static constexpr float kTolerance = 5;

  /// An angle brought into [-180, 180).
  static float SignedAngle(float degrees);

  // --- properties (the autoplay and the tests read the state of play)
  /// True while the hand holds the frame and input turns it.
  bool IsPlay() const { return isPlay; }
  /// The frame's tilt as it stands, in [-180, 180).
  float CurrentTilt() const;
  hf::Vector3 DefaultRotate() const { return defaultRotate; }

  /// The fields set, the frame outside the task and the hint inside it (hidden),
  /// the target and the starting tilt inside the limits, the start not already straight.
  void Validate(hf::ValidationReport& report) const override;
  std::optional<LevelType> RequiredLevelType() const override { return LevelType::Default; }

 protected:
  void Awake() override;
  void Update() override;
  void GamePlay() override;
  void SkipGame() override;
  void DoneDefaultLevel() override;

 private:
  void HoldFrame();
  void StartRighting();
  void StopRighting();
  void ReleaseRightHand();

  bool isPlay = false;
  hf::Vector3 defaultRotate;
};
