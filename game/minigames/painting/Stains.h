#pragma once
// Stain scrubbing: the player rubs the stains off a sofa or rug; the hand
// follows the finger and a bar shows the share cleaned since the start. A
// release with the bar at 80 % wins: the stains go and the finishing clip tidies
// the pillows. It cannot be lost. Relies on the base for the end of play once
// (Win), the skip and the done look.
//
// Scene: the task node carries this component, its tap BoxCollider, "Canvas",
// "DonePosition", the camera point and "Tool" (hidden; the cleaning tool, a
// PaintBrush). The stains are `model`, inside the task node; the stained surface
// (stainsPaintable) lies under `model`, because paint is not stored: once done
// the surface must be hidden or a reload would show the stains again. That
// surface's node is tagged "Broken" and carries a collider that starts off (on,
// it would lie in front of the task's tap box and take the room tap), the
// PaintSurface (starts disabled) and a PaintCoverage (starts disabled).
// stainsUi (hidden) holds the progress panel (child 0, canvas group at alpha 0);
// defaultProgress carries a PaintFillLink to the surface's counter.
// The sofa and its pillows stay in the room: doneModelAnim (a ClipPlayer with
// "Take 001", optional) and the doneModelList nodes (each with a PillowAnim)
// lie outside the task node, in "StainsModel". The clip's last pose of each
// listed node must equal the pose its PillowAnim resets it to.

#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/paint/PaintCoverage.h"
#include "engine/paint/PaintFillLink.h"
#include "engine/paint/PaintSurface.h"
#include "engine/ui/Image.h"
#include "game/flow/LevelStatus.h"
#include "game/minigames/painting/PaintingProgress.h"

class Stains : public LevelStatus {
  HF_COMPONENT(Stains, LevelStatus)
  HF_FIELDS(Stains, stainsPaintable, stainsUi, defaultProgress, currentProgress, model, toolOffset, doneModelAnim,
            doneModelList)

 public:
  // --- scene fields
  /// The stained surface; its node also has a collider and the coverage counter.
  hf::Ptr<hf::PaintSurface> stainsPaintable;
  /// Child 0 is the progress panel, with a canvas group.
  hf::Ptr<hf::Node> stainsUi;
  /// Raw coverage, filled by a PaintFillLink; read, never written.
  hf::Ptr<hf::Image> defaultProgress;
  /// The bar the player sees.
  hf::Ptr<hf::Image> currentProgress;
  /// The stains, hidden once won or done.
  hf::Ptr<hf::Node> model;
  /// From the touched point to the right hand (world axes).
  hf::Vector3 toolOffset;
  /// Plays "Take 001" on the win; may be unset.
  hf::Ptr<hf::ClipPlayer> doneModelAnim;
  /// What the clip moves, each with a PillowAnim.
  std::vector<hf::Ptr<hf::Node>> doneModelList;

  static constexpr const char* kDoneClip = "Take 001";

  // --- properties
  bool IsPlay() const { return isPlay; }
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
  /// Shows or hides the sponge in the right hand (other tasks use that hand bare).
  void ShowSponge(bool on);
  void BeginCleaning();
  void CheckStains();
  void CheckProgress();
  hf::Collider* SurfaceCollider() const;
  void ValidateFinalPoses(hf::ValidationReport& report) const;

  bool isPlay = false;
  PaintingProgress progress;
};
