/*
 * Runs two hold-to-play phases, tearing and then brushing, as a chain of tween callbacks: each
 * step starts the next, and Update accepts presses only while isPlay is true. nowProgress decides
 * which phase a press or release goes to. Each phase is one tween sequence, built on its first
 * press, played while the finger is down and paused when it lifts, so progress adds up over
 * several presses. The sequence's completion, not the paper's blend shape, ends the phase.
 * Finishing the brushing calls Win, which ends play.
 */
#include "game/minigames/wallpaper/Wallpaper.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/data/Validation.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"

namespace {
// IsTearing in the header spells this name out as a literal, so the two must change together.
constexpr const char* kTearRoutine = "TearAnim";
}  // namespace

// Starts a 0.3 s fade of one panel. A missing wallpaperUi, child or canvas group just skips the
// fade, so the phases still run without their panels. Only the upper bound of index is checked;
// callers pass 0 or 1.
void Wallpaper::FadePanel(int index, float alpha) {
  hf::Node* ui = wallpaperUi.Get();
  hf::Node* panel = ui && index < ui->ChildCount() ? ui->GetChild(index) : nullptr;
  if (auto* group = panel ? panel->GetComponent<hf::CanvasGroup>() : nullptr) Own(hf::UiTweens::Fade(group, alpha, 0.3f));
}

// ------------------------------------------------------------------ creation

void Wallpaper::Awake() {
  LevelStatus::Awake();
}

// ------------------------------------------------------------------ start

void Wallpaper::GamePlay() {
  LevelStatus::GamePlay();
  Own(hf::Tweens::Timer(GetNode(), 0.5f).OnComplete(Live(&Wallpaper::HandsIn)));
}

// All the moves take 0.5 s, so hanging BeginTearing on the player hand's move is enough to have
// every hand in place. With the 0.5 s timer before it, input opens about 1 s after GamePlay, or
// after 0.5 s without a player hand.
void Wallpaper::HandsIn() {
  if (rightHand) {
    Own(hf::Tweens::MoveLocal(rightHand, tearHandPos, 0.5f));
    TurnHand(rightHand.Get(), handRotate, 0.5f);
  }
  if (leftHand) Own(hf::Tweens::MoveLocalZ(leftHand, leftHandZ, 0.5f));
  if (HandController* hand = playerHand.Get())
    Own(hf::Tweens::MoveLocal(hand->GetNode(), playerHandPos, 0.5f).OnComplete(Live(&Wallpaper::BeginTearing)));
  else
    BeginTearing();
}

void Wallpaper::BeginTearing() {
  nowProgress = 1;
  isPlay = true;
  if (wallpaperUi) wallpaperUi->SetActive(true);
  FadePanel(0, 1);
}

// ------------------------------------------------------------------ input

void Wallpaper::Update() {
  // Presses and releases during the hand moves and the tool change are dropped, not stored. As
  // only a new press starts a phase, a finger still held from the tear does not begin the
  // brushing; it must lift and press again.
  if (!isPlay || IsOver()) return;
  if (hf::Input::GetPointerDown()) {
    if (nowProgress == 1) StartTearTheWallpaper();
    if (nowProgress == 2) StartBrushWall();
  }
  if (hf::Input::GetPointerUp()) {
    if (nowProgress == 1) StopTearTheWallpaper();
    if (nowProgress == 2) StopBrushWall();
  }
}

// ------------------------------------------------------------------ tearing

