#pragma once
// The microwave: the hand brings a burger into the oven, a power gauge sweeps
// and the player stops it; the oven runs a 6 s countdown with the burger
// turning, the door opens and the burger shows how it came out. Only Just wins.
//
// Scene: the task node (under the level parent) carries this component, its
// tap BoxCollider, "Canvas", "DonePosition", the camera point, and "Play"
// (hidden; shown while the oven runs) with the label at
// "Play/CountdownCanvas/Countdown". The oven's light and turntable, when set,
// live in the model and run with the countdown. The gauge UI (microwaveUi, hidden; storage
// with its canvas group at alpha 0; the arrow left of 410; the stop button,
// hidden) belongs to the task too. The oven and its door stay in the room after
// the task is done, so they live outside the task node and are referenced.
//
// Content: the task prefab Microwave goes under the level parent and
// MicrowaveModel, at the same pose, as a root of the scene keeping its name (the
// task refers to "/MicrowaveModel/Door"). The task's camera point is placed so
// that the hand, 2 units further out than its rest, sets the burger down on the
// turntable.

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelStatus.h"

/// How the burger came out, read from the gauge arrow.
enum class MicrowaveStatus : int32_t { Few = 0, Just = 1, Many = 2 };
HF_ENUM(MicrowaveStatus, {"Few", MicrowaveStatus::Few}, {"Just", MicrowaveStatus::Just},
        {"Many", MicrowaveStatus::Many})

class Microwave : public LevelStatus {
  HF_COMPONENT(Microwave, LevelStatus)
  HF_FIELDS(Microwave, doorModel, microwaveUi, storage, storageArrow, checkStorageBtn, hamburgerMesh,
            hamburgerMaterials, ovenLight, turntable)

 public:
  // --- scene fields
  /// The door; turned about its local Y to open (125°) and close (0°).
  hf::Ptr<hf::Node> doorModel;
  /// Root of the gauge UI; shown when the gauge starts, hidden on a win.
  hf::Ptr<hf::Node> microwaveUi;
  /// The gauge panel, with a canvas group.
  hf::Ptr<hf::Node> storage;
  /// The gauge arrow; its anchored X is swept and read.
  hf::Ptr<hf::RectTransform> storageArrow;
  /// The stop button.
  hf::Ptr<hf::Button> checkStorageBtn;
  /// The burger's visible mesh. When unset, the first mesh renderer of the player
  /// hand's burger tool is used.
  hf::Ptr<hf::MeshRenderer> hamburgerMesh;
  /// At least three: 0 for Few, 1 for Just, 2 for Many.
  std::vector<std::shared_ptr<hf::Material>> hamburgerMaterials;
  /// Optional: the oven's inside light, hidden at start, on only while heating.
  hf::Ptr<hf::Node> ovenLight;
  /// Optional: the turntable, turning under the burger while heating.
  hf::Ptr<hf::Node> turntable;

  /// Heating time, seconds.
  static constexpr float kCountdown = 6;
  /// Anchored X bounds of the result zones: [0, 410] Few, (410, 595] Just, the rest Many.
  static constexpr float kFewMax = 410;
  static constexpr float kJustMax = 595;

  /// The zone of an arrow position.
  static MicrowaveStatus StatusAt(float x);

  // --- properties (the autoplay and the tests read the state of play)
  /// True while the gauge waits for the stop press.
  bool IsPlay() const { return isPlay; }
  bool IsCountdown() const { return isCountdown; }
  float Countdown() const { return countdown; }
  MicrowaveStatus GetMicrowaveStatus() const { return microwaveStatus; }
  hf::Node* HamburgerParent() const { return hamburgerParent.Get(); }
  hf::Text* CountdownText() const { return countdownText.Get(); }

  /// The fields set, the gauge, "Play" and the oven light hidden at start, the
  /// arrow left of 410, three burger materials.
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Update() override;
  void GamePlay() override;
  void GameDone() override;
  void SkipGame() override;

 private:
  void HamburgerInOven();
  void PlayCheckStorage();
  void CheckStorage();
  void CheckStatus();
  void PlayCountdown();
  void OverCountdown();
  void CheckLevelStatus();
  hf::Node* PlayNode() const;
  hf::MeshRenderer* BurgerMesh() const;
  void SetOvenRunning(bool running);

  hf::Ptr<hf::Text> countdownText;
  bool isPlay = false;
  bool isCountdown = false;
  float countdown = kCountdown;
  MicrowaveStatus microwaveStatus = MicrowaveStatus::Few;
  hf::Ptr<hf::Node> hamburgerParent;
};
