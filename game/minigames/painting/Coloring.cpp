/*
 * Repairs a wall in two stages, told apart by nowProgress: in 1 the finger rubs filler over the
 * damaged wall, in 2 each press and hold grows one strip. Update sends the pointer to the stage's
 * methods, and isPlay shuts input out while the right hand travels. CheckColoringProgress ends the
 * first stage and passes through ToolChanged to PlayerRightHandMove, which places the hand at the
 * strip numbered nowBrushWallIndex. StripDone raises that index and repeats the move until the
 * strips run out, then asks for the win.
 */
#include "game/minigames/painting/Coloring.h"

#include <algorithm>
#include <string>

#include "engine/core/Input.h"
#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuManager.h"

namespace {
constexpr const char* kTool = "Tool";
// The filling knife the right hand holds while the filler is rubbed in.
constexpr const char* kPutty = "Putty";
// The roller it holds while the strips are brushed on.
constexpr const char* kRoller = "Roller";
constexpr const char* kBroken = "Broken";
constexpr const char* kEndPos = "EndPos";
}  // namespace

// The counter sits on the same node as wallPaintable; null when either is absent, so callers test
// it.
hf::PaintCoverage* Coloring::Coverage() const {
  return wallPaintable ? wallPaintable->GetComponent<hf::PaintCoverage>() : nullptr;
}

// Gives 0 without fixWall, so a test of an index against this count also protects the use of
// fixWall that follows it.
int Coloring::StripCount() const { return fixWall ? fixWall->ChildCount() : 0; }

// Panel 0 belongs to painting and panel 1 to brushing. Only the upper bound is tested, so the
// index must not be negative.
hf::Node* Coloring::Panel(int index) const {
  hf::Node* ui = coloringUi.Get();
  return ui && index < ui->ChildCount() ? ui->GetChild(index) : nullptr;
}

void Coloring::FadePanel(int index, float alpha) {
  if (hf::Node* panel = Panel(index))
    if (auto* group = panel->GetComponent<hf::CanvasGroup>()) Own(hf::UiTweens::Fade(group, alpha, 0.3f));
}

// ------------------------------------------------------------------ creation

void Coloring::Awake() {
  LevelStatus::Awake();
}

// ------------------------------------------------------------------ start

void Coloring::GamePlay() {
  LevelStatus::GamePlay();
  if (hf::Node* tool = GetNode()->Find(kTool)) tool->SetActive(true);
  // The counter is switched on now, but the wall takes paint only from BeginPainting, once the
  // hand is in place.
  if (hf::PaintCoverage* counter = Coverage()) counter->SetEnabled(true);
  if (coloringUi) coloringUi->SetActive(true);
  if (leftHand) Own(hf::Tweens::MoveLocalZ(leftHand, -1, 0.5f));
  if (hf::Node* putty = rightHand ? rightHand->Find(kPutty) : nullptr) putty->SetActive(true);
  TurnHand(rightHand.Get(), paintHandRotate, 0.5f, 0.5f);
  // The right hand does the work here; the player's hand would only idle in the corner, so it leaves
  // once it has come back from the start.
  if (hf::Node* idle = PlayerHandNode()) Own(hf::Tweens::MoveLocalZ(idle, -2, 0.3f).SetRelative().SetDelay(1.05f));
  // The target is worked out now, from where the hand stands at this call, not when the 0.5 s
  // delay is over. Delay and move add up to the 1 s of the fallback below.
  if (rightHand)
    Own(hf::Tweens::MoveLocal(rightHand, rightHand->LocalPosition() + rightHandOffset, 0.5f)
            .SetDelay(0.5f)
            .OnComplete(Live(&Coloring::BeginPainting)));
  else
    Invoke("BeginPainting", 1, Live(&Coloring::BeginPainting));
  if (MenuManager* menu = MenuManager::Instance()) menu->GamePlay();
}

