#pragma once
// Knife cleaning: the player first picks a tool from two buttons (0 the rag,
// 1 the water pipe), then rubs the dirt off the knife as in the stain task until
// a release with the bar at 80 %. With the rag that wins; with the water the
// knife rusts and the task is lost. Relies on the base for the end of play once
// (Win, Lose), the skip and the Choose done look.
//
// Scene: the task node carries this component, its tap BoxCollider, "Canvas",
// "DonePosition", the camera point, "Tool" (hidden; the cleaning tool, a
// PaintBrush), an AudioSource (playOnAwake off, the running water) with an
// EffectSource beside it. The dirt is `model`, inside the task node, with the
// knife's surface (stainsPaintable) under it: tagged "Broken", a collider that
// starts off (on, it would take the room tap), the PaintSurface and its
// PaintCoverage both starting disabled. uiParent (hidden) holds switchTools, the
// choice panel (canvas group at alpha 0) with exactly two buttons, and stainsUi
// (hidden; child 0 a hint that fades when cleaning ends, child 1 the bar that
// fades in once a tool is chosen, from alpha 0; each with a canvas group). The knife (knifeModel) stays in the room:
// it lies outside the task node, in "StainsKnifeModel".

#include <memory>

#include "engine/animation/ClipPlayer.h"
#include "engine/paint/PaintCoverage.h"
#include "engine/paint/PaintFillLink.h"
#include "engine/paint/PaintSurface.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/flow/LevelStatus.h"
#include "game/minigames/painting/PaintingProgress.h"

class StainsKnife : public LevelStatus {
  HF_COMPONENT(StainsKnife, LevelStatus)
  HF_FIELDS(StainsKnife, stainsPaintable, uiParent, switchTools, stainsUi, defaultProgress, currentProgress, model,
            toolOffset, waterOffset, doneModelAnim, knifeModel, rust)

 public:
  // --- scene fields
  /// The dirty knife's surface; its node also has a collider and the coverage counter.
  hf::Ptr<hf::PaintSurface> stainsPaintable;
  /// Root of the task's UI; shown at start, hidden on a win.
  hf::Ptr<hf::Node> uiParent;
  /// The tool choice: child 0 the rag, child 1 the water pipe; a canvas group on the panel.
  hf::Ptr<hf::Node> switchTools;
  /// Child 1 is shown once a tool is chosen; child 0 fades when cleaning ends.
  hf::Ptr<hf::Node> stainsUi;
  /// Raw coverage, filled by a PaintFillLink; read, never written.
  hf::Ptr<hf::Image> defaultProgress;
  hf::Ptr<hf::Image> currentProgress;
  /// The dirt, hidden when cleaning ends and once done.
  hf::Ptr<hf::Node> model;
  /// From the touched point to the right hand, with the rag and with the water pipe.
  hf::Vector3 toolOffset;
  hf::Vector3 waterOffset;
  /// Plays "Take 001" when cleaning ends; may be unset.
  hf::Ptr<hf::ClipPlayer> doneModelAnim;
  /// The knife; it takes `rust` on a loss.
  hf::Ptr<hf::MeshRenderer> knifeModel;
  std::shared_ptr<hf::Material> rust;

  static constexpr int kRag = 0;
  static constexpr int kWaterPipe = 1;
  static constexpr const char* kDoneClip = "Take 001";

  // --- properties
  bool IsPlay() const { return isPlay; }
  bool IsSwitchTool() const { return isSwitchTool; }
  int NowSwitchTool() const { return nowSwitchTool; }
  const PaintingProgress& Progress() const { return progress; }
  hf::PaintCoverage* Coverage() const;

  /// The choice, as a click of button `index` makes it (bound to the buttons at start).
  void SwitchTool(int index);

  std::optional<LevelType> RequiredLevelType() const override { return LevelType::Choose; }
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Update() override;
  void GamePlay() override;
  void SkipGame() override;
  void DoneChooseLevel() override;

 private:
  void ShowChoice();
  void CheckStains();
  void CheckProgress();
  void Victory();
  void Fail();
  hf::Collider* SurfaceCollider() const;
  void FadeChild(hf::Node* parent, int index, float alpha);

  bool isPlay = false;
  bool isSwitchTool = false;
  int nowSwitchTool = 0;
  PaintingProgress progress;
};
