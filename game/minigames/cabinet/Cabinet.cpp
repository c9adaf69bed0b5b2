/*
 * Turns a held press into progress along one 1.5 s sequence. GamePlay brings the hand into place
 * and then opens play; Update maps press and release to PlayTidyUp and StopTidyUp, and the end of
 * the sequence calls Victory. The sequence is built at the first press and kept between presses,
 * so progress is never lost. Awake stores the scene pose, from which DoneDefaultLevel places the
 * cabinet.
 */
#include "game/minigames/cabinet/Cabinet.h"

#include "engine/core/Input.h"
#include "engine/data/Validation.h"
#include "game/flow/MenuManager.h"

// ------------------------------------------------------------------ creation

void Cabinet::Awake() {
  LevelStatus::Awake();
  if (hf::Node* cabinet = cabinetModel.Get()) {
    // Read before a tidy-up can move the cabinet; a later reading could already be part of the way
    // back.
    startPosition = cabinet->LocalPosition();
    startRotation = cabinet->LocalRotation();
  }
}

// ------------------------------------------------------------------ start

void Cabinet::GamePlay() {
  LevelStatus::GamePlay();
  // Both branches open play after the same time: a 1 s delay plus a 0.3 s move, or 1.3 s when
  // there is no hand.
  auto ready = Live([this] { isPlay = true; });
  if (hf::Node* hand = PlayerHandNode()) {
    Own(hf::Tweens::Move(hand, GetNode()->TransformPoint(handTarget), 0.3f).SetDelay(1).OnComplete(ready));
    TurnHand(hand, handRotate, 0.3f, 1);
  } else
    Invoke("Ready", 1.3f, ready);
  if (MenuManager* menu = MenuManager::Instance()) menu->GamePlay();
}

// ------------------------------------------------------------------ holding

void Cabinet::Update() {
  if (!isPlay || IsOver()) return;
  // A press anywhere on the screen pushes.
  if (hf::Input::GetPointerDown()) PlayTidyUp();
  // Tested after the press, so a press and release seen in the same frame leave the sequence
  // paused.
  if (hf::Input::GetPointerUp()) StopTidyUp();
}

void Cabinet::PlayTidyUp() {
  if (!tidyUpAnim.IsValid()) {
    hf::Node* cabinet = cabinetModel.Get();
    hf::Node* hand = PlayerHandNode();
    tidyUpAnim = hf::Tweens::Sequence();
    if (cabinet) {
      tidyUpAnim.Insert(0, hf::Tweens::RotateLocal(cabinet, kTidyRotation, 0.5f));
      // Runs from 0.5 s to 1.5 s, so the slide begins when the tilt has ended and finishes exactly
      // at kTidyUpTime.
      tidyUpAnim.Insert(0.5f, hf::Tweens::MoveLocalZ(cabinet, kPushBack, 1).SetRelative());
    }
    if (hand) {
      tidyUpAnim.Insert(0, hf::Tweens::MoveLocalY(hand, 0.15f, 0.5f).SetRelative());
      tidyUpAnim.Insert(0.5f, hf::Tweens::MoveLocal(hand, {0, 0.1f, 0.2f}, 1).SetRelative());
    }
    // Keeps its length without a cabinet or a hand, so the win still comes after 1.5 s of holding.
    tidyUpAnim.InsertCallback(kTidyUpTime, [] {});
    tidyUpAnim.OnComplete(Live(&Cabinet::Victory)).SetAutoKill(false).Pause();
    Own(tidyUpAnim);
  }
  tidyUpAnim.PlayForward();
}

void Cabinet::StopTidyUp() {
  // A press begun before isPlay was set can be released afterwards, when no sequence has been
  // built yet.
  if (tidyUpAnim.IsValid()) tidyUpAnim.Pause();
}

// ------------------------------------------------------------------ the win

void Cabinet::Victory() {
  // Once the win is accepted, the hand first backs away by 2 along its local Z and is turned back
  // after that.
  if (!Win()) return;
  if (hf::Node* hand = PlayerHandNode())
    Own(hf::Tweens::MoveLocalZ(hand, -2, 0.5f).SetRelative().OnComplete(Live([this] { TurnHandBack(); })));
}

void Cabinet::SkipGame() {
  LevelStatus::SkipGame();
  TurnHandBack();
}

// ------------------------------------------------------------------ done look

void Cabinet::DoneDefaultLevel() {
  LevelStatus::DoneDefaultLevel();
  hf::Node* cabinet = cabinetModel.Get();
  if (!cabinet) return;
  // From the scene pose, not from where a skipped tidy-up left it, so it never goes past its place.
  cabinet->SetLocalEulerAngles(kTidyRotation);
  // Added to the stored position: a scene Z of 1 gives 1.401936 however far the slide had gone.
  cabinet->SetLocalPosition(startPosition + hf::Vector3{0, 0, kPushBack});
}

// ------------------------------------------------------------------ scene checks

void Cabinet::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  ExpectSet(report, cabinetModel, "cabinetModel");
  ExpectOutside(report, cabinetModel.Get(), "cabinetModel");
}

HF_REGISTER_COMPONENT(Cabinet)