void Coloring::BeginPainting() {
  nowProgress = 1;
  isPlay = true;
  if (wallPaintable) wallPaintable->SetEnabled(true);
  FadePanel(0, 1);
  // Hands over the fill the bar already shows before any paint is laid, or 0 without a bar.
  progress.Begin(coloringDefaultProgress ? coloringDefaultProgress->FillAmount() : 0);
}

// ------------------------------------------------------------------ input

void Coloring::Update() {
  // After a stage or a strip ends, isPlay stays false until the hand has arrived, so presses made
  // on the way are dropped.
  if (!isPlay || IsOver()) return;
  if (hf::Input::GetPointerDown()) {
    if (nowProgress == 1) CheckBrokenWall();
    if (nowProgress == 2) StartBrushWall();
  }
  if (hf::Input::GetPointer() && nowProgress == 1) CheckBrokenWall();
  // The first stage can end only on release, however much was painted during the stroke. When it
  // does, nowProgress is already 2 at the second test, and StopBrushWall finds no animation to
  // pause.
  if (hf::Input::GetPointerUp()) {
    if (nowProgress == 1) CheckColoringProgress();
    if (nowProgress == 2) StopBrushWall();
  }
}

// ------------------------------------------------------------------ painting the patches

void Coloring::CheckBrokenWall() {
  // A ray that misses the damaged wall leaves both the hand and the bar as they were.
  hf::RaycastHit hit;
  if (!hf::Physics::RaycastFromScreen(hf::Input::PointerPosition(), hit) || !hit.node->CompareTag(kBroken)) return;
  if (rightHand) {
    hf::Node* task = GetNode();
    // Worked out in the task's own space, so drop, depth and offset follow the task however it is
    // turned in the room. The hit's depth is thrown away: paintHandZ plus the offset keeps the
    // hand at one distance.
    hf::Vector3 at = task->InverseTransformPoint(hit.point);
    rightHand->SetPosition(task->TransformPoint(
        {at.x + checkOffset.x, at.y - paintHandDrop + checkOffset.y, paintHandZ + checkOffset.z}));
  }
  if (coloringCurrentProgress && coloringDefaultProgress)
    coloringCurrentProgress->SetFillAmount(progress.Bar(coloringDefaultProgress->FillAmount()));
}

void Coloring::CheckColoringProgress() {
  // The bar as it stood the last time the finger was over the damaged wall.
  if (!coloringCurrentProgress || !progress.Reached(coloringCurrentProgress->FillAmount(), PaintingKind::Wall)) return;
  // Cuts the default bar off from the counter now that the painting stage is over.
  if (coloringDefaultProgress)
    if (auto* link = coloringDefaultProgress->GetComponent<hf::PaintFillLink>()) link->SetEnabled(false);
  // Shows a full bar whatever fill passed the test above.
  coloringCurrentProgress->SetFillAmount(1);
  if (wallPaintable) wallPaintable->SetEnabled(false);
  FadePanel(0, 0);
  nowProgress = 2;
  // Input stays closed through the hand's way out, the tool change and the move to the first
  // strip; PlayerRightHandMove opens it again.
  isPlay = false;
  if (rightHand)
    Own(hf::Tweens::Move(rightHand, rightHand->Position() + GetNode()->TransformDirection(handAwayStep), 0.5f)
            .OnComplete(Live(&Coloring::ToolChanged)));
  else
    ToolChanged();
}

// Runs when the hand has moved away from the wall, so the knife is swapped for the roller there
// and not on the wall.
void Coloring::ToolChanged() {
  if (hf::Node* tool = GetNode()->Find(kTool)) tool->SetActive(false);
  if (hf::Node* putty = rightHand ? rightHand->Find(kPutty) : nullptr) putty->SetActive(false);
  if (hf::Node* roller = rightHand ? rightHand->Find(kRoller) : nullptr) roller->SetActive(true);
  if (hf::PaintCoverage* counter = Coverage()) counter->SetEnabled(false);
  if (GameManager* game = GameManager::Instance()) game->SwitchTool(ToolType::Spatula, 0);
  PlayerRightHandMove();
  FadePanel(1, 1);
}

