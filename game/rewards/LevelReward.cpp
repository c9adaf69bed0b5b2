/*
 * Hands out furniture for won levels, one stage at a time. Each OnLevelDone with true adds a win
 * to the stage, and a full stage offers the next entry of allRewardInfos for watching an
 * advertisement. The offer ends in ReceiveReward or ClickNoThanks, whichever comes first, and
 * isReceiveReward shuts out the other. Closing the panel after that draws the next piece.
 * Progress, new pieces and owned pieces are kept in Prefs, and the build screen reads the last two
 * from the same keys.
 */
#include "game/rewards/LevelReward.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Validation.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/AdService.h"
#include "game/flow/MenuManager.h"
#include "game/foundation/BaseAction.h"
#include "game/foundation/Data.h"
#include "game/foundation/LocalData.h"
#include "game/foundation/Serialization.h"
#include "game/rewards/IconManager.h"
#include "game/rewards/RewardSound.h"
#include "game/rewards/TipWobble.h"
#include "game/services/AdButtonStatus.h"
#include "game/services/AdsManager.h"

namespace {
// Also the upper bound IsInRange accepts, so a larger stage must raise this value or its record
// would be refused on the next start.
constexpr int kLargestStage = 5;
// The + 1 lets the largest stage itself be drawn, so a stage takes 3, 4 or 5 wins.
int DrawMaxProgress() { return hf::Random::Range(3, kLargestStage + 1); }
}  // namespace

// ------------------------------------------------------------------ creation

void LevelReward::Awake() {
  // Read into a copy, so a record that IsInRange refuses leaves the scene's values in place.
  LevelRewardData stored = levelRewardData;
  if (hf::Prefs::GetRecord(Data::LevelRewardData, stored)) {
    if (IsInRange(stored)) levelRewardData = stored;
  } else if (!hf::Prefs::HasKey(Data::LevelRewardData)) {
    // Reached just when the key does not exist. A record that is there but cannot be read is not
    // overwritten here; the two lists below follow the same rule.
    levelRewardData.maxProgress = DrawMaxProgress();
    SaveLevelRewardData();
  }
  // A stored record without a usable size of stage (unreadable, or the member missing) gets one.
  if (levelRewardData.maxProgress < 1) levelRewardData.maxProgress = DrawMaxProgress();
  Serialization<UnlockedRewardInfo> unlocked;
  if (hf::Prefs::GetRecord(Data::UnlockedFurniture, unlocked))
    unlockedFurnitureList = unlocked.ToList();
  else if (!hf::Prefs::HasKey(Data::UnlockedFurniture))
    SaveUnlockedFurnitureData();
  // Draws the panel from the progress settled above, so it must come after the stage has its size.
  Init();

  if (hf::Node* ad = Part("AdBtn")) adBtn = ad->GetComponent<hf::Button>();
  if (hf::Node* no = Part("NoThanks")) noThanksBtn = no->GetComponent<hf::Button>();
  // The advertisement may report after this scene has gone; the callback checks first.
  if (hf::Button* ad = adBtn.Get())
    ad->onClick.Add(WhileAlive([this] { AdService::ShowRewardedAd(WhileAlive(&LevelReward::ReceiveReward)); }));
  if (hf::Button* no = noThanksBtn.Get()) no->onClick.Add(WhileAlive(&LevelReward::ClickNoThanks));

  Serialization<LevelRewardInfo> fresh;
  if (hf::Prefs::GetRecord(Data::NewFurniture, fresh))
    newFurnitureList = fresh.ToList();
  else if (!hf::Prefs::HasKey(Data::NewFurniture))
    SaveNewFurnitureData();
  if (!newFurnitureList.empty()) {
    // Tells ReceiveReward that the marker is already wobbling, so it does not start it again.
    isShowTip = true;
    StartTip();
  }
}

void LevelReward::OnEnable() { BaseAction::OnLevelDone.Subscribe(this, &LevelReward::LevelDone); }

void LevelReward::OnDisable() {
  BaseAction::OnLevelDone.Unsubscribe(this, &LevelReward::LevelDone);
  // Ends the tweens on the marker together with this component.
  if (hf::Node* tip = BuildTip()) hf::Tweens::Kill(tip);
}

// ------------------------------------------------------------------ the panel

