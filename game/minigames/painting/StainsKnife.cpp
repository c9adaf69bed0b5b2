/*
 * Lets the player choose one of two tools, then rub a surface until a release finds the bar full
 * enough, and ends the task as won or lost by the tool chosen. GamePlay reveals the task and a
 * second later ShowChoice opens input; a button click goes to SwitchTool, which turns on the
 * surface and its collider. From then on Update sends a held pointer to CheckStains and a release
 * to CheckProgress, which shuts everything down and calls Victory or Fail. isPlay opens and closes
 * the input, isSwitchTool lets a single choice through, and nowSwitchTool carries that choice to
 * the end.
 */
#include "game/minigames/painting/StainsKnife.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuManager.h"
#include "game/services/EffectSource.h"

namespace {
constexpr const char* kTool = "Tool";
constexpr const char* kBroken = "Broken";
}  // namespace

// Looked up afresh on each call, and null if the field is unset or its node has no counter, so
// callers test the result before using it.
hf::PaintCoverage* StainsKnife::Coverage() const {
  return stainsPaintable ? stainsPaintable->GetComponent<hf::PaintCoverage>() : nullptr;
}

hf::Collider* StainsKnife::SurfaceCollider() const {
  return stainsPaintable ? stainsPaintable->GetComponent<hf::Collider>() : nullptr;
}

// Does nothing for a null parent, an index past the last child or a child without a canvas group.
// Negative indexes are not checked for. The tween goes through Own, which ties it to the task's
// lifetime.
void StainsKnife::FadeChild(hf::Node* parent, int index, float alpha) {
  hf::Node* child = parent && index < parent->ChildCount() ? parent->GetChild(index) : nullptr;
  if (auto* group = child ? child->GetComponent<hf::CanvasGroup>() : nullptr) Own(hf::UiTweens::Fade(group, alpha, 0.3f));
}

// ------------------------------------------------------------------ creation

void StainsKnife::Awake() {
  LevelStatus::Awake();
}

// ------------------------------------------------------------------ start: the choice

void StainsKnife::GamePlay() {
  LevelStatus::GamePlay();
  if (uiParent) uiParent->SetActive(true);
  if (hf::Node* tool = GetNode()->Find(kTool)) tool->SetActive(true);
  // The counter runs from here, a second before ShowChoice first reads the fill, while the surface
  // itself stays disabled until SwitchTool.
  if (hf::PaintCoverage* counter = Coverage()) counter->SetEnabled(true);
  if (leftHand) Own(hf::Tweens::MoveLocalZ(leftHand, -1, 0.5f).SetRelative());
  Own(hf::Tweens::Timer(GetNode(), 1).OnComplete(Live(&StainsKnife::ShowChoice)));
}

void StainsKnife::ShowChoice() {
  // Input opens before a tool is picked; it is the collider, still off until SwitchTool, that
  // keeps the surface out of the pointer's reach.
  isPlay = true;
  if (hf::Node* panel = switchTools.Get()) {
    if (auto* group = panel->GetComponent<hf::CanvasGroup>()) Own(hf::UiTweens::Fade(group, 1, 0.3f));
    // Each handler captures its own copy of i, so a click passes on the child's position in the
    // panel: child 0 calls SwitchTool(0), which is kRag. A child without a Button is skipped but
    // still takes up an index.
    for (int i = 0; i < panel->ChildCount(); ++i)
      if (auto* button = panel->GetChild(i)->GetComponent<hf::Button>())
        button->onClick.Add(Live([this, i] { SwitchTool(i); }));
  }
  // Starts from the raw fill as it stands now, or from 0 without an image. SwitchTool does this
  // again at the moment rubbing becomes possible.
  progress.Begin(defaultProgress ? defaultProgress->FillAmount() : 0);
}

