/*
 * Lets the player try models in the room and stores the one confirmed. Start wires the toggles and
 * buttons only while the task is not done. From then on each toggle reports its child position to
 * SwitchFurnitureModel, which swaps the visible model and keeps the position in nowIndex. The
 * confirm button, or the reward of an advertisement, leads to DoneSwitchFurniture, which ends play
 * and saves that index. DoneChooseLevel goes the other way and shows the model the saved record
 * names. curModel is the node shown at the moment, so every swap knows what to hide.
 */
#include "game/minigames/furniture/SwitchFurniture.h"

#include <string>

#include "engine/data/Validation.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/AdService.h"
#include "game/flow/MenuManager.h"
#include "game/services/AudioManager.h"

namespace {
constexpr const char* kDefaultModel = "DefaultModel";
constexpr const char* kEffect = "SwitchBathtubEffect";

void PlaySound(AudioType type) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(type);
}

// Null for a missing panel, child or Button component alike; callers test the result before they
// use it.
hf::Button* ButtonAt(const hf::RectTransform* content, const char* name) {
  hf::Node* n = content ? content->GetNode()->Find(name) : nullptr;
  return n ? n->GetComponent<hf::Button>() : nullptr;
}
}  // namespace

hf::Node* SwitchFurniture::List() const { return switchContent ? switchContent->GetNode()->Find("List") : nullptr; }

// With three models a chooseIndex of 2 gives the last child, while 3 or -1 gives child 0. Null
// only when the list is unset, empty or has no such child.
hf::Node* SwitchFurniture::ChosenModel() const {
  hf::Node* models = switchNewModelList.Get();
  if (!models || models->ChildCount() == 0) return nullptr;
  int index = levelInfo.chooseIndex;
  // A stored index outside the list (an old or damaged record) shows the first model.
  if (index < 0 || index >= models->ChildCount()) index = 0;
  return models->GetChild(index);
}

// ------------------------------------------------------------------ creation and the first frame

void SwitchFurniture::Awake() {
  LevelStatus::Awake();
  // The old furniture counts as the current model from the start, so the first pick hides it like
  // any later one.
  curModel = GetNode()->Find(kDefaultModel);
}

void SwitchFurniture::Start() {
  LevelStatus::Start();
  // On a finished task no listener is added, so nowIndex stays -1 and nothing can be picked or
  // confirmed again.
  if (!levelInfo.isDone) UndoneStatus();
}

void SwitchFurniture::UndoneStatus() {
  Init();
  hf::Node* list = List();
  if (!list) return;
  // A toggle's position doubles as the model's index. A child without a Toggle is skipped but
  // still counts, so the later ones keep matching their models. With four children, i = 3 is the
  // premium one.
  const int n = list->ChildCount();
  for (int i = 0; i < n; ++i) {
    auto* toggle = list->GetChild(i)->GetComponent<hf::Toggle>();
    if (!toggle) continue;
    const bool isAd = i == n - 1;
    toggle->onValueChanged.Add(WhileAlive([this, i, isAd](bool isOn) { SwitchFurnitureModel(isOn, i, isAd); }));
  }
}

void SwitchFurniture::Init() {
  replaceBtn = ButtonAt(switchContent.Get(), "ReplaceBtn");
  adBtn = ButtonAt(switchContent.Get(), "AdBtn");
  if (hf::Node* effect = GetNode()->Find(kEffect)) switchBathtubEffect = effect->GetComponent<hf::ParticleEffect>();
  if (hf::Button* confirm = replaceBtn.Get()) confirm->onClick.Add(WhileAlive(&SwitchFurniture::DoneSwitchFurniture));
  if (hf::Button* ad = adBtn.Get())
    ad->onClick.Add(WhileAlive([this] {
      // A tap after the choice is made must not bring up an advertisement.
      if (IsOver()) return;
      // Closed before the reward: nothing happens, the choice stays open.
      AdService::ShowRewardedAd(Live(&SwitchFurniture::DoneSwitchFurniture));
    }));
}

// ------------------------------------------------------------------ start: the panel slides up

void SwitchFurniture::GamePlay() {
  LevelStatus::GamePlay();
  hf::RectTransform* content = switchContent.Get();
  if (!content) return;
  content->GetNode()->SetActive(true);
  // A panel 600 high rises to an anchored Y of 300, the mirror image of the -300 that Validate
  // accepts as its highest start.
  Own(hf::UiTweens::AnchorPosY(content, content->Size().y / 2, 0.35f).SetDelay(0.5f));
}

// ------------------------------------------------------------------ picking

