/*
 * Runs a rubbing task from its start to the win and checks its scene at load. GamePlay brings out
 * the tools and switches on the coverage counter; a second later BeginCleaning enables the surface
 * and records the starting share. From then on Update moves the hand and refreshes the visible bar
 * while the finger is held, and a release reads that same bar to decide the win. DoneDefaultLevel
 * sets the finished look without the clip, so Validate compares its poses with the clip's end.
 */
#include "game/minigames/painting/Stains.h"

#include <cmath>
#include <string>

#include "engine/core/Input.h"
#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/MenuManager.h"
#include "game/minigames/painting/PillowAnim.h"

namespace {
constexpr const char* kTool = "Tool";
constexpr const char* kBroken = "Broken";
// The sponge the right hand scrubs with.
constexpr const char* kSponge = "Sponge";

// Formats a vector for the fault texts; three short %.3g numbers fit the buffer with room to
// spare.
std::string Show(hf::Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.3g, %.3g, %.3g)", v.x, v.y, v.z);
  return buf;
}

/// The slash path from `root` down to `node`; false when `node` is not below `root`.
bool PathBelow(const hf::Node* root, const hf::Node* node, std::string& path) {
  path.clear();
  // Names are put in front while climbing, and the root's own name is left out: a node "B" under
  // "A" under the root gives "A/B". The root itself gives an empty path and true. After a false
  // result the path holds the names up to the topmost ancestor and is of no use.
  for (const hf::Node* n = node; n; n = n->Parent()) {
    if (n == root) return true;
    path = path.empty() ? n->Name() : n->Name() + "/" + path;
  }
  return false;
}
}  // namespace

hf::PaintCoverage* Stains::Coverage() const {
  return stainsPaintable ? stainsPaintable->GetComponent<hf::PaintCoverage>() : nullptr;
}

hf::Collider* Stains::SurfaceCollider() const {
  return stainsPaintable ? stainsPaintable->GetComponent<hf::Collider>() : nullptr;
}

// ------------------------------------------------------------------ creation

void Stains::Awake() {
  LevelStatus::Awake();
}

// ------------------------------------------------------------------ start

void Stains::GamePlay() {
  LevelStatus::GamePlay();
  if (hf::Node* tool = GetNode()->Find(kTool)) tool->SetActive(true);
  // The counter starts a second ahead of BeginCleaning, which takes the starting share from the
  // bar this counter feeds.
  if (hf::PaintCoverage* counter = Coverage()) counter->SetEnabled(true);
  if (stainsUi) stainsUi->SetActive(true);
  if (leftHand) Own(hf::Tweens::MoveLocalZ(leftHand, -1, 0.5f).SetRelative());
  ShowSponge(true);
  // The right hand scrubs; the player's hand would only idle in the corner, so it leaves once it
  // has come back from the start.
  if (hf::Node* idle = PlayerHandNode()) Own(hf::Tweens::MoveLocalZ(idle, -2, 0.3f).SetRelative().SetDelay(1.05f));
  // Rubbing opens at 1 s, when the left hand's 0.5 s move is over; the idle hand leaves from 1.05
  // s to 1.35 s, when play is already open.
  Own(hf::Tweens::Timer(GetNode(), 1).OnComplete(Live(&Stains::BeginCleaning)));
  if (MenuManager* menu = MenuManager::Instance()) menu->GamePlay();
}

void Stains::BeginCleaning() {
  isPlay = true;
  // CheckStains finds the surface by raycast, so without this collider neither the hand nor the
  // bar would move.
  if (hf::Collider* c = SurfaceCollider()) c->SetEnabled(true);
  if (stainsPaintable) stainsPaintable->SetEnabled(true);
  if (hf::Node* panel = stainsUi && stainsUi->ChildCount() > 0 ? stainsUi->GetChild(0) : nullptr)
    if (auto* group = panel->GetComponent<hf::CanvasGroup>()) Own(hf::UiTweens::Fade(group, 1, 0.3f));
  // The share already covered becomes the bar's zero. This runs in the same call that sets isPlay,
  // so no Update can ask for a bar with the old scale. A missing image counts as a start of 0.
  progress.Begin(defaultProgress ? defaultProgress->FillAmount() : 0);
}

// ------------------------------------------------------------------ input

