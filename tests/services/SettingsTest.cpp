/*
 * Drives the settings page the way a player does, with pointer presses on nodes of a scene loaded
 * from a fixture, and checks what follows on the toggles, in the sound, in the trace lines and in
 * the key-value store. Build loads the scene and has to come before Tap, OpenPage and the small
 * getters, since they reach everything through the pointers it sets. Stored settings must be in
 * place before Build, because they are read while the scene starts up. Writes made after that are
 * collected in `writes` as "key=value", so a test can check both their content and their order.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/Validation.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/Data.h"
#include "game/services/LanguageManager.h"
#include "game/services/SettingsManager.h"
#include "services/AudioSupport.h"
#include "services/ServicesTestSupport.h"

using hftest::ServicesTest;

namespace {

class SettingsTest : public ServicesTest {
 protected:
  /// A level's settings button and page on a canvas, with the run's sound player and language
  /// manager, after its first frame.
  void Build() { Build(engine); }
  // Takes the engine as a parameter so that one test can build the menu several times, each time
  // in a new engine. A failed ASSERT here leaves only this function, not the test that called it.
  void Build(hf::Engine& e) {
    audio = hftest::MakeAudioManager(e);
    languages = e.CreateNode("Language")->AddComponent<LanguageManager>();
    // A level's menu holds the button (which carries the manager) and the page side by side.
    std::string file = std::string(HOMEFIX_TEST_FIXTURES) + "/services/SettingsMenu.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The loader gets the text and not the path; the path is passed along beside it, and the
    // checks below print it or the loader's first error.
    hf::SceneLoadResult loaded = hf::LoadSceneText(text.str(), file, "Level", 1);
    ASSERT_TRUE(loaded.scene) << file;
    ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front();
    e.ActivateScene(std::move(loaded.scene));
    root = e.FindPath("Canvas/Menu");
    ASSERT_TRUE(root);
    settings = root->Find("Settings")->GetComponent<SettingsManager>();
    ASSERT_TRUE(settings);
    e.Step();
    // Listening starts after the first frame, so `writes` begins with what the test itself causes
    // and leaves out records stored before Build.
    hf::Prefs::SetWriteListener([this](std::string_view key, std::string_view value) {
      writes.push_back(std::string(key) + "=" + std::string(value));
    });
  }
  // The listener holds `this`, so it has to go before the fixture does. It is taken off first,
  // while the store that the base class then replaces is still the one in use.
  void TearDown() override {
    hf::Prefs::SetWriteListener(nullptr);
    ServicesTest::TearDown();
  }

  /// Presses and releases the pointer on the middle of a node of the page.
  void Tap(const std::string& path) { Tap(engine, path); }
  // Press and release are queued in separate frames, so the page sees a complete click spread over
  // two steps. The position comes from the node's rectangle at that moment, so a node that is
  // still being scaled is hit where it is now.
  void Tap(hf::Engine& e, const std::string& path) {
    hf::Node* n = root->Find(path);
    ASSERT_TRUE(n) << path;
    hf::Vector2 p = n->GetComponent<hf::RectTransform>()->ScreenCenter();
    e.GetInput().QueueDown(p);
    e.Step();
    e.GetInput().QueueUp(p);
    e.Step();
  }
  // Half a second is longer than the opening animation, which other checks find finished after
  // 0.45 seconds, so a Tap that follows meets the page at full size.
  void OpenPage() {
    Tap("Settings");
    engine.RunSeconds(0.5);
  }
  // Counts the lines that are exactly "sound Check" once the time stamp is cut off; each match
  // adds 1 and other sounds add 0.
  int Clicks() const {
    int n = 0;
    for (auto& line : TraceOf("sound")) n += line == "sound Check";
    return n;
  }
  hf::Toggle* MusicToggle() const { return settings->musicBtn.Get(); }
  hf::Toggle* SoundToggle() const { return settings->soundBtn.Get(); }
  hf::Node* Page() const { return root->Find("SettingsDetail"); }
  float BgAlpha() const { return Page()->Find("Bg")->GetComponent<hf::Graphic>()->GetAlpha(); }
  float ContentScale() const { return Page()->Find("Content")->LocalScale().x; }

  // Build sets these four pointers. The objects belong to the engine that was passed to it, so the
  // pointers are good only as long as that engine lives.
  AudioManager* audio = nullptr;
  LanguageManager* languages = nullptr;
  hf::Node* root = nullptr;
  SettingsManager* settings = nullptr;
  std::vector<std::string> writes;
};

TEST_F(SettingsTest, FreshInstallHasBothOnMusicPlayingAndNothingStored) {
  Build();
  EXPECT_TRUE(MusicToggle()->IsOn());
  EXPECT_TRUE(SoundToggle()->IsOn());
  EXPECT_TRUE(hftest::MusicPlaying(audio));
  // Ten more frames give a late write or a stray click time to show up before the checks that
  // there was none.
  engine.RunFrames(10);
  EXPECT_FALSE(hf::Prefs::HasKey(Data::Settings));
  EXPECT_EQ(Clicks(), 0);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(SettingsTest, EachToggleChangeFlipsItsSettingAndStoresTheRecordAtOnce) {
  Build();
  OpenPage();
  Tap("SettingsDetail/Content/Music/Toggle");
  EXPECT_FALSE(settings->settingsData.music);
  EXPECT_FALSE(MusicToggle()->IsOn());
  EXPECT_FALSE(hftest::MusicPlaying(audio));
  Tap("SettingsDetail/Content/Sound/Toggle");
  Tap("SettingsDetail/Content/Music/Toggle");
  EXPECT_TRUE(settings->settingsData.music);
  EXPECT_TRUE(MusicToggle()->IsOn());
  EXPECT_FALSE(SoundToggle()->IsOn());
  EXPECT_TRUE(hftest::MusicPlaying(audio));
  // Each change stores the whole record, not just the member that changed: the second entry still
  // carries music as false from the first tap, and the third carries sound as false from the
  // second.
  EXPECT_EQ(writes, (std::vector<std::string>{"Settings={\"music\":false,\"sound\":true}",
                                              "Settings={\"music\":false,\"sound\":false}",
                                              "Settings={\"music\":true,\"sound\":false}"}));
}

TEST_F(SettingsTest, MusicTurnedBackOnResumesWhereItStopped) {
  Build();
  engine.RunSeconds(2);
  OpenPage();
  Tap("SettingsDetail/Content/Music/Toggle");
  // The music has run for the 2 seconds above and the half second of OpenPage, so the position
  // kept must lie beyond 2. The 3 silent seconds that follow must not be added to it; the
  // tolerance of 0.05 only covers the frames around the tap.
  const float stoppedAt = audio->backgroundTime;
  EXPECT_GT(stoppedAt, 2.0f);
  engine.RunSeconds(3);
  Tap("SettingsDetail/Content/Music/Toggle");
  ASSERT_TRUE(hftest::MusicPlaying(audio));
  EXPECT_NEAR(audio->background->Time(), stoppedAt, 0.05f) << "not from the start";
}

TEST_F(SettingsTest, TheClickPlaysWithTheSoundSettingAsItWasBeforeTheChange) {
  Build();
  OpenPage();
  // Opening the page has already clicked, so the count is taken relative to this point. Turning
  // sound off adds one click and turning it on adds none, which leaves before + 1 both times.
  int before = Clicks();
  Tap("SettingsDetail/Content/Sound/Toggle");
  EXPECT_EQ(Clicks(), before + 1) << "sound was still on when it was turned off";
  Tap("SettingsDetail/Content/Sound/Toggle");
  EXPECT_EQ(Clicks(), before + 1) << "sound was still off when it was turned on";
  EXPECT_TRUE(settings->settingsData.sound);
}

TEST_F(SettingsTest, StoredSettingsAreShownOnTheTogglesWithoutBeingWrittenAgain) {
  // Stored ahead of Build, so the manager finds the record on its first frame. Setting the toggles
  // from it must not count as a change by the player, which would write the record back.
  hf::Prefs::SetString(Data::Settings, R"({"music":false,"sound":false})");
  Build();
  EXPECT_FALSE(MusicToggle()->IsOn());
  EXPECT_FALSE(SoundToggle()->IsOn());
  EXPECT_FALSE(hftest::MusicPlaying(audio));
  EXPECT_TRUE(writes.empty());
  OpenPage();
  EXPECT_EQ(Clicks(), 0) << "sound is off";
  Tap("SettingsDetail/Content/Music/Toggle");
  EXPECT_TRUE(MusicToggle()->IsOn());
  EXPECT_TRUE(hftest::MusicPlaying(audio));
  EXPECT_EQ(writes, (std::vector<std::string>{"Settings={\"music\":true,\"sound\":false}"}));
}

TEST_F(SettingsTest, AnUnreadableRecordKeepsTheDefaultsAndIsLeftAlone) {
  hf::Prefs::SetString(Data::Settings, "music off");
  Build();
  EXPECT_TRUE(MusicToggle()->IsOn());
  EXPECT_TRUE(SoundToggle()->IsOn());
  // The unreadable text must still be there afterwards: falling back to the defaults does not
  // overwrite what was stored. The error line has to name the key.
  EXPECT_EQ(hf::Prefs::GetString(Data::Settings), "music off");
  ASSERT_FALSE(Errors().empty());
  EXPECT_NE(Errors()[0].find("Settings"), std::string::npos) << Errors()[0];
}

struct StepCase {
  int stored;  // the language in force before the press (stored as chosen)
  const char* button;
  LanguageItem expected;
  const char* label;  // what the current-language label shows afterwards
};

TEST_F(SettingsTest, LanguageArrowsStepRoundTheThreeLanguagesBothWays) {
  // The order is English 0, Chinese 1, ChineseTw 2. Prev from 0 would be -1 and wraps to 2, while
  // Next from 2 would be 3 and wraps to 0. A stored 5 gives 6 or 4, both outside the range, and
  // both end at 0.
  const StepCase cases[] = {
      {0, "Prev", LanguageItem::ChineseTw, "繁體中文"},
      {2, "Next", LanguageItem::English, "English"},
      {0, "Next", LanguageItem::Chinese, "简体中文"},
      {1, "Next", LanguageItem::ChineseTw, "繁體中文"},
      {1, "Prev", LanguageItem::English, "English"},
      {2, "Prev", LanguageItem::Chinese, "简体中文"},
      // A stored value outside the languages wraps to the first either way.
      {5, "Next", LanguageItem::English, "English"},
      {5, "Prev", LanguageItem::English, "English"},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " " + c.button);
    // Each case needs its own engine and an emptied store, because the language is read at
    // start-up. Otherwise the choice made in the case before would decide where this one begins.
    hf::Engine fresh;
    hf::Prefs::Install(nullptr);
    hf::Prefs::SetString(Data::LanguageData, "{\"language\":" + std::to_string(c.stored) + ",\"isSetLanguage\":true}");
    Build(fresh);
    Tap(fresh, "Settings");
    fresh.RunSeconds(0.5);
    Tap(fresh, std::string("SettingsDetail/Content/Language/") + c.button);
    EXPECT_EQ(Config::language, c.expected);
    EXPECT_EQ(hf::Prefs::GetString(Data::LanguageData),
              "{\"language\":" + std::to_string(static_cast<int>(c.expected)) + ",\"isSetLanguage\":true}");
    EXPECT_EQ(root->Find("SettingsDetail/Content/Language/Current")->GetComponent<hf::Text>()->GetText(), c.label);
  }
}

TEST_F(SettingsTest, ThePageShowsAsItOpensAndHidesOnceClosedAndOpensAgain) {
  Build();
  EXPECT_FALSE(Page()->ActiveSelf());
  Tap("Settings");
  EXPECT_TRUE(Page()->ActiveSelf());
  // The two frames of the tap have started the animation but not ended it, so the page is already
  // active while its content is still below full size.
  EXPECT_LT(ContentScale(), 1.0f);
  engine.RunSeconds(0.45);
  EXPECT_FLOAT_EQ(BgAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(ContentScale(), 1.0f);

  Tap("SettingsDetail/Content/Close");
  EXPECT_TRUE(Page()->ActiveSelf()) << "hidden only once the animation is back at its start";
  engine.RunSeconds(0.45);
  EXPECT_FALSE(Page()->ActiveSelf());
  EXPECT_FLOAT_EQ(BgAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(ContentScale(), 0.0f);

  // The handle is kept across the next opening to prove that the same sequence is played again and
  // no second one is made that could run against it.
  hf::TweenSequence first = settings->DetailAnim();
  Tap("Settings");
  engine.RunSeconds(0.45);
  EXPECT_TRUE(Page()->ActiveSelf());
  EXPECT_FLOAT_EQ(ContentScale(), 1.0f);
  EXPECT_TRUE(settings->DetailAnim() == first) << "one animation serves every opening";
  EXPECT_EQ(Clicks(), 3) << "open, close and open each click";
}

TEST_F(SettingsTest, ThePrefabMeetsItsOwnChecks) {
  Build();
  hf::ValidationReport report;
  report.file = "prefabs/SettingsButton.json, prefabs/SettingsPanel.json";
  for (hf::Component* c : root->GetComponentsInChildren<hf::Component>(true)) c->Validate(report);
  EXPECT_TRUE(report.Ok()) << report.Faults().front();
}

TEST_F(SettingsTest, APageWithoutItsPartsIsReportedAndDoesNotOpen) {
  hf::Node* n = engine.CreateNode("Menu");
  hf::Node* page = n->CreateChild("SettingsDetail");
  page->SetActive(false);
  // Only the page is assigned, and it has no children, so both the missing toggle and the missing
  // parts have to turn up in the report.
  auto* bare = n->AddComponent<SettingsManager>();
  bare->detailPage = page;
  engine.Step();

  hf::ValidationReport report;
  bare->Validate(report);
  std::string all;
  for (auto& f : report.Faults()) all += f + "\n";
  EXPECT_NE(all.find("musicBtn is not set"), std::string::npos) << all;
  EXPECT_NE(all.find("\"Bg\""), std::string::npos) << all;
  EXPECT_NE(all.find("\"Content\""), std::string::npos) << all;

  bare->OpenDetail();
  engine.RunSeconds(0.5);
  bare->CloseDetail();
  engine.RunSeconds(0.5);
  // Opening and closing together may log one line only. It names the page by its path in the
  // scene, which tells a level's author where to look.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("/Menu/SettingsDetail"), std::string::npos) << Errors()[0];
}

}  // namespace
