// The furniture choice through the real pointer path, in the small level with the
// real SwitchFurniture and SwitchFurnitureModel prefabs: picks replacing the model
// in the room, the confirm and advertisement buttons, the choice stored and
// restored, a double confirm counted once, an advertisement closed early, a stored
// choice outside the list, the scene checks and the autoplay.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/particles/ParticleEffect.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "game/flow/AdService.h"
#include "game/minigames/furniture/SwitchFurniture.h"
#include "game/minigames/furniture/SwitchFurniturePlayer.h"
#include "game/services/AudioManager.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

// The task stands in the level and its models under a prefab root of their own, at the same pose.
const Placement kSwitch{"SwitchFurniture", "SwitchFurnitureModel", {3.4f, 0, 0}, {0, 90, 0}};
// A second task, so the level's count shows whether the choice was counted once.
const Placement kOther{"Righting", "RightingModel", {3.95f, 1.6f, 2.2f}, {0, 90, 0}};

/// Rewarded advertisements that the test ends by hand.
class HeldAds : public AdService {
 public:
  HeldAds() { Register(this); }
  ~HeldAds() override { Unregister(this); }
  bool IsInterstitialReady() const override { return false; }
  void ShowInterstitial(InterstitialAdType) override {}
  // Only keeps the two callbacks, so the test decides when and how the advertisement ends and can
  // do other things while it is open. A new request replaces the callbacks of the one before.
  void ShowRewarded(std::function<void()> reward, std::function<void()> noReward) override {
    ++requests;
    onReward = std::move(reward);
    onNoReward = std::move(noReward);
  }
  void Earn() {
    // The callback is emptied before it runs, so a second call pays nothing and a request made
    // from inside the callback is not wiped out afterwards.
    if (auto fn = std::exchange(onReward, nullptr)) fn();
  }
  void CloseEarly() {
    // The reward is dropped first: once closed early, this advertisement can no longer be earned.
    onReward = nullptr;
    if (auto fn = std::exchange(onNoReward, nullptr)) fn();
  }
  int requests = 0;
  std::function<void()> onReward, onNoReward;
};

/// Rewarded advertisements that end at once, earned or not, in a given order.
class ScriptedAds : public AdService {
 public:
  // The list is read in the order of the requests. With {false, true} the first is closed early
  // and the second is watched.
  explicit ScriptedAds(std::vector<bool> earned) : earned(std::move(earned)) { Register(this); }
  ~ScriptedAds() override { Unregister(this); }
  bool IsInterstitialReady() const override { return false; }
  void ShowInterstitial(InterstitialAdType) override {}
  void ShowRewarded(std::function<void()> reward, std::function<void()> noReward) override {
    // Requests past the end of the list count as not earned, so the index is tested before it is
    // used.
    bool earn = requests < static_cast<int>(earned.size()) && earned[static_cast<size_t>(requests)];
    // Counted before a callback runs, so a new request made from inside one takes the next entry.
    ++requests;
    if (earn) reward();
    else if (noReward) noReward();
  }
  std::vector<bool> earned;
  int requests = 0;
};

class SwitchFurnitureTest : public FamilyTest<SwitchFurniture> {
 protected:
  SwitchFurnitureTest() : FamilyTest(kSwitch, "SwitchFurniture") {}
  /// Taps the task and waits for the panel to stand in place.
  void OpenPanel() {
    // In place means that the panel's anchored height is half its own size: a panel 600 high must
    // stand at 300, give or take half a unit. The cards are tapped by their place on the screen,
    // so tests must not pick before this.
    Tap(task->GetNode());
    Seconds(1);
    ASSERT_NEAR(task->switchContent->AnchoredPosition().y, task->switchContent->Size().y / 2, 0.5f);
  }
  hf::Node* Card(int i) { return task->switchContent->GetNode()->Find("List/Item" + std::to_string(i)); }
  // Taps the point where the card is drawn at this moment instead of calling the card itself, so
  // the pick takes the same way as a player's.
  void Pick(int i) { Tap(hf::RectTransform::Of(Card(i))->ScreenCenter()); }
  hf::Node* Model(int i) { return Find("/SwitchFurnitureModel/Models/Model" + std::to_string(i)); }
  hf::Node* Old() { return Find("/LevelBase/Level/SwitchFurniture/DefaultModel"); }
  // Counts the children of the model root, which Shown then looks up by number; the names must
  // therefore run from Model0 without a gap.
  int ModelCount() { return Find("/SwitchFurnitureModel/Models")->ChildCount(); }
  /// Which models stand in the room: -1 for the old one.
  std::vector<int> Shown() {
    // A proper room gives exactly one entry. Comparing the whole list catches an old model left
    // standing beside the new one as well as an empty spot.
    std::vector<int> out;
    if (Old()->ActiveInHierarchy()) out.push_back(-1);
    for (int i = 0; i < ModelCount(); ++i)
      if (Model(i)->ActiveInHierarchy()) out.push_back(i);
    return out;
  }
  bool Visible(hf::Button* b) { return b->GetNode()->ActiveInHierarchy(); }
  // Counts whole lines that match exactly, so a sound whose name merely begins the same way is not
  // included.
  int Sounds(const std::string& what) {
    int n = 0;
    for (const std::string& line : TraceOf("sound"))
      if (line == "sound " + what) ++n;
    return n;
  }
};