void SwitchFurniture::SwitchFurnitureModel(bool isOn, int target, bool isAd) {
  // Once the choice is made the room keeps the model that was stored.
  if (!isOn || target == nowIndex || IsOver()) return;
  // Switch-off events and a repeat of the present pick have already returned. If no model is
  // found, nothing has changed yet: the old one stays visible and nowIndex keeps its value.
  hf::Node* model = switchNewModelList ? switchNewModelList->GetChild(target) : nullptr;
  if (!model) return;
  PlaySound(AudioType::SwitchFurniture);
  if (hf::Node* old = curModel.Get()) old->SetActive(false);
  model->SetActive(true);
  curModel = model;
  if (hf::ParticleEffect* effect = switchBathtubEffect.Get()) effect->Play();
  nowIndex = target;
  // One button shows at a time. With three models, picks 0 and 1 show the confirm button and pick
  // 2 the advertisement button.
  if (hf::Button* confirm = replaceBtn.Get()) confirm->GetNode()->SetActive(!isAd);
  if (hf::Button* ad = adBtn.Get()) ad->GetNode()->SetActive(isAd);
}

// ------------------------------------------------------------------ the choice is made

void SwitchFurniture::DoneSwitchFurniture() {
  // Tested before EndPlay, so that a confirm without a pick leaves play open.
  if (nowIndex < 0) return;  // nothing picked: there is nothing to store
  if (!EndPlay()) return;
  if (doneCamera) SetTaskCamera(doneCamera.Get(), true);
  if (hf::Button* ad = adBtn.Get()) ad->GetNode()->SetActive(false);
  PlaySound(AudioType::Check);
  PlayDoneEffect();
  if (hf::RectTransform* content = switchContent.Get()) Own(hf::UiTweens::AnchorPosY(content, kHiddenY, 0.35f));
  // Written before SaveWin, so the record already holds the pick when it is saved.
  levelInfo.chooseIndex = nowIndex;
  SaveWin();
}

// ------------------------------------------------------------------ the done look

void SwitchFurniture::DoneChooseLevel() {
  LevelStatus::DoneChooseLevel();
  // Hide first, then show: right after a pick curModel and the chosen model can be the same node,
  // and the reverse order would leave it hidden.
  if (hf::Node* old = curModel.Get()) old->SetActive(false);
  if (hf::Node* chosen = ChosenModel()) {
    chosen->SetActive(true);
    curModel = chosen;
  }
}

// ------------------------------------------------------------------ scene checks

void SwitchFurniture::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  const hf::Node* self = GetNode();
  if (!self->Find(kDefaultModel)) report.Fault(self, "SwitchFurniture needs a child \"DefaultModel\" (the old furniture)");
  const hf::Node* effect = self->Find(kEffect);
  if (!effect || !effect->GetComponent<hf::ParticleEffect>())
    report.Fault(self, "SwitchFurniture needs a child \"SwitchBathtubEffect\" with a ParticleEffect");

  // -1 means the model list is unset, as opposed to a list with 0 models; the comparison with the
  // toggles further down is then skipped.
  int models = -1;
  if (ExpectSet(report, switchNewModelList, "switchNewModelList")) {
    ExpectOutside(report, switchNewModelList.Get(), "switchNewModelList");
    models = switchNewModelList->ChildCount();
    ExpectAtLeast(report, static_cast<size_t>(models), 2, "switchNewModelList");
    for (int i = 0; i < models; ++i) ExpectHidden(report, switchNewModelList->GetChild(i), "the new models");
  }

  // All the checks from here on look inside the panel, so without one they end.
  if (!ExpectSet(report, switchContent, "switchContent")) return;
  ExpectInside(report, switchContent->GetNode(), "switchContent");
  ExpectFieldHidden(report, switchContent->GetNode(), "switchContent", "the tap shows it");
  // For a panel 600 high, -300 passes and -250 is reported.
  if (switchContent->AnchoredPosition().y > -switchContent->Size().y / 2)
    report.Fault(switchContent->GetNode(), "SwitchFurniture.switchContent must start below the screen (anchored Y at "
                                           "most minus half its height)");
  const hf::Node* list = List();
  if (!list) {
    report.Fault(switchContent->GetNode(), "SwitchFurniture.switchContent needs a child \"List\" of toggles");
  } else {
    for (int i = 0; i < list->ChildCount(); ++i)
      if (!list->GetChild(i)->GetComponent<hf::Toggle>())
        report.Fault(list->GetChild(i), "SwitchFurniture: every child of \"List\" needs a Toggle");
    // Toggle i picks model i, so a surplus toggle would pick nothing and a surplus model could
    // never be chosen.
    if (models >= 0 && list->ChildCount() != models)
      report.Fault(list, "SwitchFurniture: \"List\" holds " + std::to_string(list->ChildCount()) +
                             " toggles for " + std::to_string(models) + " models; it needs one per model");
  }
  // A confirm before the first pick would store no model.
  for (const char* name : {"ReplaceBtn", "AdBtn"}) {
    const hf::Node* n = switchContent->GetNode()->Find(name);
    if (!n || !n->GetComponent<hf::Button>())
      report.Fault(switchContent->GetNode(), std::string("SwitchFurniture.switchContent needs a button \"") + name + "\"");
    else
      ExpectHidden(report, n, std::string("\"") + name + "\"", "the first pick shows one");
  }
}

HF_REGISTER_COMPONENT(SwitchFurniture)
