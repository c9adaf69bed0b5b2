/*
 * Checks how the system language is chosen and how a debug line reaches the log. A locale string
 * is mapped to a language name, and an override is asked before LANG. The override, the
 * environment and the log sink are shared by the whole process, so a test that changes one has to
 * put it back before the next runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/device/Device.h"

using hf::Device;

namespace {

TEST(DeviceTest, LocaleNamesMapToThePlatformsLanguageNames) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // Encoding and modifier suffixes, letter case and the choice of dash or underscore make no
  // difference. Chinese is split by script first, then by region, and stays plain Chinese with
  // neither. An empty name counts as English, an unlisted language as Unknown.
  const Case cases[] = {
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_SG", "ChineseSimplified"},
      {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_HK.Big5", "ChineseTraditional"},
      {"zh_MO", "ChineseTraditional"},
      {"zh-Hant", "ChineseTraditional"},
      {"zh-Hans-HK", "ChineseSimplified"},  // the script decides over the region
      {"zh_Hant_CN", "ChineseTraditional"},
      {"zh", "Chinese"},
      {"ja_JP.UTF-8", "Japanese"},
      {"ja", "Japanese"},
      {"en_US.UTF-8", "English"},
      {"en_GB@euro", "English"},
      {"EN_us", "English"},
      {"pt-BR", "Portuguese"},
      {"nb_NO", "Norwegian"},
      {"ko_KR.eucKR", "Korean"},
      {"C", "English"},
      {"C.UTF-8", "English"},
      {"POSIX", "English"},
      {"", "English"},
      {"xx_YY", "Unknown"},
      {"tlh", "Unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << "LANG=" << c.locale;
}

// Sets LANG for one test and puts the old value back.
class LangEnv {
 public:
  explicit LangEnv(const char* value) {
    // The text is copied at once, because setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("LANG")) old_ = old;
    if (value) setenv("LANG", value, 1);
    else unsetenv("LANG");
  }
  ~LangEnv() {
    if (old_) setenv("LANG", old_->c_str(), 1);
    else unsetenv("LANG");
    // The override would outlast the test too. An empty string clears it.
    Device::SetLanguageOverride("");
  }

 private:
  // Empty when LANG was not set at all, which differs from set to an empty string and is restored
  // by unsetting it.
  std::optional<std::string> old_;
};

TEST(DeviceTest, SystemLanguageComesFromTheOverrideElseFromLang) {
  LangEnv env("zh_TW.UTF-8");
  EXPECT_EQ(Device::SystemLanguage(), "ChineseTraditional");
  Device::SetLanguageOverride("Japanese");
  EXPECT_EQ(Device::SystemLanguage(), "Japanese") << "--lang wins over the environment";
  Device::SetLanguageOverride("");
  unsetenv("LANG");
  EXPECT_EQ(Device::SystemLanguage(), "English");
}

TEST(DeviceTest, DebugLogIsAPlainInfoLine) {
  std::vector<std::pair<bool, std::string>> lines;
  hf::Log::SetSink([&](bool isError, std::string_view line) { lines.emplace_back(isError, std::string(line)); });
  Device::DebugLog("ChineseTraditional");
  // The sink holds a reference to the local vector, so it is removed before the ASSERT, which
  // could leave the function early.
  hf::Log::SetSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].first);
  EXPECT_EQ(lines[0].second, "ChineseTraditional");
}

}  // namespace