void LevelReward::LevelDone(bool isOpen) {
  if (isOpen)
    OpenLevelReward();
  else
    CloseLevelReward();
}

// Redraws the panel for the current piece without animation, at the start and after a settled
// offer has faded out.
void LevelReward::Init() {
  int count = static_cast<int>(allRewardInfos.size());
  bool finished = IsAllRewarded();
  std::shared_ptr<hf::Sprite> icon;
  // While pieces are left, curRewardIndex lies below count, so the index is valid in both cases.
  // With 8 pieces and curRewardIndex 8, entry 7 stays on show. An empty list leaves the icon null.
  if (count > 0) {
    // Once every piece is out, the last one stays on show.
    const LevelRewardInfo& r = allRewardInfos[finished ? count - 1 : std::max(levelRewardData.curRewardIndex, 0)];
    if (IconManager* icons = IconManager::Instance()) icon = icons->GetIcon(r.furnitureType, r.index);
  }
  float p = finished ? 1.0f : Progress();
  if (hf::Node* bg = Part("Bg"))
    if (auto* image = bg->GetComponent<hf::Image>()) image->SetSprite(icon);
  if (hf::Node* active = Part("Active"))
    if (auto* image = active->GetComponent<hf::Image>()) {
      image->SetSprite(icon);
      image->SetFillAmount(p);
    }
  ShowProgressText(p);
  // Waits invisible at double size until ReceiveReward fades it in and shrinks it to normal, like
  // a stamp coming down.
  if (hf::Node* done = Part("Done")) {
    if (auto* group = done->GetComponent<hf::CanvasGroup>()) group->SetAlpha(finished ? 1.0f : 0.0f);
    done->SetLocalScale(finished ? hf::Vector3{1, 1, 1} : hf::Vector3{2, 2, 2});
  }
}

void LevelReward::OpenLevelReward() {
  if (hf::CanvasGroup* group = PanelGroup()) hf::UiTweens::Fade(group, 1, 0.5f).SetDelay(1);
  // With nothing left to earn, a win is not counted and the Next button comes at once.
  if (IsAllRewarded()) {
    ShowMenuNextBtn();
    return;
  }
  levelRewardData.doneProgress += 1;
  // Saved before the animations, so the win is kept even if the run ends while they play.
  SaveLevelRewardData();
  // Taken before the stage is reset below, so the bar still fills to the end. A third win in a
  // stage of 4 shows 75%, and the fourth shows 100%.
  float p = Progress();
  ShowProgressText(p);
  if (hf::Node* active = Part("Active"))
    if (auto* image = active->GetComponent<hf::Image>()) hf::UiTweens::FillAmount(image, p, 0.5f).SetDelay(1.5f);
  if (levelRewardData.doneProgress < levelRewardData.maxProgress) {
    ShowMenuNextBtn();
    return;
  }
  // The stage: the offer comes in, and the Next button waits until it is settled.
  if (hf::Button* ad = adBtn.Get()) {
    RefreshAdButton(*ad);
    hf::Tweens::Scale(ad->GetNode(), 1, 0.4f).SetDelay(2).SetEase(hf::Ease::OutBack);
  }
  if (hf::Button* no = noThanksBtn.Get()) {
    // The tween may end after the button has gone, so the callback holds a checked pointer and not
    // the raw one.
    hf::Ptr<hf::Button> button(no);
    // Comes in two seconds after the advertisement button. It gets an id so that ShowNextBtn can
    // call it off while it is still waiting.
    hf::Tweens::Scale(no->GetNode(), 1, 0.4f)
        .SetDelay(4)
        .SetEase(hf::Ease::OutBack)
        .SetId("NoThanks")
        .OnComplete([button] {
          if (button) button->SetInteractable(true);
        });
  }
  // Moves on when the offer is made and not when it is answered, so a declined piece is not
  // offered again. Offering entry 2 sets curRewardIndex to 3, which is why ReceiveReward and
  // UnlockedFurniture subtract one.
  levelRewardData.curRewardIndex += 1;
  levelRewardData.doneProgress = 0;
  levelRewardData.maxProgress = DrawMaxProgress();
  // Stored with the offer still open, so ending the run now starts the next one on a new stage.
  SaveLevelRewardData();
}