void StainsKnife::SwitchTool(int index) {
  // The buttons stay active during the 0.3 s fade, so a second click can still arrive; it is
  // dropped and the first choice stands.
  if (isSwitchTool || IsOver()) return;
  isSwitchTool = true;
  nowSwitchTool = index;
  if (hf::Node* panel = switchTools.Get()) {
    // Faded out, the buttons would still take the pointer: the panel goes once it is invisible.
    hf::Ptr<hf::Node> gone(panel);
    // The callback runs 0.3 s later and asks the hf::Ptr for the panel again instead of keeping a
    // raw pointer. Without a canvas group there is nothing to fade, so the panel goes at once.
    if (auto* group = panel->GetComponent<hf::CanvasGroup>())
      Own(hf::UiTweens::Fade(group, 0, 0.3f).OnComplete(Live([gone] {
        if (hf::Node* p = gone.Get()) p->SetActive(false);
      })));
    else
      panel->SetActive(false);
  }
  if (hf::Node* hand = PlayerHandNode()) Own(hf::Tweens::MoveLocalZ(hand, 2, 0.5f).SetRelative().SetDelay(0.5f));
  // The collider lets the ray in CheckStains find the surface and the surface takes the paint, so
  // the two are switched on together here and off together in CheckProgress.
  if (hf::Collider* c = SurfaceCollider()) c->SetEnabled(true);
  if (stainsPaintable) stainsPaintable->SetEnabled(true);
  if (stainsUi) stainsUi->SetActive(true);
  FadeChild(stainsUi.Get(), 1, 1);
  progress.Begin(defaultProgress ? defaultProgress->FillAmount() : 0);
  GameManager* game = GameManager::Instance();
  if (index == kWaterPipe) {
    if (game) game->SwitchTool(ToolType::WaterPipe, 0.5f);
    // Only the water pipe starts this effect, which is why Fail and SkipGame stop it and Victory
    // has no need to.
    if (auto* water = GetComponent<EffectSource>()) water->Play();
  } else if (index == kRag) {
    if (game) game->SwitchTool(ToolType::Rag, 0.5f);
  }
  if (MenuManager* menu = MenuManager::Instance()) menu->GamePlay();
}

// ------------------------------------------------------------------ cleaning

void StainsKnife::Update() {
  // isPlay is false until ShowChoice and again once CheckProgress accepts a release; IsOver covers
  // an end that came another way, such as a skip.
  if (!isPlay || IsOver()) return;
  if (hf::Input::GetPointerDown()) CheckStains();
  if (hf::Input::GetPointer()) CheckStains();
  // A full bar alone ends nothing: the task is judged when the finger lifts, and a release that
  // comes too early simply leaves play going.
  if (hf::Input::GetPointerUp()) CheckProgress();
}

void StainsKnife::CheckStains() {
  hf::RaycastHit hit;
  // When the ray misses or meets a node with another tag, both the hand and the bar keep their
  // last state.
  if (!hf::Physics::RaycastFromScreen(hf::Input::PointerPosition(), hit) || !hit.node->CompareTag(kBroken)) return;
  if (rightHand) rightHand->SetPosition(hit.point + (nowSwitchTool == kRag ? toolOffset : waterOffset));
  // The raw fill passes through progress.Bar before it is shown, and CheckProgress later judges
  // this shown value, not the raw one.
  if (currentProgress && defaultProgress) currentProgress->SetFillAmount(progress.Bar(defaultProgress->FillAmount()));
}

void StainsKnife::CheckProgress() {
  if (!currentProgress || !progress.Reached(currentProgress->FillAmount(), PaintingKind::Knife)) return;
  // The link goes off first, so the raw image stops following the counter while the task closes.
  if (defaultProgress)
    if (auto* link = defaultProgress->GetComponent<hf::PaintFillLink>()) link->SetEnabled(false);
  // The bar is completed by hand, since a release is accepted before it is full: let go at 0.85,
  // it jumps to 1.
  currentProgress->SetFillAmount(1);
  if (hf::Collider* c = SurfaceCollider()) c->SetEnabled(false);
  if (stainsPaintable) stainsPaintable->SetEnabled(false);
  if (hf::Node* tool = GetNode()->Find(kTool)) tool->SetActive(false);
  if (hf::PaintCoverage* counter = Coverage()) counter->SetEnabled(false);
  FadeChild(stainsUi.Get(), 0, 0);
  // Cleared before the outcome is settled, so no later frame can enter CheckProgress again.
  isPlay = false;
  if (model) model->SetActive(false);
  // The outcome was fixed by the choice, not by how well the surface was rubbed: any index other
  // than kRag ends in Fail.
  if (nowSwitchTool == kRag) Victory();
  else Fail();
}

void StainsKnife::Victory() {
  // A false result means play had already ended, so none of the winning look is applied over the
  // earlier ending.
  if (!Win()) return;
  if (rightHand) Own(hf::Tweens::MoveLocalZ(rightHand, -2, 0.5f).SetRelative());
  if (doneModelAnim) doneModelAnim->Play(kDoneClip);
  if (uiParent) uiParent->SetActive(false);
}

void StainsKnife::Fail() {
  if (!Lose("Lose/Rusted")) return;
  if (auto* water = GetComponent<EffectSource>()) water->Stop();
  if (stainsUi) stainsUi->SetActive(false);
  // Needs both the renderer and the material; with either unset the knife keeps its present look.
  if (knifeModel && rust) knifeModel->SetMaterial(rust);
  if (doneModelAnim) doneModelAnim->Play(kDoneClip);
  if (rightHand) Own(hf::Tweens::MoveLocalZ(rightHand, -2, 0.5f).SetRelative());
}

// ------------------------------------------------------------------ skip and the done look