// ------------------------------------------------------------------ picking

struct PickCase : Case {
  std::vector<int> picks;  // 3 is the premium model
  int shown;
  bool confirmShown, adShown;
  int switchSounds;
};

using SwitchPickTest = Rows<SwitchFurnitureTest, PickCase>;

// Only the last pick matters for the room and the buttons, while the sounds add up over all the
// picks. After 1, 3, 0 the room shows model 0 alone, the confirm button is back in place of the
// advertisement button, and three sounds were played.
TEST_P(SwitchPickTest, EachPickStandsInTheRoomAndShowsItsButton) {
  const PickCase& c = GetParam();
  AddAudio();
  LoadTask();
  OpenPanel();
  for (int i : c.picks) Pick(i);
  EXPECT_EQ(task->NowIndex(), c.shown);
  EXPECT_EQ(Shown(), std::vector<int>{c.shown});
  EXPECT_EQ(Visible(task->ReplaceBtn()), c.confirmShown);
  EXPECT_EQ(Visible(task->AdBtn()), c.adShown);
  // Picking the card already chosen is no change: 2 and 2 again give one sound.
  EXPECT_EQ(Sounds("SwitchFurniture"), c.switchSounds);
  // Trying models out must store nothing; that is left to the confirmation.
  EXPECT_FALSE(hf::Prefs::HasKey(Key()));
}

INSTANTIATE_TEST_SUITE_P(Picks, SwitchPickTest,
                         ::testing::Values(PickCase{"OneFree", {1}, 1, true, false, 1},
                                           PickCase{"ThePremium", {3}, 3, false, true, 1},
                                           PickCase{"FreePremiumFree", {1, 3, 0}, 0, true, false, 3},
                                           PickCase{"SameTwice", {2, 2}, 2, true, false, 1}),
                         CaseName());

TEST_F(SwitchFurnitureTest, PanelSlidesUpOnTheTapWithoutASkipButtonAndTheOldChairStandsUntilAPick) {
  LoadTask();
  hf::RectTransform* panel = task->switchContent.Get();
  // Before the tap the panel is off and neither button shows, because nothing has been picked yet
  // that could be confirmed.
  EXPECT_FALSE(panel->GetNode()->ActiveSelf());
  EXPECT_EQ(Shown(), std::vector<int>{-1});
  EXPECT_FALSE(Visible(task->ReplaceBtn()));
  EXPECT_FALSE(Visible(task->AdBtn()));
  OpenPanel();
  EXPECT_EQ(Shown(), std::vector<int>{-1});
  // The skip button is hidden through its group's alpha, so that is what is read here and not
  // whether its node is active.
  EXPECT_EQ(menu->SkipBtn()->GetComponent<hf::CanvasGroup>()->alpha, 0);
  Pick(2);
  // The effect runs at the moment of the pick and would have ended after a longer wait, so it is
  // checked at once.
  EXPECT_TRUE(task->GetNode()->Find("SwitchBathtubEffect")->GetComponent<hf::ParticleEffect>()->IsPlaying());
}

// ------------------------------------------------------------------ the choice is made

struct ConfirmCase : Case {
  int pick;
  bool premium;
};

using SwitchConfirmTest = Rows<SwitchFurnitureTest, ConfirmCase>;

