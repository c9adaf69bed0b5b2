/*
 * Runs a sorting task in which items are packed into a tray two by two. HandleDragModel takes or
 * refuses an item: the first fixes the id in `nowHandleId`, and after that only its partner fits.
 * ResetModel moves a taken item into its holder, and the arrival of the second starts DoneModel,
 * which sinks the pair and, by timer, leads to Packed. Packed frees the tray and counts the pair;
 * the last one wins and swaps the messy room for the tidy one.
 */
#include "game/minigames/drag/Classify.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/flow/MenuManager.h"
#include "game/services/AudioManager.h"

namespace {
void PlaySound(AudioType type) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(type);
}
}  // namespace

void Classify::Start() {
  LevelStatus::Start();
  // One child of `list` stands for one pair, which Validate checks against the items.
  classifyNum = list ? list->ChildCount() : 0;
}

void Classify::GamePlay() {
  // Its view outranks the room's: it holds until the task goes.
  GamePlayOnOwnCamera(OwnView::KeptUntilDone);
  isPlaying = true;
  if (MenuManager* menu = MenuManager::Instance()) menu->GamePlay();
}

// Returns true when the item was taken. With an item of id "a" in the tray, "b" is refused and the
// other "a" completes the pair. `isEmpty` stays false until Packed, so no new pair can begin while
// the last one is still sinking.
bool Classify::HandleDragModel(const std::string& id, ClassifyType type, hf::Node* model, hf::Vector3 rotate) {
  if (!IsPlaying()) return false;
  if (isEmpty) {
    isEmpty = false;
    nowHandleId = id;
    ResetModel(model, type, rotate, nullptr);
    return true;
  }
  if (id != nowHandleId) return false;
  ResetModel(model, type, rotate, Live(&Classify::DoneModel));
  return true;
}

// Only the second item of a pair brings a callback. It hangs on the move, which takes 0.4 seconds
// just like the turn, so the item is in place and upright to `rotate` when DoneModel begins.
void Classify::ResetModel(hf::Node* model, ClassifyType type, hf::Vector3 rotate, std::function<void()> callback) {
  hf::Node* holder = (type == ClassifyType::Right ? rightClassify : leftClassify).Get();
  if (!model || !holder) return;
  model->SetParent(holder, true);
  Own(hf::Tweens::RotateLocal(model, rotate, 0.4f));
  hf::Tween move = Own(hf::Tweens::MoveLocal(model, hf::Vector3::Zero(), 0.4f));
  if (callback) move.OnComplete(std::move(callback));
}

// The timing keeps pairs apart: the items sink from 0.5 to 1 second, are destroyed 0.35 later, and
// Packed opens the tray to new items at 1.5. The holders are empty by then, so child 0 is again an
// item of the current pair next time.
void Classify::DoneModel() {
  if (hf::ParticleEffect* effect = doneEffect.Get()) effect->Play();
  Own(hf::Tweens::Timer(GetNode(), 0.5f).OnComplete(Live([] { PlaySound(AudioType::Synthesis); })));
  if (hf::Animator* tray = trayAnim.Get()) tray->SetTrigger("Open");
  hf::Node* left = leftClassify && leftClassify->ChildCount() > 0 ? leftClassify->GetChild(0) : nullptr;
  hf::Node* right = rightClassify && rightClassify->ChildCount() > 0 ? rightClassify->GetChild(0) : nullptr;
  if (left) Own(hf::Tweens::MoveLocalY(left, -1, 0.5f).SetDelay(0.5f));
  // Held as hf::Ptr and looked up again in the callback, since the nodes may be gone by the time
  // it runs.
  hf::Ptr<hf::Node> l(left), r(right);
  auto sunk = Live([this, l, r] {
    if (hf::Animator* tray = trayAnim.Get()) tray->SetTrigger("Close");
    if (hf::Node* n = l.Get()) hf::Engine::Current().Destroy(n, 0.35f);
    if (hf::Node* n = r.Get()) hf::Engine::Current().Destroy(n, 0.35f);
  });
  if (right) Own(hf::Tweens::MoveLocalY(right, -1, 0.5f).SetDelay(0.5f).OnComplete(sunk));
  Own(hf::Tweens::Timer(GetNode(), 1.5f).OnComplete(Live(&Classify::Packed)));
}

