/*
 * Stores process-wide device settings and turns locale names into platform language names. The
 * sleep and background values are only kept here for others to read. The system language is the
 * override if one is set, otherwise the environment's locale, which is split into lower-case parts
 * and matched by language code.
 */
#include "engine/device/Device.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace hf {

namespace {
std::atomic<int> g_sleepTimeout{Device::SystemSetting};
std::atomic<bool> g_runInBackground{false};
// Guards the override string, which cannot be an atomic like the two settings above.
std::mutex g_languageMutex;
std::string g_languageOverride;

std::string Lower(std::string_view s) {
  std::string r(s);
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

struct Code {
  const char* code;
  const char* name;
};
// ISO 639 codes (with the old aliases some systems still use) to platform names.
constexpr Code kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},      {"be", "Belarusian"},
    {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"cs", "Czech"},       {"da", "Danish"},
    {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},    {"fo", "Faroese"},
    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},      {"el", "Greek"},
    {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hi", "Hindi"},       {"hu", "Hungarian"},
    {"is", "Icelandic"},  {"id", "Indonesian"}, {"in", "Indonesian"},  {"it", "Italian"},
    {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},     {"lt", "Lithuanian"},
    {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"no", "Norwegian"},   {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},     {"hr", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},     {"th", "Thai"},
    {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};
}  // namespace

void Device::SetSleepTimeout(int seconds) { g_sleepTimeout = seconds; }
int Device::SleepTimeout() { return g_sleepTimeout; }
void Device::SetRunInBackground(bool run) { g_runInBackground = run; }
bool Device::RunInBackground() { return g_runInBackground; }

void Device::SetLanguageOverride(std::string name) {
  std::lock_guard lock(g_languageMutex);
  g_languageOverride = std::move(name);
}

std::string Device::SystemLanguage() {
  {
    std::lock_guard lock(g_languageMutex);
    // The override is returned as given, without mapping: an override of "ja" reports "ja", not
    // "Japanese".
    if (!g_languageOverride.empty()) return g_languageOverride;
  }
  const char* lang = std::getenv("LANG");
  return LanguageFromLocale(lang ? lang : "");
}

std::string Device::LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier], or the BCP 47 form with hyphens and a script.
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> parts;
  size_t start = 0;
  // The <= makes an empty locale still yield one empty part, so parts[0] exists. "zh_TW" gives
  // "zh" and "tw": the second part ends at 5, start becomes 6 and the loop stops.
  while (start <= locale.size()) {
    size_t end = locale.find_first_of("_-", start);
    if (end == std::string_view::npos) end = locale.size();
    parts.push_back(Lower(locale.substr(start, end - start)));
    start = end + 1;
  }
  const std::string& language = parts[0];
  // The codeset is already cut off, so "C.UTF-8" arrives here as "c".
  if (language.empty() || language == "c" || language == "posix") return "English";
  if (language == "zh") {
    // The first part that decides wins, so a script placed before the territory takes precedence:
    // "zh-Hans-HK" is ChineseSimplified although "hk" alone means Traditional.
    for (size_t i = 1; i < parts.size(); ++i) {
      const std::string& p = parts[i];
      if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return "ChineseTraditional";
      if (p == "hans" || p == "cn" || p == "sg") return "ChineseSimplified";
    }
    return "Chinese";
  }
  // Only the language part counts here, so "pt-BR" and "pt_PT" both give "Portuguese".
  for (const Code& c : kLanguages)
    if (language == c.code) return c.name;
  return "Unknown";
}

void Device::DebugLog(std::string_view message) { Log::Info(message); }

}  // namespace hf