void Stains::Update() {
  // Only CheckProgress clears isPlay, so play that ends in another way has to be caught by IsOver.
  if (!isPlay || IsOver()) return;
  if (hf::Input::GetPointerDown()) CheckStains();
  if (hf::Input::GetPointer()) CheckStains();
  if (hf::Input::GetPointerUp()) CheckProgress();
}

void Stains::CheckStains() {
  hf::RaycastHit hit;
  // A ray that misses, or meets a node without the tag, leaves the hand and the bar as they were.
  // The miss is tested first because hit.node is read only after a hit.
  if (!hf::Physics::RaycastFromScreen(hf::Input::PointerPosition(), hit) || !hit.node->CompareTag(kBroken)) return;
  if (rightHand) rightHand->SetPosition(hit.point + toolOffset);
  // The visible bar changes only here during play, so it keeps its last value when the finger
  // slides off the surface.
  if (currentProgress && defaultProgress) currentProgress->SetFillAmount(progress.Bar(defaultProgress->FillAmount()));
}

void Stains::CheckProgress() {
  // Judges the fill that CheckStains last wrote, not the raw share, so the player wins on the bar
  // that was shown: 0.79 goes on, 0.8 ends the rubbing.
  if (!currentProgress || !progress.Reached(currentProgress->FillAmount(), PaintingKind::Stains)) return;
  // Must come before the changes below: when EndPlay refuses, the bar, surface and model stay
  // untouched.
  if (!EndPlay()) return;
  if (defaultProgress)
    if (auto* link = defaultProgress->GetComponent<hf::PaintFillLink>()) link->SetEnabled(false);
  // The win can come at 0.8, so the bar is filled up before its panel fades out.
  currentProgress->SetFillAmount(1);
  if (hf::Collider* c = SurfaceCollider()) c->SetEnabled(false);
  if (stainsPaintable) stainsPaintable->SetEnabled(false);
  if (hf::Node* panel = stainsUi && stainsUi->ChildCount() > 0 ? stainsUi->GetChild(0) : nullptr)
    if (auto* group = panel->GetComponent<hf::CanvasGroup>()) Own(hf::UiTweens::Fade(group, 0, 0.3f));
  isPlay = false;
  if (model) model->SetActive(false);
  if (hf::Node* tool = GetNode()->Find(kTool)) tool->SetActive(false);
  if (hf::PaintCoverage* counter = Coverage()) counter->SetEnabled(false);
  PlayDoneEffect();
  // The sponge stays in the hand until the 0.5 s retreat is over, so it does not vanish while the
  // hand is still at the surface.
  if (rightHand)
    Own(hf::Tweens::MoveLocalZ(rightHand, -2, 0.5f).SetRelative().OnComplete(Live([this] { ShowSponge(false); })));
  if (doneModelAnim) doneModelAnim->Play(kDoneClip);
  SaveWin();
}

// ------------------------------------------------------------------ skip and the done look

void Stains::SkipGame() {
  // A skip can come in mid-play, so the panel and the sponge go at once, with no fade or retreat
  // to wait for.
  LevelStatus::SkipGame();
  if (stainsUi) stainsUi->SetActive(false);
  ShowSponge(false);
}

void Stains::ShowSponge(bool on) {
  if (hf::Node* sponge = rightHand ? rightHand->Find(kSponge) : nullptr) sponge->SetActive(on);
}

void Stains::DoneDefaultLevel() {
  LevelStatus::DoneDefaultLevel();
  if (model) model->SetActive(false);
  // Empty entries and nodes without a PillowAnim are passed over here; Validate reports both.
  for (const hf::Ptr<hf::Node>& n : doneModelList)
    if (n)
      if (auto* pillow = n->GetComponent<PillowAnim>()) pillow->ResetPosition();
}

// ------------------------------------------------------------------ scene checks

