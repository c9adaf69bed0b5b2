#pragma once
// Decides which language the game shows: the one the player picked in the
// settings, or, until then, one derived from the device's system language.
// Lives for the whole run.

#include <string>

#include "engine/data/ComponentRegistry.h"
#include "game/foundation/Config.h"
#include "game/foundation/Singleton.h"

/// The language record stored under "LanguageData".
struct LanguageInfo {
  LanguageItem language = LanguageItem::English;
  /// The player has picked a language; until then the device decides at every start.
  bool isSetLanguage = false;
  HF_RECORD(LanguageInfo, language, isSetLanguage)
};

class LanguageManager : public Singleton<LanguageManager> {
  HF_COMPONENT(LanguageManager, Singleton<LanguageManager>)

 public:
  /// The current record; the settings page steps from its language.
  LanguageInfo languageInfo;

  /// The player picked `target`: stores it and shows it at once.
  void SetLanguage(LanguageItem target);
  /// Settles the language in force and hands it to the localization tables.
  void GetLanguage();
  /// Derives the language from the device's system language (nothing is stored).
  void CheckLanguage();

  /// The localization table's name for a language; anything outside the enumeration is "English".
  static const char* LocalizationName(LanguageItem language);

 protected:
  void Awake() override;
};
