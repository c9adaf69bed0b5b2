/*
 * Runs the mirror task as a countdown: Awake counts the frame's places and each HandleFixMirror
 * takes one off until none is left. GamePlay brings the tray in, and only when it has stopped does
 * play open and each piece take its defaults. DoneChooseLevel gives the repaired look without any
 * dragging. Validate checks that pieces and places pair up by name, since the countdown relies on
 * it.
 */
#include "game/minigames/drag/FixMirror.h"

#include <map>

#include "engine/data/Validation.h"
#include "engine/tween/Tween.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuManager.h"
#include "game/minigames/drag/MirrorDragController.h"

void FixMirror::Awake() {
  LevelStatus::Awake();
  dragMirrorNum = curRemainMirrorNum = fixMirror ? fixMirror->ChildCount() : 0;
}

void FixMirror::GamePlay() {
  LevelStatus::GamePlay();
  if (hf::Node* tray = dragMirrorParent.Get()) {
    tray->SetActive(true);
    // Play opens 1 s after the call: 0.5 s of delay, then 0.5 s of slide. Init has to wait for
    // that end, as it takes the piece's world position; called earlier, it would send a missed
    // piece back to a spot the tray has left.
    Own(hf::Tweens::MoveLocalY(tray, trayInY, 0.5f).SetDelay(0.5f).OnComplete(Live([this] {
      isPlay = true;
      hf::Node* t = dragMirrorParent.Get();
      for (int i = 1; t && i < t->ChildCount(); ++i)
        if (auto* piece = t->GetChild(i)->GetComponent<MirrorDragController>()) piece->Init();
    })));
  }
  if (MenuManager* menu = MenuManager::Instance()) menu->GamePlay();
}

void FixMirror::HandleFixMirror() {
  // A piece that snaps in after the task has ended changes nothing.
  if (IsOver()) return;
  curRemainMirrorNum -= 1;
  if (curRemainMirrorNum > 0) return;
  isPlay = false;
  if (!Win()) return;
  // Reached only if Win accepts the end; otherwise the tray stays put.
  if (hf::Node* tray = dragMirrorParent.Get()) Own(hf::Tweens::MoveLocalY(tray, trayOutY, 0.5f));
}

void FixMirror::DoneChooseLevel() {
  LevelStatus::DoneChooseLevel();
  if (hf::Node* frame = fixMirror.Get())
    for (int i = 0; i < frame->ChildCount(); ++i)
      if (frame->GetChild(i)->ChildCount() > 0) frame->GetChild(i)->GetChild(0)->SetActive(true);
}

void FixMirror::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  const hf::Node* frame = fixMirror.Get();
  const hf::Node* tray = dragMirrorParent.Get();
  ExpectSet(report, frame, "fixMirror");
  ExpectSet(report, tray, "dragMirrorParent");
  ExpectFieldHidden(report, tray, "dragMirrorParent", "the tray slides in");
  if (!frame || !tray) return;
  if (frame->ChildCount() == 0) report.Fault(frame, "FixMirror.fixMirror holds no places");
  // One piece for each place and one place for each piece, by name: a place
  // without its piece could never be filled.
  std::map<std::string, int> places, pieces;
  for (int i = 0; i < frame->ChildCount(); ++i) {
    const hf::Node* place = frame->GetChild(i);
    places[place->Name()] += 1;
    if (place->ChildCount() == 0 || place->GetChild(0)->ActiveSelf())
      report.Fault(place, "FixMirror: a place needs an inactive child 0 (the piece in place)");
  }
  for (int i = 1; i < tray->ChildCount(); ++i) {
    const hf::Node* piece = tray->GetChild(i);
    auto* drag = piece->GetComponent<MirrorDragController>();
    if (!drag) {
      report.Fault(piece, "FixMirror: every child of the tray after child 0 needs a MirrorDragController");
      continue;
    }
    pieces[piece->Name()] += 1;
    if (const hf::Node* place = frame->Find(piece->Name()))
      if (std::string why = drag->ReachProblem(place); !why.empty()) report.Fault(place, "FixMirror: the place " + why);
  }
  std::string bad;
  auto add = [&](const std::string& what) { bad += (bad.empty() ? "" : "; ") + what; };
  // Looking up pieces[name] adds a 0 for a place without a piece, which the next loop passes over
  // since that place exists. Places A, B, B with pieces A, C give: place B x2 with 0 pieces, and
  // piece C has no place.
  for (const auto& [name, n] : places)
    if (n != 1 || pieces[name] != 1)
      add("place \"" + name + "\" x" + std::to_string(n) + " with " + std::to_string(pieces[name]) + " pieces");
  for (const auto& [name, n] : pieces)
    if (!places.count(name)) add("piece \"" + name + "\" has no place");
  if (!bad.empty())
    report.Fault(frame, "FixMirror: pieces and places must match one to one by name: " + bad);
}

HF_REGISTER_COMPONENT(FixMirror)