// Free models are confirmed with the replace button and never ask for an advertisement; the
// premium one wins only when the reward arrives. From there on both ways must leave the same kind
// of record and the same room.
TEST_P(SwitchConfirmTest, TheChoiceIsStoredAndStandsInTheRoomOnTheNextVisit) {
  const ConfirmCase& c = GetParam();
  HeldAds ads;
  LoadTask();
  OpenPanel();
  Pick(c.pick);
  if (c.premium) {
    Click(task->AdBtn());
    ASSERT_EQ(ads.requests, 1);
    // Asking for the advertisement is not yet a choice: the task may not end while it is still
    // open.
    EXPECT_FALSE(HasTrace("task SwitchFurniture won"));
    ads.Earn();
  } else {
    Click(task->ReplaceBtn());
    EXPECT_EQ(ads.requests, 0);
  }
  EXPECT_TRUE(HasTrace("task SwitchFurniture won"));
  // The record is compared as text, including the order of its fields. Picking model 2 must give
  // levelType 1, isDone true and chooseIndex 2.
  EXPECT_EQ(hf::Prefs::GetString(Key()),
            R"({"levelType":1,"isDone":true,"chooseIndex":)" + std::to_string(c.pick) + "}");
  Seconds(0.5);
  // Half a second is enough for the panel to slide back down to its hidden height.
  EXPECT_NEAR(task->switchContent->AnchoredPosition().y, SwitchFurniture::kHiddenY, 0.5f);
  // Picks after the choice change nothing in the room.
  Pick((c.pick + 1) % 4);
  // The late pick takes the next card round the four, 0 after 3, so it always differs from the
  // choice and a change would show.
  EXPECT_EQ(Shown(), std::vector<int>{c.pick});

  Reload();
  EXPECT_EQ(Shown(), std::vector<int>{c.pick});
}

INSTANTIATE_TEST_SUITE_P(Choices, SwitchConfirmTest,
                         ::testing::Values(ConfirmCase{"FreeFirst", 0, false}, ConfirmCase{"FreeLast", 2, false},
                                           ConfirmCase{"PremiumWithTheAdWatched", 3, true}),
                         CaseName());

// The same choice is made twice, with the scene's finished view and with that reference cleared.
// Without one the camera must stay at the point used during the task.
TEST_F(SwitchFurnitureTest, TheViewMovesToTheFinishedLookOnlyWhenTheSceneGivesOne) {
  for (bool withView : {true, false}) {
    SCOPED_TRACE(withView ? "with a finished view" : "without one");
    // With the old record in place the second round would load a finished task, and there would be
    // no panel to open.
    hf::Prefs::Install(hf::PrefStore::InMemory());  // a fresh store: the first round's choice is kept
    LoadTask(withView ? placement : With(SetFields("SwitchFurniture", {{"doneCamera", nullptr}})));
    OpenPanel();
    Pick(0);
    Click(task->ReplaceBtn());
    Seconds(1.2);
    hf::Node* expected = Find(std::string("/LevelBase/Level/SwitchFurniture/") + (withView ? "FinishedView" : "CameraPoint"));
    EXPECT_EQ(game->GameCamera()->Parent(), expected);
    // Being a child of the right node is not enough: a local position near zero shows that the
    // camera has arrived there.
    EXPECT_LT(game->GameCamera()->LocalPosition().Magnitude(), 0.01f);
  }
}

// Leaves an advertisement open for the premium model, then confirms a free one twice and lets the
// reward arrive last. Only the first confirmation may count: the model stored is 1, not 3.
TEST_F(SwitchFurnitureTest, ADoubleConfirmAndALateRewardCountOnce) {
  HeldAds ads;
  int writes = 0;
  // Counts the writes to this task's record alone, since a second write of the same text could not
  // be seen in the stored value.
  hf::Prefs::SetWriteListener([&](const std::string& key, const std::string&) { writes += key == Key(); });
  LoadTaskScene(SceneJson({kSwitch, kOther}));
  // With two tasks in the level, one win leaves 1. With the task alone a second count would have
  // to go below 0 to show.
  ASSERT_EQ(game->CurLevelGameCount(), 2);
  OpenPanel();
  Pick(3);
  Click(task->AdBtn());
  Pick(1);
  Click(task->ReplaceBtn());
  Click(task->ReplaceBtn());
  ads.Earn();  // the reward of the advertisement asked for before
  EXPECT_EQ(game->CurLevelGameCount(), 1);
  EXPECT_EQ(TraceOf("task"), (std::vector<std::string>{"task SwitchFurniture start", "task SwitchFurniture won"}));
  // The listener holds a reference to a local counter, so it is removed before the test ends.
  hf::Prefs::SetWriteListener(nullptr);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(hf::Prefs::GetString(Key()), R"({"levelType":1,"isDone":true,"chooseIndex":1})");
}