// ------------------------------------------------------------------ brushing the strips

void Coloring::PlayerRightHandMove() {
  // With no hand to move, or no strip left, input opens at once instead of waiting for a tween
  // that would never start.
  hf::Node* strip = nowBrushWallIndex < StripCount() ? fixWall->GetChild(nowBrushWallIndex) : nullptr;
  if (!rightHand || !strip) {
    isPlay = true;
    return;
  }
  hf::Node* task = GetNode();
  // Takes the strip's x and y in the task's space and replaces its depth with brushHandZ; the drop
  // lowers the hand below the strip's origin.
  hf::Vector3 p = task->InverseTransformPoint(strip->Position());
  Own(hf::Tweens::Move(rightHand, task->TransformPoint({p.x, p.y - brushHandDrop, brushHandZ}), 0.5f)
          .OnComplete(Live([this] { isPlay = true; })));
}

// The first press on a strip builds its animation; later presses find it still valid and only
// resume it, so a strip can be grown in several holds.
void Coloring::StartBrushWall() {
  if (!brushWallAnim.IsValid()) {
    hf::Node* strip = nowBrushWallIndex < StripCount() ? fixWall->GetChild(nowBrushWallIndex) : nullptr;
    if (!strip) return;
    brushWallAnim = hf::Tweens::Sequence();
    // All parts are inserted at 0 with the same length, so strip, hand and bar move together and
    // pause together.
    brushWallAnim.Insert(0, hf::Tweens::Scale(strip, {1, 1, 1}, kStripSeconds));
    if (rightHand) {
      hf::Node* end = strip->Find(kEndPos);
      // The rise is EndPos's height within the strip, added to the hand's y; without EndPos the
      // hand stays level while the strip grows.
      float rise = end ? end->LocalPosition().y : 0;
      brushWallAnim.Insert(0, hf::Tweens::MoveY(rightHand, rise, kStripSeconds).SetRelative());
    }
    // The bar aims for the share of strips finished after this one: with four strips it goes to
    // 0.25, 0.5, 0.75 and 1.
    if (progressBrush)
      brushWallAnim.Insert(0, hf::UiTweens::FillAmount(progressBrush.Get(),
                                                       float(nowBrushWallIndex + 1) / float(std::max(StripCount(), 1)),
                                                       kStripSeconds));
    // Auto-kill is off, so the finished sequence stays until StripDone kills it, and it is built
    // paused so that only the Play below sets it going.
    brushWallAnim.SetAutoKill(false).Pause().OnComplete(Live(&Coloring::StripDone));
    Own(brushWallAnim);
  }
  brushWallAnim.Play();
}

// Letting go holds the strip half grown. The test matters when no strip has been started, or the
// last one has just finished.
void Coloring::StopBrushWall() {
  if (brushWallAnim.IsValid()) brushWallAnim.Pause();
}

void Coloring::StripDone() {
  brushWallAnim.Kill();
  // The handle has to be emptied: StartBrushWall builds a new animation only when it is invalid,
  // so the next press would otherwise play the old strip's.
  brushWallAnim = {};
  isPlay = false;
  ++nowBrushWallIndex;
  // With three strips the indices 0, 1 and 2 are brushed, and reaching 3 falls through to the win.
  // A finger still held down does not start the next strip, since that takes a new press.
  if (nowBrushWallIndex < StripCount()) {
    PlayerRightHandMove();
    return;
  }
  if (!Win()) return;
  // The hand draws back first, 0.5 s delay plus 1 s move, and only then is its roller hidden.
  if (rightHand) Own(hf::Tweens::MoveLocalZ(rightHand, -2, 1).SetRelative().SetDelay(0.5f)
                         .OnComplete(Live([this] { PutToolsAway(); })));
  if (coloringUi) coloringUi->SetActive(false);
}

// ------------------------------------------------------------------ skip and the done look

void Coloring::SkipGame() {
  LevelStatus::SkipGame();
  if (coloringUi) coloringUi->SetActive(false);
  PutToolsAway();
}