void Classify::Packed() {
  isEmpty = true;
  nowHandleId.clear();
  classifyNum -= 1;
  if (classifyNum > 0) return;
  // A false result from Win() leaves the room as it is.
  if (!Win()) return;
  if (tidyModels) tidyModels->SetActive(true);
  if (messyModels) messyModels->SetActive(false);
}

void Classify::DoneChooseLevel() {
  LevelStatus::DoneChooseLevel();
  // Skipped or restored: only the tidy room, never both states at once.
  if (tidyModels) tidyModels->SetActive(true);
  if (messyModels) messyModels->SetActive(false);
}

void Classify::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  const hf::Node* self = GetNode();
  ExpectSet(report, list, "list");
  ExpectSet(report, leftClassify, "leftClassify");
  ExpectSet(report, rightClassify, "rightClassify");
  ExpectSet(report, trayAnim, "trayAnim");
  ExpectSet(report, tidyModels, "tidyModels");
  ExpectFieldHidden(report, tidyModels.Get(), "tidyModels");
  ExpectSet(report, messyModels, "messyModels");
  ExpectOutside(report, tidyModels.Get(), "tidyModels");
  ExpectOutside(report, messyModels.Get(), "messyModels");
  ExpectFieldHidden(report, playCamera.Get(), "playCamera", "the task shows its own view");
  if (!list) return;
  if (list->ChildCount() == 0) report.Fault(list.Get(), "Classify.list holds no pairs");
  // Exactly two items per id, one for each holder: a lone item or a pair of one
  // kind could never be packed, and the task could not be won.
  struct Pair {
    int left = 0, right = 0;
  };
  std::map<std::string, Pair> pairs;
  std::vector<ClassifyDargController*> items = list->GetComponentsInChildren<ClassifyDargController>(true);
  for (ClassifyDargController* item : items) {
    Pair& p = pairs[item->id];
    (item->classifyType == ClassifyType::Right ? p.right : p.left) += 1;
    if (item->classifyParent.Get() != this)
      report.Fault(item->GetNode(), "Classify: an item's classifyParent must be this task");
  }
  std::string bad;
  for (const auto& [id, p] : pairs)
    if (p.left != 1 || p.right != 1)
      bad += std::string(bad.empty() ? "" : "; ") + "\"" + id + "\" has " + std::to_string(p.left) + " Left and " +
             std::to_string(p.right) + " Right";
  // The totals are compared only when each id has its two items. They must agree because
  // classifyNum starts from the child count: with 5 children but 4 pairs it would stop at 1 and
  // the win would never come.
  if (!bad.empty())
    report.Fault(list.Get(), "Classify: each id needs exactly one Left and one Right item: " + bad);
  else if (static_cast<int>(pairs.size()) != list->ChildCount())
    report.Fault(list.Get(), "Classify.list has " + std::to_string(list->ChildCount()) + " children but the items make " +
                                 std::to_string(pairs.size()) + " pairs");
  // Every item must reach the drop area from above.
  std::vector<const hf::Node*> areas;
  // Walks the whole task subtree with an explicit stack, so a drop area may sit at any depth.
  std::vector<const hf::Node*> stack{self};
  while (!stack.empty()) {
    const hf::Node* n = stack.back();
    stack.pop_back();
    if (n->Layer() == DragPiece::kSlotLayer && n->GetComponent<hf::BoxCollider>()) areas.push_back(n);
    for (int i = 0; i < n->ChildCount(); ++i) stack.push_back(n->GetChild(i));
  }
  if (areas.empty()) report.Fault(self, "Classify has no drop area (a BoxCollider on layer 9 under the task)");
  for (const hf::Node* area : areas)
    for (ClassifyDargController* item : items)
      if (std::string why = item->ReachProblem(area); !why.empty())
        report.Fault(area, "Classify: the drop area " + why + " (for item \"" + item->GetNode()->Name() + "\")");
}

HF_REGISTER_COMPONENT(Classify)
