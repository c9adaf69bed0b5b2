#pragma once
// The barbell: one plate at a time swings above the bar; a tap drops it. A
// plate that falls into the catch zone slides onto the bar with a wobble and
// the next one swings; one that hits anything else first loses the task. When
// every plate is on, the messy look gives way to the tidy one and it is won.
//
// Scene: the task node (under the level parent) carries this component, its
// tap BoxCollider, "Canvas", "DonePosition" and `playCamera`, a VirtualCamera
// on a node that starts inactive (the task switches it on and lets it go after
// Next, as the coffee does). The bar `barbell`, the swinging holder `gamePoint`,
// the plates (each a DumbbellPlate with a kinematic Rigidbody; all but the
// first hidden), the catch triggers tagged "BarbellPoint" and `messyModels`
// vanish with the task, so they live under it; `tidyModels` (hidden) stays in
// the room once done, so it lives outside (the BarbellModel prefab, referred to
// as "/BarbellModel/...").
//
// Relies on the base for finishing once (Win/Lose, Own, Live) and for the
// Choose done look; it replaces the base start (no tool, no game camera).

#include <vector>

#include "engine/tween/Tween.h"
#include "game/flow/LevelStatus.h"

class DumbbellPlate;

class Barbell : public LevelStatus {
  HF_COMPONENT(Barbell, LevelStatus)
  HF_FIELDS(Barbell, tidyModels, messyModels, barbell, gamePoint, dumbbellPlateList)

 public:
  // --- scene fields
  /// The tidy look of the area, shown after the win.
  hf::Ptr<hf::Node> tidyModels;
  /// The messy look, hidden after the win.
  hf::Ptr<hf::Node> messyModels;
  /// The bar; a dropped plate becomes its child.
  hf::Ptr<hf::Node> barbell;
  /// The swinging holder; the current plate is its child.
  hf::Ptr<hf::Node> gamePoint;
  /// The plates in the order they are played.
  std::vector<hf::Ptr<hf::Node>> dumbbellPlateList;

  /// Local X the holder swings to (and back from its scene position), over 1.5 s each way.
  static constexpr float kSwingTo = -0.7f;

  /// Advances to the next plate, or wins after the last.
  void SetDumbbellPlate();
  /// A plate hit something solid.
  void Fail();

  // --- properties (the autoplay and the tests read the state of play)
  int NowIndex() const { return nowIndex; }
  bool IsPlay() const { return isPlay; }
  /// The plate now in play, or null.
  DumbbellPlate* CurrentPlate() const;

  void Validate(hf::ValidationReport& report) const override;
  std::optional<LevelType> RequiredLevelType() const override { return LevelType::Choose; }

 protected:
  void OnDisable() override;
  void Update() override;
  void GamePlay() override;
  void DoneChooseLevel() override;

 private:
  void Victory();

  int nowIndex = -1;
  bool isPlay = false;
  hf::Tween swing;
};