void Wallpaper::StartTearTheWallpaper() {
  StartRoutine(TearAnim(), kTearRoutine);
  // Built once and kept: SetAutoKill(false) and the initial Pause leave the sequence under the
  // control of presses, and later presses resume it where it stopped. The parts are all inserted
  // at time 0, so the hand and the bar move together. TearingDone kills it and clears the handle.
  if (!tearAnim.IsValid()) {
    tearAnim = hf::Tweens::Sequence();
    if (rightHand) tearAnim.Insert(0, hf::Tweens::MoveLocalY(rightHand, tearHandY, kTearSeconds));
    if (progressTear) tearAnim.Insert(0, hf::UiTweens::FillAmount(progressTear.Get(), 1, kTearSeconds));
    // A sequence with nothing in it would end at once; the tear takes its time regardless.
    if (!progressTear && !rightHand) tearAnim.AppendInterval(kTearSeconds);
    tearAnim.SetAutoKill(false).Pause().OnComplete(Live(&Wallpaper::TearingDone));
    Own(tearAnim);
  }
  tearAnim.Play();
}

void Wallpaper::StopTearTheWallpaper() {
  StopRoutine(kTearRoutine);
  if (tearAnim.IsValid()) tearAnim.Pause();
}

// Raises the blend shape while the finger is down, starting from the weight the last press left.
// From 0 it takes sixteen steps of 5 to reach 80; the first comes before any wait, so 80 arrives
// after fifteen waits, about 1.5 s. That is just past the 1.4 s sequence, and TearingDone leaves
// this routine running so that the last step can still come.
hf::Routine Wallpaper::TearAnim() {
  hf::Ptr<hf::SkinnedMeshRenderer> paper = wallpaperModel;
  if (!paper) co_return;
  float w = paper->GetBlendShapeWeight(0);
  // Torn already: a further press adds nothing.
  if (w >= kTearStop) co_return;
  for (;;) {
    w += kTearStep;
    paper->SetBlendShapeWeight(0, w);
    co_await hf::WaitSeconds{0.1f};
    // The paper may have gone during the wait, so the pointer is tested again before use.
    if (!paper || paper->GetBlendShapeWeight(0) >= kTearStop) co_return;
  }
}

void Wallpaper::TearingDone() {
  // Closes input until ToolChanged has the right hand in place; nowProgress already says 2, and
  // without this a press would start the brushing during the change.
  isPlay = false;
  FadePanel(0, 0);
  nowProgress = 2;
  if (wallpaperModel) Own(hf::Tweens::MoveLocalY(wallpaperModel->GetNode(), paperDrop, 1).SetRelative());
  if (HandController* hand = playerHand.Get())
    Own(hf::Tweens::MoveLocalZ(hand->GetNode(), -2, 1).SetRelative().OnComplete(Live(&Wallpaper::ToolChanged)));
  else
    ToolChanged();
  tearAnim.Kill();
  tearAnim = {};
}

// Runs while the player hand is drawn back by 2, so the tool changes out of the way; the move of
// +2 then undoes the -2 from TearingDone.
void Wallpaper::ToolChanged() {
  if (GameManager* game = GameManager::Instance()) game->SwitchTool(ToolType::Paint, 0);
  if (HandController* hand = playerHand.Get()) Own(hf::Tweens::MoveLocalZ(hand->GetNode(), 2, 1).SetRelative());
  if (rightHand) {
    // The jump only sets where the glide starts. With the default poses the hand ends the tear at
    // (0.069, 0.026, -0.091), jumps to (1.069, 0.026, -0.091) and glides in to (0.055, 0.256,
    // -0.056).
    rightHand->SetLocalPosition(rightHand->LocalPosition() + brushHandShift);
    Own(hf::Tweens::MoveLocal(rightHand, brushHandPos, 0.5f).OnComplete(Live([this] { isPlay = true; })));
  } else {
    isPlay = true;
  }
  FadePanel(1, 1);
}

// ------------------------------------------------------------------ brushing