// Closing early must put nothing on record and leave the panel, the picked model and its button as
// they were, so the player can ask again.
TEST_F(SwitchFurnitureTest, AnAdvertisementClosedEarlyLeavesTheChoiceOpen) {
  HeldAds ads;
  LoadTask();
  OpenPanel();
  Pick(3);
  Click(task->AdBtn());
  ads.CloseEarly();
  Seconds(0.5);
  EXPECT_FALSE(HasTrace("task SwitchFurniture won"));
  EXPECT_FALSE(hf::Prefs::HasKey(Key()));
  EXPECT_FALSE(task->IsOver());
  // The premium model is still the one picked, so its button must remain for the second try.
  EXPECT_TRUE(Visible(task->AdBtn()));
  EXPECT_NEAR(task->switchContent->AnchoredPosition().y, task->switchContent->Size().y / 2, 0.5f);
  // Another try, this time watched to the end.
  Click(task->AdBtn());
  // Fatal, because without a second request there would be no reward for the next line to give.
  ASSERT_EQ(ads.requests, 2);
  ads.Earn();
  EXPECT_EQ(hf::Prefs::GetString(Key()), R"({"levelType":1,"isDone":true,"chooseIndex":3})");
}

struct StoredCase : Case {
  int chooseIndex;
  int shown;
};

using SwitchStoredTest = Rows<SwitchFurnitureTest, StoredCase>;

TEST_P(SwitchStoredTest, AStoredChoiceShowsItsModelAndOneOutsideTheListTheFirst) {
  // Stored before the load, as the model is chosen from the record while the level comes up.
  hf::Prefs::SetString(Key(), DoneRecord(1, GetParam().chooseIndex));
  LoadTask();
  Frames(2);
  EXPECT_EQ(Shown(), std::vector<int>{GetParam().shown});
  // The task was already done when the level loaded, so none is left to play, even when the stored
  // number is of no use.
  EXPECT_EQ(game->CurLevelGameCount(), 0);
  // A number outside the list is an expected case: it falls back without an error being logged.
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// The models are numbered 0 to 3. The values 1 and 3 are kept, while 4, 99 and -1 all fall back to
// model 0; 4 is the first number past the end.
INSTANTIATE_TEST_SUITE_P(Stored, SwitchStoredTest,
                         ::testing::Values(StoredCase{"Second", 1, 1}, StoredCase{"Premium", 3, 3},
                                           StoredCase{"PastTheEnd", 4, 0}, StoredCase{"FarPastTheEnd", 99, 0},
                                           StoredCase{"Negative", -1, 0}),
                         CaseName());

// ------------------------------------------------------------------ scene checks

TEST_F(SwitchFurnitureTest, PrefabsPassTheirSceneChecks) {
  LoadTask();
  EXPECT_EQ(OwnFaults(), std::vector<std::string>{});
}

using SwitchBrokenTest = Rows<SwitchFurnitureTest, BrokenScene>;

TEST_P(SwitchBrokenTest, ReportsWhatTheSceneGotWrong) { ExpectReported(GetParam()); }

constexpr const char* kPanel = "SwitchUi/SwitchContent";

// The hidden start matters for the buttons and for the panel, and the panel must also wait below
// the screen: at height 300 it would already be standing in view.
INSTANTIATE_TEST_SUITE_P(
    Faults, SwitchBrokenTest,
    ::testing::Values(
        BrokenScene{"ConfirmShown", {{std::string(kPanel) + "/ReplaceBtn", {{"active", true}}}}, "\"ReplaceBtn\" must start hidden"},
        BrokenScene{"AdShown", {{std::string(kPanel) + "/AdBtn", {{"active", true}}}}, "\"AdBtn\" must start hidden"},
        BrokenScene{"PanelShown", {{kPanel, {{"active", true}}}}, "switchContent must start hidden"},
        BrokenScene{"PanelOnScreen",
                   {{kPanel, {{"components", {{"RectTransform", {{"anchoredPosition", {0, 300}}}}}}}}},
                   "must start below the screen"},
        BrokenScene{"DefaultTask", {{".", {{"components", {{"SwitchFurniture", {{"levelInfo", {{"levelType", "Default"}}}}}}}}}},
                   "levelType must be Choose"}),
    CaseName());

TEST_F(SwitchFurnitureTest, ModelsShownAtStartOrOneToggleShortAreReported) {
  hf::Json scene = SceneJson({kSwitch});
  // The second node is the model prefab, after the level. Model2 is switched on for the first
  // fault; the added Model4 starts off, so it causes only the second, five models for four
  // toggles.
  scene["nodes"][1]["set"] = {{"Models/Model2", {{"active", true}}},
                              {"Models", {{"children", {{{"name", "Model4"}, {"active", false}}}}}}};
  LoadJson(scene);
  std::vector<std::string> faults = OwnFaults();
  // The count is fatal because the lines below index the list. Exactly two also means that neither
  // change sets off some further message.
  ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find("must start hidden"), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("4 toggles for 5 models"), std::string::npos) << faults[1];
}