void StainsKnife::SkipGame() {
  // A skip can come before the choice, during it or while cleaning, so the lines below close
  // whatever any of those stages may have opened.
  LevelStatus::SkipGame();
  if (stainsUi) stainsUi->SetActive(false);
  // The choice panel too: left up, its buttons would answer the pointer over the room.
  if (uiParent) uiParent->SetActive(false);
  if (switchTools) switchTools->SetActive(false);
  if (auto* water = GetComponent<EffectSource>()) water->Stop();
}

void StainsKnife::DoneChooseLevel() {
  LevelStatus::DoneChooseLevel();
  if (model) model->SetActive(false);
}

// ------------------------------------------------------------------ scene checks

void StainsKnife::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  const hf::Node* self = GetNode();

  // Here and below, the result of ExpectSet guards the checks that dereference the field, so an
  // unset field is reported without being followed.
  if (ExpectSet(report, model, "model")) ExpectInside(report, model.Get(), "the dirt (model)");
  ExpectHiddenChild(report, kTool, "the cleaning tool", "the start shows it");
  if (ExpectSet(report, stainsPaintable, "stainsPaintable"))
    PaintingProgress::ExpectRubbedSurface(report, "StainsKnife", stainsPaintable.Get(), model.Get(),
                                          "the dirt (model), which is hidden once done");

  ExpectSet(report, uiParent, "uiParent");
  ExpectFieldHidden(report, uiParent.Get(), "uiParent");
  if (ExpectSet(report, switchTools, "switchTools")) {
    const hf::Node* panel = switchTools.Get();
    if (auto* group = panel->GetComponent<hf::CanvasGroup>(); !group)
      report.Fault(panel, "StainsKnife.switchTools needs a CanvasGroup");
    else if (group->alpha != 0)
      report.Fault(panel, "StainsKnife.switchTools: its canvas group must start at alpha 0");
    // A third button would choose no tool and leave the task with nothing to end it.
    if (panel->ChildCount() != 2)
      report.Fault(panel, "StainsKnife.switchTools holds " + std::to_string(panel->ChildCount()) +
                              " children; it needs exactly two buttons (0 the rag, 1 the water pipe)");
    for (int i = 0; i < panel->ChildCount(); ++i)
      if (!panel->GetChild(i)->GetComponent<hf::Button>())
        report.Fault(panel->GetChild(i), "StainsKnife.switchTools: each child must be a Button");
  }
  if (ExpectSet(report, stainsUi, "stainsUi")) {
    ExpectFieldHidden(report, stainsUi.Get(), "stainsUi");
    ExpectAtLeast(report, size_t(stainsUi->ChildCount()), 2, "stainsUi (two panels)");
    // Only the first two children are looked at, as FadeChild is called with indexes 0 and 1. With
    // a single child the count above is reported and the loop still checks that one.
    for (int i = 0; i < std::min(stainsUi->ChildCount(), 2); ++i) {
      const hf::Node* panel = stainsUi->GetChild(i);
      auto* group = panel->GetComponent<hf::CanvasGroup>();
      if (!group) report.Fault(panel, "StainsKnife.stainsUi: each panel needs a CanvasGroup");
      else if (i == 1 && group->alpha != 0)
        report.Fault(panel, "StainsKnife.stainsUi: the bar panel (child 1) must start at alpha 0 (the choice fades it in)");
    }
  }
  if (ExpectSet(report, defaultProgress, "defaultProgress")) {
    auto* link = defaultProgress->GetComponent<hf::PaintFillLink>();
    // Compares the counters themselves: a link to some other counter would fill the bar from
    // coverage that GamePlay does not switch on.
    if (!link || link->counter.Get() != Coverage())
      report.Fault(defaultProgress->GetNode(),
                   "StainsKnife.defaultProgress needs a PaintFillLink to the surface's PaintCoverage");
  }
  ExpectSet(report, currentProgress, "currentProgress");
  if (ExpectSet(report, knifeModel, "knifeModel")) ExpectOutside(report, knifeModel->GetNode(), "the knife (knifeModel)");
  ExpectSet(report, rust, "rust");
  // The clip player is optional, so it is checked only when set; both Victory and Fail play this
  // clip.
  if (doneModelAnim && !doneModelAnim->FindClip(kDoneClip))
    report.Fault(doneModelAnim->GetNode(), "StainsKnife.doneModelAnim has no clip \"Take 001\"");
  if (!GetComponent<EffectSource>())
    report.Fault(self, "StainsKnife needs an EffectSource beside an AudioSource (the running water)");
  else if (auto* source = GetComponent<hf::AudioSource>(); source && !source->clip)
    report.Fault(self, "StainsKnife: the water's AudioSource has no clip");
}

HF_REGISTER_COMPONENT(StainsKnife)