// Hides both tools, because a skip can come in either stage; a win calls this after the hand has
// drawn back, a skip straight away.
void Coloring::PutToolsAway() {
  // The right hand goes on to other tasks empty, and turned as it was before.
  for (const char* tool : {kPutty, kRoller})
    if (hf::Node* t = rightHand ? rightHand->Find(tool) : nullptr) t->SetActive(false);
  TurnHandBack();
}

void Coloring::DoneDefaultLevel() {
  LevelStatus::DoneDefaultLevel();
  // Full scale is where StartBrushWall's growth ends, so a wall set up as done looks the same as
  // one that was brushed.
  for (int i = 0; i < StripCount(); ++i) fixWall->GetChild(i)->SetLocalScale({1, 1, 1});
}

// ------------------------------------------------------------------ scene checks

void Coloring::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  ExpectHiddenChild(report, kTool, "the painting tool", "the start shows it");

  if (ExpectSet(report, wallPaintable, "wallPaintable")) {
    const hf::Node* wall = wallPaintable->GetNode();
    ExpectInside(report, wall, "the damaged wall (wallPaintable)");
    if (!wall->CompareTag(kBroken)) report.Fault(wall, "Coloring.wallPaintable: its node must be tagged \"Broken\"");
    if (wallPaintable->Enabled())
      report.Fault(wall, "Coloring.wallPaintable must start disabled (painting starts when the hand is in place)");
    const hf::PaintCoverage* counter = Coverage();
    if (!counter) report.Fault(wall, "Coloring.wallPaintable needs a PaintCoverage on its node");
    else if (counter->Enabled()) report.Fault(wall, "Coloring: the wall's PaintCoverage must start disabled");
    PaintingProgress::ExpectSomethingToPaint(report, wallPaintable.Get(), "Coloring.wallPaintable");
  }

  if (ExpectSet(report, coloringUi, "coloringUi")) {
    ExpectFieldHidden(report, coloringUi.Get(), "coloringUi");
    ExpectAtLeast(report, size_t(coloringUi->ChildCount()), 2, "coloringUi (painting and brushing panels)");
    // Only the first two panels are ever faded, so extra children are not checked.
    for (int i = 0; i < std::min(coloringUi->ChildCount(), 2); ++i) {
      const hf::Node* panel = coloringUi->GetChild(i);
      auto* group = panel->GetComponent<hf::CanvasGroup>();
      if (!group) report.Fault(panel, "Coloring.coloringUi: each panel needs a CanvasGroup");
      else if (group->alpha != 0) report.Fault(panel, "Coloring.coloringUi: each panel's canvas group must start at alpha 0");
    }
  }

  if (ExpectSet(report, coloringDefaultProgress, "coloringDefaultProgress")) {
    auto* link = coloringDefaultProgress->GetComponent<hf::PaintFillLink>();
    // Having a link is not enough: it must point to this wall's counter, or the bar would follow
    // some other surface and the painting test would read the wrong fill.
    if (!link || link->counter.Get() != Coverage())
      report.Fault(coloringDefaultProgress->GetNode(),
                   "Coloring.coloringDefaultProgress needs a PaintFillLink to the wall's PaintCoverage");
  }
  ExpectSet(report, coloringCurrentProgress, "coloringCurrentProgress");
  ExpectSet(report, progressBrush, "progressBrush");

  if (ExpectSet(report, fixWall, "fixWall")) {
    ExpectOutside(report, fixWall.Get(), "the strips (fixWall)");
    ExpectAtLeast(report, size_t(fixWall->ChildCount()), 1, "fixWall (strips)");
    // Play goes on without EndPos, but the hand would not rise with the strip, so the gap is
    // reported here.
    for (int i = 0; i < fixWall->ChildCount(); ++i)
      if (!fixWall->GetChild(i)->Find(kEndPos))
        report.Fault(fixWall->GetChild(i), "Coloring.fixWall: each strip needs a child \"EndPos\"");
  }
}

HF_REGISTER_COMPONENT(Coloring)