void LevelReward::ClickNoThanks() {
  // The first answer counts: once the reward has been received or declined, this click does
  // nothing.
  if (isReceiveReward) return;
  RewardSound::Play(AudioType::Check);
  isReceiveReward = true;
  ShowNextBtn();
  ShowMenuNextBtn();
}

// Puts both offer buttons away; the menu's Next button is shown separately by ShowMenuNextBtn.
void LevelReward::ShowNextBtn() {
  if (hf::Button* ad = adBtn.Get()) ad->SetInteractable(false);
  if (hf::Button* no = noThanksBtn.Get()) no->SetInteractable(false);
  // Must come before the button is scaled away. A scale-in still waiting would later grow it back,
  // and its OnComplete would make it usable again.
  hf::Tweens::Kill("NoThanks");
  if (hf::Button* ad = adBtn.Get()) hf::Tweens::Scale(ad->GetNode(), 0, 0.35f);
  if (hf::Button* no = noThanksBtn.Get()) hf::Tweens::Scale(no->GetNode(), 0, 0.35f);
}

void LevelReward::ReceiveReward() {
  // An advertisement reported after the offer was declined, or reported twice, gives nothing more.
  if (isReceiveReward) return;
  isReceiveReward = true;
  // The offer has already moved curRewardIndex on, so the piece on offer is the one before it.
  int offered = levelRewardData.curRewardIndex - 1;
  if (offered >= 0 && offered < static_cast<int>(allRewardInfos.size())) {
    // The piece is new and owned, or (the run ended between) neither.
    hf::Prefs::Transaction together;
    newFurnitureList.push_back(allRewardInfos[offered]);
    SaveNewFurnitureData();
    UnlockedFurniture();
    SaveUnlockedFurnitureData();
  }
  LocalData::gameCount = 1;
  ShowNextBtn();
  if (!isShowTip) StartTip();
  if (hf::Node* done = Part("Done")) {
    if (auto* group = done->GetComponent<hf::CanvasGroup>()) hf::UiTweens::Fade(group, 1, 0.3f);
    // The Next button waits for the stamp to land. Without a "Done" part it is shown directly, so
    // the player is not left without a way on.
    hf::Tweens::Scale(done, 1, 0.5f).SetEase(hf::Ease::OutCubic).OnComplete([] { ShowMenuNextBtn(); });
  } else {
    ShowMenuNextBtn();
  }
}

void LevelReward::UnlockedFurniture() {
  // Works out the same entry as ReceiveReward, so curRewardIndex must not change between the two.
  int offered = levelRewardData.curRewardIndex - 1;
  if (offered < 0 || offered >= static_cast<int>(allRewardInfos.size())) return;
  const LevelRewardInfo& item = allRewardInfos[offered];
  // Appended even when an equal entry is there: each piece received counts.
  for (UnlockedRewardInfo& record : unlockedFurnitureList)
    if (record.furnitureType == item.furnitureType) {
      // Added at the end, because stored choices are positions in this list: a switchIndex of 2
      // must go on meaning the second owned variant.
      record.unlockedInfos.push_back(item);
      return;
    }
  // First piece of its type. With switchIndex 0 and no default, BuildManager::Init turns on the
  // tab but puts no model into the room until the player chooses one.
  UnlockedRewardInfo record;
  record.furnitureType = item.furnitureType;
  record.unlockedInfos = {item};
  record.switchIndex = 0;
  record.isDefault = false;
  unlockedFurnitureList.push_back(std::move(record));
}

void LevelReward::CloseLevelReward() {
  hf::CanvasGroup* group = PanelGroup();
  if (!group) return;
  // A fade-in still waiting out its delay would bring the panel back after this.
  hf::Tweens::Kill(group);
  // The redraw waits for the end of the fade, so the change to the next piece is not seen. A win
  // that ended in no answered offer needs none, since OpenLevelReward has already moved the bar
  // and the text.
  hf::UiTweens::Fade(group, 0, 0.5f).OnComplete(WhileAlive([this] {
    if (!isReceiveReward) return;
    // Lets the next offer be answered; left set, it would block both buttons' handlers.
    isReceiveReward = false;
    Init();
  }));
}

// ------------------------------------------------------------------ records

