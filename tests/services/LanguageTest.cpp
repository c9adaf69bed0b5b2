/*
 * Checks which language the manager puts in force at start-up and what it stores. A stored choice
 * marked isSetLanguage wins over the device; without one, or with a record that cannot be read,
 * the device's language name decides and falls back to English. The result shows in three places
 * the tests compare: the manager's languageInfo, the global Config::language and the localization
 * table in use. The device override and any stored record must be set before the manager is added,
 * as the choice is made at that moment.
 */
#include <string>
#include <vector>

#include "engine/localization/Localization.h"
#include "game/foundation/Data.h"
#include "game/services/LanguageManager.h"
#include "services/ServicesTestSupport.h"

using hftest::ServicesTest;

namespace {

class LanguageTest : public ServicesTest {
 protected:
  // No frame is stepped here: the tests read the chosen language straight after this returns.
  LanguageManager* StartManager() {
    hf::Node* n = engine.CreateNode("Language");
    return n->AddComponent<LanguageManager>();
  }
};

// One device language name with the language and table it leads to, and the exact info lines
// logged on the way.
struct DeviceCase {
  const char* system;
  LanguageItem expected;
  const char* tableName;
  std::vector<std::string> debugLines;
};

TEST_F(LanguageTest, DeviceLanguageDecidesUntilThePlayerPicksAndNothingIsStored) {
  const DeviceCase cases[] = {
      {"English", LanguageItem::English, "English", {"English"}},
      {"ChineseSimplified", LanguageItem::Chinese, "Chinese", {"ChineseSimplified", "简体中文"}},
      {"Chinese", LanguageItem::Chinese, "Chinese", {"Chinese", "简体中文"}},
      {"ChineseTraditional", LanguageItem::ChineseTw, "Chinese (Taiwan)", {"ChineseTraditional", "繁体中文"}},
      {"Japanese", LanguageItem::English, "English", {"Japanese"}},
      // Only the exact name "Chinese" counts; a longer one must say which script.
      {"ChineseHongKong", LanguageItem::English, "English", {"ChineseHongKong"}},
      {"Unknown", LanguageItem::English, "English", {"Unknown"}},
  };
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(c.system);
    hf::Engine fresh;  // a new run: its own localization state and managers
    hf::Device::SetLanguageOverride(c.system);
    // Config::language outlives the engine, so without this reset a case could see the previous
    // one's language: "Japanese" would start from ChineseTw.
    Config::language = LanguageItem::English;
    {
      // The inner scope gives the lock back before the manager is created and writes its own
      // lines.
      std::lock_guard lock(logMutex);
      info.clear();
    }
    auto* manager = fresh.CreateNode("Language")->AddComponent<LanguageManager>();
    EXPECT_EQ(Config::language, c.expected);
    EXPECT_EQ(manager->languageInfo.language, c.expected);
    EXPECT_FALSE(manager->languageInfo.isSetLanguage);
    EXPECT_EQ(hf::Localization::Language(), c.tableName);
    EXPECT_FALSE(hf::Prefs::HasKey(Data::LanguageData));
    // A recognised Chinese name logs a second line with the language's own name; the others log
    // the device name alone.
    EXPECT_EQ(Info(), c.debugLines);
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(LanguageTest, PickingStoresTheChoiceAndShowsItAtOnce) {
  hf::Device::SetLanguageOverride("ChineseTraditional");
  LanguageManager* manager = StartManager();
  ASSERT_EQ(Config::language, LanguageItem::ChineseTw);

  manager->SetLanguage(LanguageItem::Chinese);
  // The stored number is the enum value, so Chinese must stay 1 for saved choices to keep their
  // meaning.
  EXPECT_EQ(hf::Prefs::GetString(Data::LanguageData), R"({"language":1,"isSetLanguage":true})");
  EXPECT_EQ(Config::language, LanguageItem::Chinese);
  EXPECT_EQ(hf::Localization::Language(), "Chinese");
  EXPECT_EQ(hf::Localization::GetText("Settings/CurrentLanguage"), "简体中文");
}

TEST_F(LanguageTest, AChosenLanguageIgnoresTheDeviceOnTheNextStart) {
  hf::Prefs::SetString(Data::LanguageData, R"({"language":1,"isSetLanguage":true})");
  hf::Device::SetLanguageOverride("English");
  {
    std::lock_guard lock(logMutex);
    info.clear();
  }
  LanguageManager* manager = StartManager();
  EXPECT_EQ(manager->languageInfo.language, LanguageItem::Chinese);
  EXPECT_EQ(Config::language, LanguageItem::Chinese);
  EXPECT_EQ(hf::Localization::Language(), "Chinese");
  EXPECT_TRUE(Info().empty()) << "the device is not asked once a language is chosen";
}

TEST_F(LanguageTest, AStoredValueOutsideTheLanguagesShowsEnglishButStaysInForce) {
  hf::Prefs::SetString(Data::LanguageData, R"({"language":7,"isSetLanguage":true})");
  // The device would give Chinese, so the English table below can only come from the fallback for
  // 7, not from asking the device.
  hf::Device::SetLanguageOverride("ChineseSimplified");
  StartManager();
  // Compared as a number because 7 stands for none of the languages; the manager passes it on
  // unchanged and only the table falls back.
  EXPECT_EQ(static_cast<int>(Config::language), 7);
  EXPECT_EQ(hf::Localization::Language(), "English");
}

TEST_F(LanguageTest, AnUnreadableRecordCountsAsAbsentAndIsKept) {
  // Unreadable in two ways: the closing brace is missing and the language is text instead of a
  // number.
  hf::Prefs::SetString(Data::LanguageData, "{\"language\":\"lots\"");
  hf::Device::SetLanguageOverride("ChineseTraditional");
  LanguageManager* manager = StartManager();
  EXPECT_EQ(manager->languageInfo.language, LanguageItem::ChineseTw) << "the device decides";
  EXPECT_FALSE(manager->languageInfo.isSetLanguage);
  EXPECT_EQ(hf::Prefs::GetString(Data::LanguageData), "{\"language\":\"lots\"") << "nothing stored is lost";
  // Exactly one error, so the bad record is reported once and not again by a later read.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("LanguageData"), std::string::npos) << Errors()[0];
}

TEST_F(LanguageTest, TheManagerOutlivesItsSceneAndASecondCopyGoes) {
  LanguageManager* first = StartManager();
  engine.ActivateScene(engine.NewScene("Next", 1));
  ASSERT_EQ(LanguageManager::Instance(), first);
  hf::Node* second = engine.CreateNode("Language2");
  second->AddComponent<LanguageManager>();
  // The second copy's node is gone only after this frame, while Instance() must name the first
  // throughout.
  engine.Step();
  EXPECT_EQ(LanguageManager::Instance(), first);
  EXPECT_EQ(engine.FindNode("Language2"), nullptr);
}

// Every term the game shows has its three texts; a missing one would show the term itself.
TEST_F(LanguageTest, EveryTermOfTheTableHasAllThreeLanguages) {
  std::string error;
  auto table = hf::Assets::Load<hf::LocalizationTable>("Main", &error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->languages, (std::vector<std::string>{"English", "Chinese", "Chinese (Taiwan)"}));
  for (auto& [term, texts] : table->terms)
    for (const std::string& language : table->languages) {
      // A missing entry and an empty text both count as a gap, and the loop goes on so that one
      // run lists them all.
      auto it = texts.find(language);
      EXPECT_TRUE(it != texts.end() && !it->second.empty()) << term << " has no " << language << " text";
    }
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
