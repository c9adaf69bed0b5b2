#pragma once
// The device the game runs on: screen sleep, running in the background, the
// system language and the plain debug log. Process-wide, as a phone's are; the
// window (app/) reads the first two and applies them to its display.

#include <string>
#include <string_view>

namespace hf {

class Device {
 public:
  /// SetSleepTimeout value: the screen never dims while the game runs.
  static constexpr int NeverSleep = -1;
  /// SetSleepTimeout value: the system's own setting (the default).
  static constexpr int SystemSetting = -2;

  /// Seconds of no input before the screen may sleep, or NeverSleep / SystemSetting.
  static void SetSleepTimeout(int seconds);
  static int SleepTimeout();
  static bool KeepsScreenAwake() { return SleepTimeout() == NeverSleep; }

  /// Whether the game keeps running while its window is in the background.
  static void SetRunInBackground(bool run);
  static bool RunInBackground();

  /// The system language as the platform names it: "English", "ChineseSimplified",
  /// "ChineseTraditional", "Chinese", "Japanese", ..., "Unknown". The override (the
  /// runner's --lang) wins; otherwise it comes from the LANG environment variable.
  static std::string SystemLanguage();
  /// Sets the language reported whatever the environment says; "" removes it.
  static void SetLanguageOverride(std::string name);
  /// Maps a locale name ("zh_TW.UTF-8", "ja_JP", "pt-BR", "C") to a platform language name.
  /// An unset or C/POSIX locale counts as English; a language we do not know is "Unknown".
  static std::string LanguageFromLocale(std::string_view locale);

  /// One line of the plain debug log.
  static void DebugLog(std::string_view message);
};

}  // namespace hf
