#pragma once
// The cabinet: press and hold to set a fallen-forward cabinet straight and push
// it back against the wall. Holding plays a 1.5 s tidy-up (the cabinet tilts
// upright, then slides back with the hand pushing it); letting go pauses it,
// pressing again goes on. Won when the tidy-up ends; there is no failure.
//
// Scene: the task node (under the level parent) carries this component, its
// tap BoxCollider, "Canvas", "DonePosition" and the camera point. The cabinet
// stays in the room once the task is done, so it lives outside the task node
// (the CabinetModel prefab as a scene root at the task's pose, referenced as
// "/CabinetModel/Cabinet"). Its scene pose is the untidy one; the tidy pose is
// that pose turned to local (17, 0, 0) and moved 0.401936 along local Z.
// handTarget is where the hand waits to push, in the task node's frame.
//
// Relies on LevelStatus for the end of play: Win(), IsOver(), Own(), Live();
// its done look is the Default one.

#include "engine/tween/Tween.h"
#include "game/flow/LevelStatus.h"

class Cabinet : public LevelStatus {
  HF_COMPONENT(Cabinet, LevelStatus)
  HF_FIELDS(Cabinet, cabinetModel, handTarget, handRotate)

 public:
  // --- scene fields
  /// The cabinet that is set straight and pushed back.
  hf::Ptr<hf::Node> cabinetModel;
  /// Where the hand goes to push, in the task node's frame.
  hf::Vector3 handTarget{-0.118f, -2.5f, -0.19f};
  /// The hand's local rotation (degrees) while it pushes: tipped so its arm comes from the camera's
  /// side and its sleeve's end stays out of view instead of standing in the cabinet.
  hf::Vector3 handRotate{0, 0, 0};

  /// The tidy pose, relative to the cabinet's scene pose.
  static constexpr hf::Vector3 kTidyRotation{17, 0, 0};
  static constexpr float kPushBack = 0.401936f;
  /// Seconds of holding the tidy-up takes.
  static constexpr float kTidyUpTime = 1.5f;

  // --- properties (the autoplay and the tests read the state of play)
  /// Presses and releases are taken.
  bool IsPlay() const { return isPlay; }
  /// Seconds of the tidy-up played so far.
  float TidyUpElapsed() const { return tidyUpAnim.IsValid() ? tidyUpAnim.Elapsed() : 0.0f; }

  std::optional<LevelType> RequiredLevelType() const override { return LevelType::Default; }
  /// cabinetModel set and outside the task node.
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Update() override;
  void GamePlay() override;
  void DoneDefaultLevel() override;
  void SkipGame() override;

 private:
  void PlayTidyUp();
  void StopTidyUp();
  void Victory();
  /// Turns the hand back as it was before the task.

  bool isPlay = false;
  hf::TweenSequence tidyUpAnim;
  // The untidy pose the scene gives, so the tidy one is found from it however far the tidy-up got.
  hf::Vector3 startPosition;
  hf::Quaternion startRotation;
};
