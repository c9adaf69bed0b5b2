/*
 * Checks that labels follow the current language and that faults in the tables are reported. A
 * label is a Text with a LocalizedText that holds its term; SetLanguage rewrites the labels and
 * then calls the handlers, with no frame in between. The fixture points the asset root at the test
 * tables, and ErrorCapture collects the reported lines so that their number and wording can be
 * checked. Its lines are cleared between two steps of one test, so each count covers one step.
 */
#include <gtest/gtest.h>

#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Text.h"
#include "ui/UiTestScene.h"

using namespace hf;

namespace {

class LocalizationTest : public ::testing::Test {
 protected:
  // The cache is emptied together with the change of root, so that no asset loaded from the
  // previous root is served in its place.
  void SetUp() override {
    previousRoot_ = Assets::ContentRoot();
    Assets::SetContentRoot(std::string(HOMEFIX_TEST_FIXTURES) + "/ui");
    Assets::ClearCache();
  }
  // Puts the root back and drops the test tables from the cache, so tests that run later in this
  // process get their own content.
  void TearDown() override {
    Assets::SetContentRoot(previousRoot_);
    Assets::ClearCache();
  }
  // The Text is added before the LocalizedText, which needs a text to write to. Without a parent
  // the label becomes a node of its own in the engine.
  Text* MakeLabel(const std::string& name, const std::string& term, Node* parent = nullptr) {
    Node* n = parent ? parent->CreateChild(name) : engine.CreateNode(name);
    Text* t = n->AddComponent<Text>();
    n->AddComponent<LocalizedText>()->SetTerm(term);
    return t;
  }

  Engine engine;
  std::string previousRoot_;
};

TEST_F(LocalizationTest, SwitchingTheLanguageReRendersEveryLabelAtOnce) {
  Text* next = MakeLabel("Next", "Menu/Next");
  Node* hidden = engine.CreateNode("Hidden");
  Text* retry = MakeLabel("Retry", "Menu/Retry", hidden);
  EXPECT_EQ(Localization::Language(), "English");
  EXPECT_EQ(next->GetText(), "Next");
  // Hidden through its parent, so the label misses the language changes made while it is inactive
  // and has to catch up when shown.
  hidden->SetActive(false);
  std::vector<std::string> heard;
  // Reads the label from inside the handler: an entry in the old language would mean that handlers
  // ran too early.
  Localization::AddLanguageChangedHandler([&] { heard.push_back(next->GetText()); });

  EXPECT_TRUE(Localization::SetLanguage("Chinese"));
  EXPECT_EQ(next->GetText(), "下一关") << "no frame needed";
  EXPECT_EQ(heard, (std::vector<std::string>{"下一关"})) << "handlers run once the labels show the new language";

  EXPECT_TRUE(Localization::SetLanguage("Chinese (Taiwan)"));
  EXPECT_EQ(next->GetText(), "下一關");
  hidden->SetActive(true);
  EXPECT_EQ(retry->GetText(), "重試") << "a label hidden during the change is right when shown";
  EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "Chinese", "Chinese (Taiwan)"}));
}

TEST_F(LocalizationTest, AMissingTermShowsItsKeyAndIsReportedOnce) {
  hftest::ErrorCapture errors;
  Text* a = MakeLabel("A", "Menu/Nowhere");
  Text* b = MakeLabel("B", "Menu/Nowhere");
  Localization::SetLanguage("Chinese");
  EXPECT_EQ(a->GetText(), "Menu/Nowhere");
  EXPECT_EQ(b->GetText(), "Menu/Nowhere");
  // Two labels ask for the same missing term, and the language changes as well, yet one line is
  // all that is reported.
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("\"Menu/Nowhere\""), std::string::npos) << errors.lines[0];

  // A known term without a text in the current language counts as missing too.
  errors.lines.clear();
  Text* music = MakeLabel("Music", "Settings/Music");
  EXPECT_EQ(music->GetText(), "音乐");
  Localization::SetLanguage("Chinese (Taiwan)");
  Localization::SetLanguage("English");
  // The second visit to this language meets the same gap again and must not add another line.
  Localization::SetLanguage("Chinese (Taiwan)");
  EXPECT_EQ(music->GetText(), "Settings/Music");
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("Chinese (Taiwan)"), std::string::npos) << errors.lines[0];
}