// ------------------------------------------------------------------ autoplay

TEST(SwitchFurniturePlayerTest, SomeRoomsPickThePremiumModelAndTheOthersAFreeOne) {
  // Runs through forty room names and counts those that pick the premium model. The bounds below
  // allow 6 to 24 of them, so both kinds of pick come up without one exact share being fixed.
  int premium = 0;
  for (int level = 1; level <= 40; ++level) {
    // One digit gets a leading zero, so 7 gives Level07 and 12 gives Level12.
    std::string name = "Level" + std::string(level < 10 ? "0" : "") + std::to_string(level);
    bool p = SwitchFurniturePlayer::PicksPremium(name);
    premium += p;
    int pick = SwitchFurniturePlayer::Pick(name, 4, p);
    // With four models the premium one is number 3. The pick must be 3 exactly when premium was
    // asked for, and a free number otherwise.
    EXPECT_EQ(pick == 3, p) << name;
    EXPECT_GE(pick, 0) << name;
  }
  EXPECT_GT(premium, 5);
  EXPECT_LT(premium, 25);
}

struct AutoCase : Case {
  int width, height;
  int premium;  // -1: as the room decides
  std::vector<bool> ads = {};  // advertisements earned in turn; empty: no advertising service
  int chosen = -1;             // the model stored, when it matters
  int requests = 0;
};

using SwitchAutoplayTest = Rows<SwitchFurnitureTest, AutoCase>;

// Drives the player strategy directly instead of the whole autoplay, so the premium decision can
// be forced and the advertisements scripted for each row.
TEST_P(SwitchAutoplayTest, WinsWithAChoice) {
  const AutoCase& c = GetParam();
  std::unique_ptr<ScriptedAds> ads;
  // An empty list leaves the pointer null, so no service is registered from here. The object is
  // held for the whole test, since its destructor removes the service again.
  if (!c.ads.empty()) ads = std::make_unique<ScriptedAds>(c.ads);
  engine.SetScreenSize(c.width, c.height);
  LoadTask();
  std::unique_ptr<AutoplayStrategy> player = AutoplayStrategies::For(*task);
  ASSERT_TRUE(player);
  // Set before the first step, in time for the player's decision. The cast relies on the strategy
  // found for this task being a SwitchFurniturePlayer.
  static_cast<SwitchFurniturePlayer&>(*player).forcePremium = c.premium;
  Tap(task->GetNode());
  for (int i = 0; i < 60 * 20 && !HasTrace("task SwitchFurniture won"); ++i) {
    // The player acts on the input first and the engine then takes the frame that reads it. The
    // loop ends with the win or after 1200 frames.
    player->Step(*task, engine.GetInput(), static_cast<float>(frameTime));
    engine.Step();
  }
  ASSERT_TRUE(HasTrace("task SwitchFurniture won")) << ::testing::PrintToString(TraceOf("task"));
  // Three kinds of row: a fixed model must match exactly, a forced decision without one must end
  // in a free model, and a row left to the room takes any choice that wins.
  if (c.chosen >= 0) {
    EXPECT_EQ(task->GetLevelInfo().chooseIndex, c.chosen);
  } else if (c.premium != -1) {
    EXPECT_LT(task->GetLevelInfo().chooseIndex, 3);  // a free one
  }
  if (ads) {
    EXPECT_EQ(ads->requests, c.requests);
  }
}

// In the last row no advertisement is ever earned: after two requests the player stops asking and
// wins with a free model, so the third entry of the list is not used. In the row before it the
// second request is earned and model 3 is stored.
INSTANTIATE_TEST_SUITE_P(Screens, SwitchAutoplayTest,
                         ::testing::Values(AutoCase{"Tall", 1080, 1920, -1},
                                           AutoCase{"Taller", 1080, 2400, -1},
                                           AutoCase{"FreeOnTheTallerScreen", 1080, 2400, 0},
                                           AutoCase{"PremiumWithoutAnAdService", 1080, 1920, 1, {}, 3},
                                           AutoCase{"PremiumAdClosedEarlyThenWatched", 1080, 1920, 1, {false, true}, 3, 2},
                                           AutoCase{"PremiumAdNeverWatched", 1080, 1920, 1, {false, false, false}, -1, 2}),
                         CaseName());

}  // namespace
