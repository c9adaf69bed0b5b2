#pragma once
// The two player settings (music, sound effects) of a level scene: read on
// creation, shown on two toggles, stored on every change; plus the settings
// page with its open and close animation and the two language arrows.

#include "engine/core/Node.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/foundation/Singleton.h"
#include "game/services/AudioManager.h"

enum class SettingItem { Music = 0, Sound = 1 };
HF_ENUM(SettingItem, {"Music", SettingItem::Music}, {"Sound", SettingItem::Sound})

/// The settings record stored under "Settings".
struct SettingsData {
  bool music = true;
  bool sound = true;
  HF_RECORD(SettingsData, music, sound)
};

class SettingsManager : public Singleton<SettingsManager>, public AudioSettings {
  HF_COMPONENT(SettingsManager, Singleton<SettingsManager>)
  HF_FIELDS(SettingsManager, settingsData, musicBtn, soundBtn, prevBtn, nextBtn, detailPage)

 public:
  /// The settings in force; the scene value counts until the first change is stored.
  SettingsData settingsData;
  hf::Ptr<hf::Toggle> musicBtn;
  hf::Ptr<hf::Toggle> soundBtn;
  /// Previous and next language.
  hf::Ptr<hf::Button> prevBtn;
  hf::Ptr<hf::Button> nextBtn;
  /// The settings page: children "Bg" (a dimming image) and "Content" (the body, scale 0 when closed).
  hf::Ptr<hf::Node> detailPage;

  /// Settings button: shows the page and plays its animation forward.
  void OpenDetail();
  /// Close button: plays the page animation back; the page hides at its start.
  void CloseDetail();
  /// Flips one setting and stores the record.
  void HandleSetting(SettingItem current);
  /// Steps the language by `target` (-1 or +1), wrapping round.
  void SwitchLanguage(int target);

  /// The page animation, once made by the first OpenDetail.
  const hf::TweenSequence& DetailAnim() const { return detailAnim; }

  /// What the sound player asks: the current settings.
  bool MusicAllowed() const override { return settingsData.music; }
  bool SoundAllowed() const override { return settingsData.sound; }

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  /// Made on the first opening and kept for every later one.
  hf::TweenSequence detailAnim;
  bool reportedPage_ = false;
};