TEST_F(LocalizationTest, AnUnknownLanguageIsRefusedAndNothingChanges) {
  Text* next = MakeLabel("Next", "Menu/Next");
  Localization::SetLanguage("Chinese");
  hftest::ErrorCapture errors;
  EXPECT_FALSE(Localization::SetLanguage("Klingon"));
  // The refused name leaves Chinese in force; there is no fall back to English.
  EXPECT_EQ(Localization::Language(), "Chinese");
  EXPECT_EQ(next->GetText(), "下一关");
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("Klingon"), std::string::npos);
}

TEST_F(LocalizationTest, ALaterTableWinsForTheTermsItHas) {
  Text* next = MakeLabel("Next", "Menu/Next");
  Text* retry = MakeLabel("Retry", "Menu/Retry");
  ASSERT_TRUE(Localization::LoadTable("Main"));
  // The order matters: Extra is loaded last, so its text for Menu/Next replaces the one from Main,
  // while Menu/Retry, unchanged, still reads as before.
  ASSERT_TRUE(Localization::LoadTable("Extra"));
  // Brings the labels up to date with the newly loaded tables without a change of language.
  Localization::Refresh();
  EXPECT_EQ(next->GetText(), "Onward");
  EXPECT_EQ(retry->GetText(), "Retry");
}

TEST_F(LocalizationTest, BadTablesAreReportedWithTheirFileAndTerm) {
  hftest::ErrorCapture errors;
  EXPECT_FALSE(Localization::LoadTable("NotJson"));
  EXPECT_FALSE(Localization::LoadTable("Absent"));
  ASSERT_EQ(errors.lines.size(), 2u);
  EXPECT_NE(errors.lines[0].find("NotJson.json: line 1, column 38: not valid JSON"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[1].find("Absent.json"), std::string::npos) << errors.lines[1];

  // The good entries of a partly broken table still load; each bad one gets its line.
  errors.lines.clear();
  ASSERT_TRUE(Localization::LoadTable("Broken"));
  EXPECT_EQ(errors.lines.size(), 3u);
  for (const char* term : {"\"NotAnObject\"", "\"BadText\"", "\"UnknownLanguage\""}) {
    bool named = false;
    // The order of the three lines is left open; each term only has to appear in a line that also
    // names the file.
    for (auto& l : errors.lines) named = named || (l.find(term) != std::string::npos && l.find("Broken.json") != std::string::npos);
    EXPECT_TRUE(named) << term;
  }
  EXPECT_EQ(Localization::GetText("Good"), "Fine");
  Localization::SetLanguage("Chinese");
  // A bad text costs only its own language: the same term still has its Chinese one.
  EXPECT_EQ(Localization::GetText("BadText"), "坏");
}

// Parse returns null for each of these inputs and puts the reason, led by the given file name,
// into error.
TEST_F(LocalizationTest, ParseRejectsWhatIsNotATable) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : std::vector<Case>{{"[1, 2]", "t.json: expected an object"},
                                         {"{\"terms\": {}}", "t.json: languages: expected a list"},
                                         {"{\"languages\": [\"English\", 3]}", "t.json: languages: item 1"},
                                         {"{\"languages\": [\"English\"], \"terms\": []}", "t.json: terms: expected an object"}}) {
    std::string error;
    EXPECT_EQ(LocalizationTable::Parse(c.text, "t.json", error), nullptr) << c.text;
    // rfind with position 0 matches only at the very start, so the message must begin with the
    // expected text and may go on after it. Items are counted from 0, so the 3 in the languages
    // list is item 1.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
  }
}

}  // namespace
