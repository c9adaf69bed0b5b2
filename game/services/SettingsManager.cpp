/*
 * Applies the music and sound switches and drives the settings page and its language arrows. Awake
 * loads the stored record and registers this object as the source the sound player asks, so later
 * flips take effect through the same settingsData without being passed on. Start copies that
 * record to the toggles and only then listens to them. From there each toggle event flips one
 * field, stores the record and, for music, has the player re-read the setting. The page is
 * animated by a single sequence, built on the first opening and run forward or backward
 * afterwards.
 */
#include "game/services/SettingsManager.h"

#include "engine/core/Log.h"
#include "engine/data/Validation.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiActions.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/Data.h"
#include "game/services/AudioManager.h"
#include "game/services/LanguageManager.h"

namespace {

// The languages the arrows step through: every value of LanguageItem.
constexpr int kLanguageCount = 3;

void PlayCheck() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::Check);
}

// One call serves both directions: GetBackground resumes or stops the music according to the
// setting it reads.
void SyncMusic() {
  if (AudioManager* audio = AudioManager::Instance()) audio->GetBackground();
}

}  // namespace

void SettingsManager::Awake() {
  Singleton::Awake();
  if (Instance() != this) return;  // a second copy is on its way out
  // An absent key keeps the current values; nothing is written until a toggle changes.
  hf::Prefs::GetRecord(Data::Settings, settingsData);
  // Before the sound player's creation (it runs after default-order components).
  AudioSettings::Register(this);
}

// Unregister only clears a registration that is this object's own, so destroying a second copy
// leaves the surviving manager registered.
void SettingsManager::OnDestroy() {
  AudioSettings::Unregister(this);
  Singleton::OnDestroy();
}

void SettingsManager::Start() {
  if (Instance() != this) return;
  // Before any handler is attached, so setting the toggles raises nothing.
  if (musicBtn) musicBtn->SetIsOn(settingsData.music);
  if (soundBtn) soundBtn->SetIsOn(settingsData.sound);

  if (musicBtn) musicBtn->onValueChanged.Add(WhileAlive([this](bool) { HandleSetting(SettingItem::Music); }));
  if (soundBtn) soundBtn->onValueChanged.Add(WhileAlive([this](bool) { HandleSetting(SettingItem::Sound); }));
  if (prevBtn) prevBtn->onClick.Add(WhileAlive([this] { SwitchLanguage(-1); }));
  if (nextBtn) nextBtn->onClick.Add(WhileAlive([this] { SwitchLanguage(1); }));

  SyncMusic();
}

void SettingsManager::HandleSetting(SettingItem current) {
  // The click plays with the settings as they were: turning sound off still clicks.
  PlayCheck();
  // The toggle's value is not read: both start equal, so flipping keeps them in step.
  switch (current) {
    case SettingItem::Music:
      settingsData.music = !settingsData.music;
      // Must follow the flip, because the player reads the new value back through MusicAllowed.
      SyncMusic();
      break;
    case SettingItem::Sound:
      settingsData.sound = !settingsData.sound;
      break;
  }
  // Writes both settings, so the first change also stores the untouched one at its current value.
  hf::Prefs::SetRecord(Data::Settings, settingsData);
}

void SettingsManager::SwitchLanguage(int target) {
  PlayCheck();
  LanguageManager* languages = LanguageManager::Instance();
  if (!languages) {
    hf::Log::ErrorOnce(
        "SettingsManager: no LanguageManager is running (it belongs to the loading scene); "
        "the language arrows do nothing");
    return;
  }
  // Wraps single steps only: from 2, +1 gives 3 and becomes 0; from 0, -1 becomes 2. A larger step
  // lands on the first or last language, not on a remainder.
  int i = static_cast<int>(languages->languageInfo.language) + target;
  if (i >= kLanguageCount)
    i = 0;
  else if (i < 0)
    i = kLanguageCount - 1;
  languages->SetLanguage(static_cast<LanguageItem>(i));
}

void SettingsManager::OpenDetail() {
  // Without a page the sequence stays unbuilt, so every press tries again, while reportedPage_
  // limits the error to one line.
  if (!detailAnim.IsValid()) {
    hf::Node* page = detailPage.Get();
    if (!page) {
      if (!reportedPage_)
        hf::Log::Error(GetNode()->Path() + ": SettingsManager.detailPage is not set; the settings page cannot open");
      reportedPage_ = true;
      return;
    }
    hf::Node* bg = page->Find("Bg");
    hf::Node* content = page->Find("Content");
    hf::Graphic* bgImage = bg ? bg->GetComponent<hf::Graphic>() : nullptr;
    if (!bgImage || !content)
      hf::Log::Error(page->Path() +
                     ": SettingsManager: the settings page needs a \"Bg\" image and a \"Content\" child");
    hf::Ptr<hf::Node> pageRef(page);
    detailAnim = hf::Tweens::Sequence();
    // Both tweens start at 0 and so run together for 0.4 s. Only end values are given; the closed
    // look comes from the page itself, which is why Validate checks alpha and scale.
    if (bgImage) detailAnim.Insert(0, hf::UiTweens::Fade(bgImage, 0.5f, 0.4f));
    if (content) detailAnim.Insert(0, hf::Tweens::Scale(content, 1, 0.4f).SetEase(hf::Ease::OutBack));
    // Kept after finishing, so the same sequence can play back on closing and be used again.
    detailAnim.SetAutoKill(false)
        .OnStart([pageRef] {
          if (pageRef) pageRef->SetActive(true);
        })
        .OnRewind([pageRef] {
          if (pageRef) pageRef->SetActive(false);
        })
        .Pause();
  }
  PlayCheck();
  detailAnim.PlayForward();
}

void SettingsManager::CloseDetail() {
  PlayCheck();
  detailAnim.PlayBackwards();
}

void SettingsManager::Validate(hf::ValidationReport& report) const {
  if (!musicBtn) report.Fault(GetNode(), "SettingsManager: musicBtn is not set");
  if (!soundBtn) report.Fault(GetNode(), "SettingsManager: soundBtn is not set");
  if (!prevBtn) report.Fault(GetNode(), "SettingsManager: prevBtn is not set");
  if (!nextBtn) report.Fault(GetNode(), "SettingsManager: nextBtn is not set");
  if (!detailPage) {
    report.Fault(GetNode(), "SettingsManager: detailPage is not set");
    // The checks below dereference detailPage.
    return;
  }
  if (detailPage->ActiveSelf()) report.Fault(detailPage.Get(), "SettingsManager: the settings page must start hidden");
  hf::Node* bg = detailPage->Find("Bg");
  if (!bg || !bg->GetComponent<hf::Graphic>())
    report.Fault(detailPage.Get(), "SettingsManager: the settings page needs a child \"Bg\" with an image");
  else if (bg->GetComponent<hf::Graphic>()->GetAlpha() != 0)
    report.Fault(bg, "SettingsManager: \"Bg\" must start transparent (alpha 0)");
  hf::Node* content = detailPage->Find("Content");
  if (!content)
    report.Fault(detailPage.Get(), "SettingsManager: the settings page needs a child \"Content\"");
  else if (content->LocalScale() != hf::Vector3{0, 0, 0})
    report.Fault(content, "SettingsManager: \"Content\" must start at scale 0");
}

HF_REGISTER_COMPONENT(SettingsManager)
HF_UI_ACTION(SettingsManager, OpenDetail)
HF_UI_ACTION(SettingsManager, CloseDetail)