void LevelReward::SaveLevelRewardData() const { hf::Prefs::SetRecord(Data::LevelRewardData, levelRewardData); }

void LevelReward::SaveNewFurnitureData() const {
  hf::Prefs::SetRecord(Data::NewFurniture, Serialization<LevelRewardInfo>(newFurnitureList));
}

void LevelReward::SaveUnlockedFurnitureData() const {
  hf::Prefs::SetRecord(Data::UnlockedFurniture, Serialization<UnlockedRewardInfo>(unlockedFurnitureList));
}

// ------------------------------------------------------------------ helpers

bool LevelReward::IsInRange(const LevelRewardData& d) const {
  // curRewardIndex may equal the number of rewards, which is how a finished set is stored: 8
  // rewards allow 0 to 8. A maxProgress of 0 passes too, and Awake then draws a new one.
  const int rewards = static_cast<int>(allRewardInfos.size());
  // Counted up by one a win: out of these bounds a count could only run over.
  if (d.curRewardIndex >= 0 && d.curRewardIndex <= rewards && d.doneProgress >= 0 &&
      d.doneProgress <= kLargestStage && d.maxProgress >= 0 && d.maxProgress <= kLargestStage)
    return true;
  hf::Log::Error(Data::LevelRewardData + ": LevelRewardData record: curRewardIndex " +
                 std::to_string(d.curRewardIndex) + ", doneProgress " + std::to_string(d.doneProgress) +
                 ", maxProgress " + std::to_string(d.maxProgress) + " outside 0.." + std::to_string(rewards) +
                 ", 0.." + std::to_string(kLargestStage) + ", 0.." + std::to_string(kLargestStage) +
                 "; read as absent");
  return false;
}

float LevelReward::Progress() const {
  // Guards the division against a stage without a size.
  if (levelRewardData.maxProgress <= 0) return 0;
  float p = static_cast<float>(levelRewardData.doneProgress) / static_cast<float>(levelRewardData.maxProgress);
  // A stored record may hold more wins than its stage needs, for example 5 of 3, which counts as
  // full.
  return hf::Mathf::Clamp01(p);
}

bool LevelReward::IsAllRewarded() const {
  // An empty reward list counts as finished, so Init shows a full bar and no offer is made.
  return levelRewardData.curRewardIndex >= static_cast<int>(allRewardInfos.size());
}

// Falls back to "Build/Tip" under this node when the field is not set in the scene.
hf::Node* LevelReward::BuildTip() const {
  if (hf::Node* tip = buildTip.Get()) return tip;
  return GetNode()->Find("Build/Tip");
}

// Null when the panel or the child is missing; callers then leave that part out and carry on.
hf::Node* LevelReward::Part(const char* name) const {
  hf::Node* panel = rewardContent.Get();
  return panel ? panel->Find(name) : nullptr;
}

hf::CanvasGroup* LevelReward::PanelGroup() const {
  hf::Node* panel = rewardContent.Get();
  return panel ? panel->GetComponent<hf::CanvasGroup>() : nullptr;
}

void LevelReward::ShowProgressText(float progress) const {
  if (hf::Node* text = Part("Text"))
    if (auto* label = text->GetComponent<hf::Text>())
      label->SetText(std::to_string(std::lround(progress * 100.0f)) + "%");
}

void LevelReward::StartTip() const {
  if (hf::Node* tip = BuildTip()) {
    tip->SetActive(true);
    TipWobble::Start(tip);
  }
}

void LevelReward::RefreshAdButton(hf::Button& ad) {
  // An earlier stage of this scene left the button unusable; it is usable again
  // exactly when an advertisement can be watched.
  if (auto* status = ad.GetComponent<AdButtonStatus>()) {
    AdsManager* ads = AdsManager::Instance();
    // Without an AdsManager no advertisement can be loaded, so the button is refreshed as
    // unavailable.
    status->RefreshAdBtn(ads && ads->RewardedIsLoaded());
  } else {
    // A button without a status component has nothing to ask, so it is simply made usable again.
    ad.SetInteractable(true);
  }
}

void LevelReward::ShowMenuNextBtn() {
  if (MenuManager* menu = MenuManager::Instance()) menu->ShowNextBtn();
}

// ------------------------------------------------------------------ scene checks