void Stains::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  const hf::Node* self = GetNode();

  if (ExpectSet(report, model, "model")) ExpectInside(report, model.Get(), "the stains (model)");
  ExpectHiddenChild(report, kTool, "the cleaning tool", "the start shows it");
  if (ExpectSet(report, stainsPaintable, "stainsPaintable"))
    PaintingProgress::ExpectRubbedSurface(report, "Stains", stainsPaintable.Get(), model.Get(),
                                          "the stain model (model), which is hidden once done: paint is not stored, "
                                          "so a surface left visible would show the stains again");

  if (ExpectSet(report, stainsUi, "stainsUi")) {
    ExpectFieldHidden(report, stainsUi.Get(), "stainsUi");
    ExpectAtLeast(report, size_t(stainsUi->ChildCount()), 1, "stainsUi (progress panel)");
    if (stainsUi->ChildCount() > 0) {
      const hf::Node* panel = stainsUi->GetChild(0);
      auto* group = panel->GetComponent<hf::CanvasGroup>();
      if (!group) report.Fault(panel, "Stains.stainsUi: the progress panel needs a CanvasGroup");
      else if (group->alpha != 0) report.Fault(panel, "Stains.stainsUi: the progress panel must start at alpha 0");
    }
  }
  if (ExpectSet(report, defaultProgress, "defaultProgress")) {
    auto* link = defaultProgress->GetComponent<hf::PaintFillLink>();
    // A link to another counter is as bad as none: the bar would then not follow this surface.
    if (!link || link->counter.Get() != Coverage())
      report.Fault(defaultProgress->GetNode(), "Stains.defaultProgress needs a PaintFillLink to the surface's PaintCoverage");
  }
  ExpectSet(report, currentProgress, "currentProgress");

  // The clip is optional, so an unset player is no fault; one that is set must have the clip the
  // win plays.
  if (doneModelAnim) {
    ExpectOutside(report, doneModelAnim->GetNode(), "the finishing clip's player (doneModelAnim)");
    if (!doneModelAnim->FindClip(kDoneClip))
      report.Fault(doneModelAnim->GetNode(), "Stains.doneModelAnim has no clip \"Take 001\"");
  }
  for (size_t i = 0; i < doneModelList.size(); ++i) {
    const hf::Node* n = doneModelList[i].Get();
    if (!n) {
      report.Fault(self, "Stains.doneModelList: entry " + std::to_string(i) + " is empty");
      // Goes on to the next entry, so one load reports the faults of the whole list.
      continue;
    }
    ExpectOutside(report, n, "each node of doneModelList");
    if (!n->GetComponent<PillowAnim>()) report.Fault(n, "Stains.doneModelList: each node needs a PillowAnim");
  }
  ValidateFinalPoses(report);
}

void Stains::ValidateFinalPoses(hf::ValidationReport& report) const {
  const hf::AnimationClip* clip = doneModelAnim ? doneModelAnim->FindClip(kDoneClip) : nullptr;
  // With no player or no clip there is no end pose to compare with; Validate has already reported
  // a missing clip.
  if (!clip) return;
  const hf::Node* root = doneModelAnim->GetNode();
  for (const hf::Ptr<hf::Node>& entry : doneModelList) {
    const hf::Node* n = entry.Get();
    const PillowAnim* pillow = n ? n->GetComponent<PillowAnim>() : nullptr;
    // Validate reports these entries itself, so they are not reported twice.
    if (!pillow) continue;
    std::string path;
    if (!PathBelow(root, n, path)) {
      report.Fault(n, "Stains.doneModelList: the node is not moved by the finishing clip (it is not under doneModelAnim)");
      continue;
    }
    // Where the clip leaves it: its last keys, or where it stands when the clip does not move it.
    hf::Vector3 endPos = n->LocalPosition(), endScale = n->LocalScale();
    // Tracks name their node by its path below the player's node, hence the exact comparison with
    // the path built above. Position and scale are separate tracks, and one that is absent or has
    // no keys leaves the value the node has at load.
    for (const hf::AnimationTrack& track : clip->tracks) {
      if (track.path != path || track.keys.empty()) continue;
      if (track.property == hf::TrackProperty::LocalPosition) endPos = track.Evaluate(clip->length);
      if (track.property == hf::TrackProperty::LocalScale) endScale = track.Evaluate(clip->length);
    }
    // FinalPosition only computes the pose, so the check leaves the scene as it is.
    hf::Vector3 resetPos = pillow->FinalPosition(n->LocalPosition());
    // Up to 0.001 units apart counts as equal: an end at y 0.5 matches a reset to 0.5005 but not
    // to 0.502.
    if (hf::Vector3::Distance(endPos, resetPos) > 1e-3f)
      report.Fault(n, "PillowAnim: resets to " + Show(resetPos) + " but \"Take 001\" ends at " + Show(endPos) +
                          "; a skipped or restored task would show another pose than a won one");
    if (hf::Vector3::Distance(endScale, {1, 1, 1}) > 1e-3f)
      report.Fault(n, "PillowAnim: resets to scale 1 but \"Take 001\" ends at scale " + Show(endScale));
  }
}

HF_REGISTER_COMPONENT(Stains)