void Wallpaper::StartBrushWall() {
  // Works as the tear does: one paused sequence, resumed by each press. Here the paper's growth is
  // part of the sequence, so it stops and resumes exactly with the bar and needs no routine.
  if (!brushWallAnim.IsValid()) {
    brushWallAnim = hf::Tweens::Sequence();
    if (fixWall) brushWallAnim.Insert(0, hf::Tweens::Scale(fixWall.Get(), {1, 1, 1}, kBrushSeconds));
    if (rightHand) brushWallAnim.Insert(0, hf::Tweens::MoveLocalY(rightHand, brushHandY, kBrushSeconds));
    if (progressBrush) brushWallAnim.Insert(0, hf::UiTweens::FillAmount(progressBrush.Get(), 1, kBrushSeconds));
    brushWallAnim.SetAutoKill(false).Pause().OnComplete(Live(&Wallpaper::BrushingDone));
    Own(brushWallAnim);
  }
  brushWallAnim.Play();
}

void Wallpaper::StopBrushWall() {
  if (brushWallAnim.IsValid()) brushWallAnim.Pause();
}

void Wallpaper::BrushingDone() {
  brushWallAnim.Kill();
  brushWallAnim = {};
  isPlay = false;
  // If Win refuses, the hands and the panel are left alone.
  if (!Win()) return;
  if (HandController* hand = playerHand.Get())
    Own(hf::Tweens::MoveLocalZ(hand->GetNode(), -2, 0.5f).SetRelative().SetDelay(0.5f));
  TurnHandBack(0.5f, 0.5f);
  if (wallpaperUi) wallpaperUi->SetActive(false);
}

// The turn made in HandsIn is otherwise undone only in BrushingDone, which a skip does not reach.
void Wallpaper::SkipGame() {
  LevelStatus::SkipGame();
  TurnHandBack();
}

// ------------------------------------------------------------------ the done look

void Wallpaper::DoneDefaultLevel() {
  LevelStatus::DoneDefaultLevel();
  // Sets at once the scale that brushing would have reached, since no sequence runs here.
  if (fixWall) fixWall->SetLocalScale({1, 1, 1});
}

// ------------------------------------------------------------------ scene checks

void Wallpaper::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  if (ExpectSet(report, wallpaperModel, "wallpaperModel")) {
    ExpectInside(report, wallpaperModel->GetNode(), "the old paper (wallpaperModel)");
    // The shape count is tested first, so weight 0 is read only when it exists. The negated
    // comparison also reports a NaN weight.
    if (wallpaperModel->BlendShapeCount() < 1)
      report.Fault(wallpaperModel->GetNode(), "Wallpaper.wallpaperModel: its mesh needs a blend shape (the tearing)");
    else if (!(wallpaperModel->GetBlendShapeWeight(0) < kTearStop))
      report.Fault(wallpaperModel->GetNode(), "Wallpaper.wallpaperModel: blend shape 0 must start below 80");
  }
  if (ExpectSet(report, wallpaperUi, "wallpaperUi")) {
    ExpectFieldHidden(report, wallpaperUi.Get(), "wallpaperUi");
    ExpectAtLeast(report, size_t(wallpaperUi->ChildCount()), 2, "wallpaperUi (tear and brush panels)");
    // Only the two panels that FadePanel uses are checked. BeginTearing shows the whole
    // wallpaperUi but fades in child 0 alone, so a brush panel with alpha above 0 would be visible
    // during the tear.
    for (int i = 0; i < std::min(wallpaperUi->ChildCount(), 2); ++i) {
      const hf::Node* panel = wallpaperUi->GetChild(i);
      auto* group = panel->GetComponent<hf::CanvasGroup>();
      if (!group) report.Fault(panel, "Wallpaper.wallpaperUi: each panel needs a CanvasGroup");
      else if (group->alpha != 0) report.Fault(panel, "Wallpaper.wallpaperUi: each panel must start at alpha 0");
    }
  }
  ExpectSet(report, progressTear, "progressTear");
  ExpectSet(report, progressBrush, "progressBrush");
  if (ExpectSet(report, fixWall, "fixWall")) ExpectOutside(report, fixWall.Get(), "the new paper (fixWall)");
}

HF_REGISTER_COMPONENT(Wallpaper)