void LevelReward::Validate(hf::ValidationReport& report) const {
  const hf::Node* node = GetNode();
  if (allRewardInfos.empty()) report.Fault(node, "LevelReward: allRewardInfos is empty (there is nothing to earn)");
  for (size_t i = 0; i < allRewardInfos.size(); ++i) {
    const LevelRewardInfo& r = allRewardInfos[i];
    if (!hf::EnumName(r.furnitureType) || r.index < 0)
      report.Fault(node, "LevelReward: allRewardInfos entry " + std::to_string(i) + " names no furniture variant");
    // Variant 0 of a default record is what BuildManager::Init shows for item 0, so the player
    // would earn a piece already there.
    for (const UnlockedRewardInfo& owned : unlockedFurnitureList)
      if (owned.furnitureType == r.furnitureType && owned.isDefault && r.index == 0)
        report.Fault(node, "LevelReward: allRewardInfos entry " + std::to_string(i) + " is variant 0 of " +
                               hf::EnumName(r.furnitureType) + ", its default model");
  }
  // Compares each pair once. UnlockedFurniture adds to the first record of a type and stops, so a
  // second record would not receive new pieces.
  for (size_t i = 0; i < unlockedFurnitureList.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (unlockedFurnitureList[i].furnitureType == unlockedFurnitureList[j].furnitureType)
        report.Fault(node, "LevelReward: unlockedFurnitureList holds two records of one type (entries " +
                               std::to_string(j) + " and " + std::to_string(i) + ")");
  if (!BuildTip())
    report.Fault(node, "LevelReward: needs the build button's marker (buildTip, or \"Build/Tip\" below)");
  hf::Node* panel = rewardContent.Get();
  if (!panel) {
    report.Fault(node, "LevelReward: rewardContent is not set");
    // The checks below all look inside the panel, so there is nothing more to test without it.
    return;
  }
  if (!panel->GetComponent<hf::CanvasGroup>()) report.Fault(panel, "LevelReward: the panel needs a CanvasGroup");
  struct Need {
    const char* name;
    bool (*has)(const hf::Node*);
    const char* what;
  };
  // These are the children and components that Part and its callers look up by name. At run time a
  // missing one is skipped silently, so it is reported here.
  const Need needs[] = {
      {"Bg", [](const hf::Node* n) { return n->GetComponent<hf::Image>() != nullptr; }, "an Image"},
      {"Active", [](const hf::Node* n) { return n->GetComponent<hf::Image>() != nullptr; }, "an Image"},
      {"Text", [](const hf::Node* n) { return n->GetComponent<hf::Text>() != nullptr; }, "a Text"},
      {"Done", [](const hf::Node* n) { return n->GetComponent<hf::CanvasGroup>() != nullptr; }, "a CanvasGroup"},
      {"AdBtn", [](const hf::Node* n) { return n->GetComponent<hf::Button>() != nullptr; }, "a Button"},
      {"NoThanks", [](const hf::Node* n) { return n->GetComponent<hf::Button>() != nullptr; }, "a Button"},
  };
  for (const Need& need : needs) {
    hf::Node* part = panel->Find(need.name);
    if (!part)
      report.Fault(panel, std::string("LevelReward: the panel needs a child \"") + need.name + "\"");
    else if (!need.has(part))
      report.Fault(part, std::string("LevelReward: \"") + need.name + "\" needs " + need.what);
  }
  // The code sets just the fill amount; the direction comes from the scene and has to be right
  // there.
  if (hf::Node* active = panel->Find("Active"))
    if (auto* image = active->GetComponent<hf::Image>();
        image && (image->Type() != hf::ImageType::Filled || image->fillMethod != hf::FillMethod::Vertical ||
                  image->fillOrigin != 0))
      report.Fault(active, "LevelReward: \"Active\" must be an image filled vertically from the bottom");
  // Init does not reset the scale of these buttons, so one left at another size would be visible
  // before an offer is made.
  for (const char* name : {"AdBtn", "NoThanks"})
    if (hf::Node* button = panel->Find(name); button && button->LocalScale() != hf::Vector3{0, 0, 0})
      report.Fault(button,
                   std::string("LevelReward: \"") + name + "\" must start at scale 0 (it scales in with the offer)");
}

HF_REGISTER_COMPONENT(LevelReward)
