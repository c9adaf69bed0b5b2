/*
 * Keeps three things in step: the stored record, Config::language and the localization tables.
 * Start-up and a player's pick both end in GetLanguage, which takes the recorded choice or asks
 * CheckLanguage for the device's.
 */
#include "game/services/LanguageManager.h"

#include "engine/device/Device.h"
#include "engine/localization/Localization.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/Data.h"

void LanguageManager::Awake() {
  Singleton::Awake();
  if (Instance() != this) return;  // a second copy is on its way out
  hf::Engine::Current().DontDestroyOnLoad(GetNode());
  // An absent or unreadable record keeps the defaults; nothing is written here.
  hf::Prefs::GetRecord(Data::LanguageData, languageInfo);
  GetLanguage();
}

void LanguageManager::GetLanguage() {
  if (languageInfo.isSetLanguage)
    Config::language = languageInfo.language;
  else
    CheckLanguage();
  hf::Localization::SetLanguage(LocalizationName(Config::language));
}

void LanguageManager::CheckLanguage() {
  std::string system = hf::Device::SystemLanguage();
  hf::Device::DebugLog(system);
  LanguageItem language = LanguageItem::English;
  // Plain "Chinese" is compared whole because it is also part of "ChineseTraditional"; a search
  // for it would send traditional devices to the simplified table.
  if (system.find("ChineseSimplified") != std::string::npos || system == "Chinese") {
    language = LanguageItem::Chinese;
    hf::Device::DebugLog("简体中文");
  } else if (system.find("ChineseTraditional") != std::string::npos) {
    language = LanguageItem::ChineseTw;
    hf::Device::DebugLog("繁体中文");
  }
  Config::language = language;
  // Kept in memory so the settings arrows step from the language on screen; isSetLanguage stays
  // false.
  languageInfo.language = language;
}

void LanguageManager::SetLanguage(LanguageItem target) {
  languageInfo.language = target;
  // Must be set before GetLanguage runs, or CheckLanguage would replace the pick with the device's
  // language.
  languageInfo.isSetLanguage = true;
  hf::Prefs::SetRecord(Data::LanguageData, languageInfo);
  GetLanguage();
}

const char* LanguageManager::LocalizationName(LanguageItem language) {
  switch (language) {
    case LanguageItem::Chinese:
      return "Chinese";
    case LanguageItem::ChineseTw:
      return "Chinese (Taiwan)";
    case LanguageItem::English:
      break;
  }
  return "English";
}

HF_REGISTER_COMPONENT(LanguageManager)
