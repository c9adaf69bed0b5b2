/*
 * Runs the plate task as a loop closed by the plates themselves. GamePlay brings up the first
 * plate, a tap in Update drops it, and the plate then calls back either SetDumbbellPlate for the
 * next one or Fail. nowIndex says which plate is meant: it starts at -1 and moves up by one in
 * SetDumbbellPlate. A single looping tween on gamePoint carries the plates in turn, while isPlay
 * holds taps off before play starts and after it ends.
 */
#include "game/minigames/barbell/Barbell.h"

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Input.h"
#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "game/flow/MenuManager.h"
#include "game/minigames/barbell/DumbbellPlate.h"
#include "game/services/AudioManager.h"

DumbbellPlate* Barbell::CurrentPlate() const {
  // Gives null before the first plate (-1), past the last one (index equal to the list size) and
  // for an unset entry, so callers need a single null check.
  if (nowIndex < 0 || static_cast<size_t>(nowIndex) >= dumbbellPlateList.size()) return nullptr;
  hf::Node* plate = dumbbellPlateList[static_cast<size_t>(nowIndex)].Get();
  return plate ? plate->GetComponent<DumbbellPlate>() : nullptr;
}

// ------------------------------------------------------------------ start

void Barbell::GamePlay() {
  GamePlayOnOwnCamera(OwnView::GivenBackAtNext);
  if (MenuManager* menu = MenuManager::Instance()) menu->GamePlay();
  // Created paused and without auto-kill, because SetDumbbellPlate restarts this same tween for
  // the next plates. It must exist before the call below, or the first plate would hang still.
  if (hf::Node* holder = gamePoint.Get())
    swing = Own(hf::Tweens::MoveLocalX(holder, kSwingTo, 1.5f).SetLoops(-1, hf::LoopType::Yoyo).SetAutoKill(false).Pause());
  SetDumbbellPlate();
  // Over already when there was no plate to play: the taps stay off.
  Invoke("Ready", 0.5f, Live([this] {
    if (!IsOver()) isPlay = true;
  }));
}

void Barbell::SetDumbbellPlate() {
  if (IsOver()) return;
  ++nowIndex;
  // With three plates, the first three calls play indexes 0, 1 and 2; the fourth reaches 3 and
  // wins.
  if (static_cast<size_t>(nowIndex) >= dumbbellPlateList.size()) {
    Victory();
    return;
  }
  if (hf::Node* plate = dumbbellPlateList[static_cast<size_t>(nowIndex)].Get()) {
    plate->SetParent(gamePoint.Get(), false);
    plate->SetActive(true);
    plate->SetLocalPosition(hf::Vector3::Zero());
  }
  // Every plate swings from the same place.
  if (swing.IsActive()) swing.Restart(false);
}

// ------------------------------------------------------------------ the tap

void Barbell::Update() {
  if (!isPlay || IsOver() || !hf::Input::GetPointerDown()) return;
  DumbbellPlate* plate = CurrentPlate();
  // Only a plate still on the holder is dropped: a landed plate wobbling into its
  // place must not be let fall again while it counts as on the bar.
  if (!plate || plate->IsEnd() || plate->GetNode()->Parent() != gamePoint.Get()) return;
  plate->Drop();
}

// ------------------------------------------------------------------ the end

void Barbell::Fail() {
  // Stops a late collision from playing the fail sound after the task has ended.
  if (IsOver()) return;
  isPlay = false;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::BarbellFail);
  Lose("Lose/PlateMissed");
}

void Barbell::Victory() {
  isPlay = false;
  // When the base refuses the win, the models stay as they are.
  if (!Win()) return;
  if (tidyModels) tidyModels->SetActive(true);
  if (messyModels) messyModels->SetActive(false);
}

void Barbell::OnDisable() {
  LevelStatus::OnDisable();
  // The swing loops without end and has auto-kill off, so it has to be stopped here.
  if (hf::Node* holder = gamePoint.Get()) hf::Tweens::Kill(holder);
}

void Barbell::DoneChooseLevel() {
  LevelStatus::DoneChooseLevel();
  ReleaseOwnCamera();
  // Set here as well as in Victory, so the done look does not depend on the win having been
  // played.
  if (tidyModels) tidyModels->SetActive(true);
}

// ------------------------------------------------------------------ scene checks

void Barbell::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  const hf::Node* self = GetNode();
  ExpectSet(report, tidyModels, "tidyModels");
  ExpectFieldHidden(report, tidyModels.Get(), "tidyModels");
  ExpectSet(report, messyModels, "messyModels");
  ExpectSet(report, barbell, "barbell");
  ExpectSet(report, gamePoint, "gamePoint");
  ExpectOutside(report, tidyModels.Get(), "tidyModels (the tidy look once done)");
  ExpectInside(report, messyModels.Get(), "messyModels");
  ExpectInside(report, barbell.Get(), "barbell");
  ExpectInside(report, gamePoint.Get(), "gamePoint");
  // With no plate the task would be won by its first frame of play.
  ExpectAtLeast(report, dumbbellPlateList.size(), 1, "dumbbellPlateList (the plates to load)");
  for (size_t i = 0; i < dumbbellPlateList.size(); ++i) {
    const hf::Node* plate = dumbbellPlateList[i].Get();
    if (!plate) {
      report.Fault(self, "Barbell.dumbbellPlateList: entry " + std::to_string(i) + " is not set");
      continue;
    }
    const auto* p = plate->GetComponent<DumbbellPlate>();
    if (!p) report.Fault(plate, "Barbell.dumbbellPlateList: a plate needs a DumbbellPlate");
    else if (p->parent.Get() != this) report.Fault(plate, "DumbbellPlate.parent must be the task it belongs to");
    // Later plates must start hidden because SetDumbbellPlate switches them on one at a time.
    if (i > 0) ExpectHidden(report, plate, "plates after the first");
  }
  // One match is enough, but the trigger and the tag must belong to the same node: DumbbellPlate
  // tests the tag on the node of the very collider it entered.
  bool zone = false;
  for (const hf::Collider* c : self->GetComponentsInChildren<hf::Collider>(true))
    zone = zone || (c->isTrigger && c->GetNode()->CompareTag("BarbellPoint"));
  if (!zone) report.Fault(self, "Barbell needs a trigger tagged \"BarbellPoint\" (the catch zone) under the task");
  if (const hf::Node* cam = playCamera.Get()) {
    if (!cam->GetComponent<hf::VirtualCamera>())
      report.Fault(cam, "Barbell.playCamera needs a VirtualCamera (the bar is seen through it)");
    else if (cam->ActiveSelf())
      report.Fault(cam, "Barbell.playCamera must start inactive (it takes the view while the plates are loaded)");
  }
}

HF_REGISTER_COMPONENT(Barbell)
