#pragma once
// The fire: a hand fan waves before a small fire and a vertical bar with a
// pointer shows. Each tap pushes the pointer up for 0.2 s; without taps it
// sinks. While the pointer stays in the window near the top the progress bar
// fills, outside it drains; the medium flame and the crackle grow with it, and
// at full progress the big fire flares up and the task is won. It cannot be lost.
//
// Progress moves by 0.06 a second of game time (0.001 a frame at 60 frames a
// second), so the fire takes as long on every frame rate.
//
// Scene: the task node (under the level parent) carries this component, its
// tap BoxCollider, "Canvas", "DonePosition", the camera point and the fan
// (hidden). The UI belongs to the task: fireUi (hidden) with the bar and the
// progress panels (canvas groups at alpha 0), the progress fill image and the
// pointer at the bottom of the bar. The flames and their sounds stay in the
// room, so they live outside the task node (the FireModel prefab, referred to
// as "/FireModel/..."): the small flame burning, the medium one at scale 0,
// the big one hidden at scale 0; smallSource (looping) and bigSource are audio
// sources with an EffectSource beside them, so they follow the effects switch.
//
// Relies on the base for finishing once (EndPlay, Own, Live) and for the
// Default done look; the win comes without a done effect, so it ends play with
// EndPlay rather than Win.

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelStatus.h"

class Fire : public LevelStatus {
  HF_COMPONENT(Fire, LevelStatus)
  HF_FIELDS(Fire, fireUi, bar, progress, progressActive, pointer, fan, smallFireEffect, mediumFireEffect,
            bigFireEffect, smallSource, bigSource)

 public:
  // --- scene fields
  /// Root of the fire UI.
  hf::Ptr<hf::Node> fireUi;
  /// The pointer bar (canvas group).
  hf::Ptr<hf::Node> bar;
  /// The progress bar (canvas group).
  hf::Ptr<hf::Node> progress;
  /// The progress fill; its fill amount shows the progress.
  hf::Ptr<hf::Image> progressActive;
  /// The pointer; its anchored Y is its height on the bar.
  hf::Ptr<hf::RectTransform> pointer;
  /// The hand fan; shown when play starts.
  hf::Ptr<hf::Node> fan;
  hf::Ptr<hf::Node> smallFireEffect;
  /// Scaled with the progress.
  hf::Ptr<hf::Node> mediumFireEffect;
  /// Shown and grown at the win.
  hf::Ptr<hf::Node> bigFireEffect;
  /// The crackle; its volume follows the progress.
  hf::Ptr<hf::AudioSource> smallSource;
  /// The roar at the win.
  hf::Ptr<hf::AudioSource> bigSource;

  /// Anchored Y of the bar: where a tap pushes the pointer, where it sinks to, the window.
  static constexpr float kTop = 945;
  static constexpr float kBottom = 24;
  static constexpr float kWindowLow = 645;
  static constexpr float kWindowHigh = 790;
  static constexpr float kRiseSpeed = 150;   ///< units per second
  static constexpr float kSinkSpeed = 120;   ///< units per second
  static constexpr float kRiseTime = 0.2f;   ///< seconds of rising after a tap
  static constexpr float kProgressRate = 0.06f;  ///< progress per second in (or out of) the window

  static bool InWindow(float y) { return y >= kWindowLow && y <= kWindowHigh; }

  // --- properties (the autoplay and the tests read the state of play)
  bool IsPlay() const { return isPlay; }
  float CurProgress() const { return curProgress; }
  float CheckTime() const { return checkTime; }

  void Validate(hf::ValidationReport& report) const override;
  std::optional<LevelType> RequiredLevelType() const override { return LevelType::Default; }

 protected:
  void Start() override;
  void Update() override;
  void GamePlay() override;
  void DoneDefaultLevel() override;

 private:
  void BeginFanning();
  void Victory();
  void PlaySource(hf::AudioSource* source);

  bool isPlay = false;
  float checkTime = 0;
  hf::Vector2 pointerTarget;
  float curProgress = 0;
};
