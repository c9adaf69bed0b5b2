// The reward panel of a level: its stages, declining and receiving a piece,
// the stored records and the merge into what the player owns.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/AdService.h"
#include "game/flow/MenuManager.h"
#include "game/rewards/LevelReward.h"
#include "rewards/RewardRig.h"

using rewardtest::Owned;
using rewardtest::Piece;
using FT = FurnitureType;

namespace {

// Plays levels against a LevelReward panel in a small hand-built menu and checks what it shows,
// stores and grants. A test puts its records into Prefs before PanelRig::Start, since the panel
// takes its progress and owned pieces from there when the scene starts. LevelDone(true) then adds
// a stage and opens the panel, the ad or no-thanks button settles a full bar, and LevelDone(false)
// closes the panel and moves it on to the next piece. Fades and scales advance only while the
// engine runs, so the seconds between two checks are part of each test.
bool Near(hf::Vector3 a, hf::Vector3 b) { return hf::Vector3::Distance(a, b) < 1e-4f; }

/// An advertising network that keeps the reward callback until the test runs it.
class HeldAds : public AdService {
 public:
  // Registered for exactly as long as the object lives, so a test turns advertising on by
  // declaring one. Without it the ad button grants its piece at once.
  HeldAds() { Register(this); }
  ~HeldAds() override { Unregister(this); }
  bool IsInterstitialReady() const override { return false; }
  void ShowInterstitial(InterstitialAdType) override {}
  // The second callback is dropped, so an advertisement that is closed early is simply one whose
  // reward is never run.
  void ShowRewarded(std::function<void()> onReward, std::function<void()>) override {
    ++requests;
    // A later request replaces the held callback. Running it does not clear it, so a test can
    // report the same advertisement twice.
    reward = std::move(onReward);
  }
  int requests = 0;
  std::function<void()> reward;
};

/// A level menu with its Next button, the build button's marker and the reward panel.
struct PanelRig {
  // Type and variant differ in all three entries, so an icon or a granted piece taken from the
  // wrong place in the list shows up in a comparison.
  std::vector<LevelRewardInfo> rewards{Piece(FT::Chair, 0), Piece(FT::Bed, 2), Piece(FT::Other, 1)};
  std::vector<UnlockedRewardInfo> owned{Owned(FT::Bed, {}, 0, true)};

  hf::Node* menu = nullptr;
  hf::Node* next = nullptr;
  hf::Node* tip = nullptr;
  hf::Node* panel = nullptr;
  LevelReward* reward = nullptr;

  void Start(hf::Engine& engine) {
    auto scene = engine.NewScene("Level01", 1);
    rewardtest::AddIcons(*scene);
    menu = scene->CreateRoot("Menu");
    menu->AddComponent<MenuManager>();
    hf::Node* btn = menu->CreateChild("GameOver")->CreateChild("Btn");
    next = btn->CreateChild("NextBtn");
    // Next starts disabled and transparent. NextShown() reads only the interactable flag, so it
    // turns true when the panel enables the button, whatever the fade is doing.
    next->AddComponent<hf::Button>()->SetInteractable(false);
    next->AddComponent<hf::CanvasGroup>()->SetAlpha(0);
    tip = menu->CreateChild("Build")->CreateChild("Tip");
    tip->SetActive(false);

    hf::Node* root = menu->CreateChild("LevelReward");
    panel = root->CreateChild("RewardContent");
    panel->AddComponent<hf::CanvasGroup>()->SetAlpha(0);
    panel->CreateChild("Bg")->AddComponent<hf::Image>();
    auto* active = panel->CreateChild("Active")->AddComponent<hf::Image>();
    active->SetType(hf::ImageType::Filled);
    active->SetFillMethod(hf::FillMethod::Vertical);
    active->SetFillAmount(0);
    panel->CreateChild("Text")->AddComponent<hf::Text>();
    panel->CreateChild("Done")->AddComponent<hf::CanvasGroup>();
    for (const char* name : {"AdBtn", "NoThanks"}) {
      hf::Node* b = panel->CreateChild(name);
      // Both buttons start disabled and at scale 0, the state from which the last stage scales
      // them in.
      b->AddComponent<hf::Button>()->SetInteractable(false);
      b->SetLocalScale({0, 0, 0});
    }
    reward = root->AddComponent<LevelReward>();
    // These fields stand in for what a scene file would fill in. They have to be set before
    // ActivateScene, as the component works from them once the scene is live.
    reward->rewardContent = panel;
    reward->buildTip = tip;
    reward->allRewardInfos = rewards;
    reward->unlockedFurnitureList = owned;
    engine.ActivateScene(std::move(scene));
  }

  hf::Node* Part(const char* name) const { return panel->Find(name); }
  hf::Button* AdBtn() const { return Part("AdBtn")->GetComponent<hf::Button>(); }
  hf::Button* NoThanks() const { return Part("NoThanks")->GetComponent<hf::Button>(); }
  std::string Percent() const { return Part("Text")->GetComponent<hf::Text>()->GetText(); }
  float Fill() const { return Part("Active")->GetComponent<hf::Image>()->FillAmount(); }
  std::shared_ptr<hf::Sprite> Icon() const { return Part("Active")->GetComponent<hf::Image>()->GetSprite(); }
  float DoneAlpha() const { return Part("Done")->GetComponent<hf::CanvasGroup>()->GetAlpha(); }
  float Scale(const char* name) const { return Part(name)->LocalScale().x; }
  bool NextShown() const { return next->GetComponent<hf::Button>()->Interactable(); }
  /// What the menu does when the player moves on: the Next button goes away again.
  void HideNext() const {
    next->GetComponent<hf::Button>()->SetInteractable(false);
    next->GetComponent<hf::CanvasGroup>()->SetAlpha(0);
  }
};

class RewardPanelTest : public rewardtest::RewardTest {
 protected:
  void StoreProgress(int cur, int done, int max) {
    hf::Prefs::SetRecord(Data::LevelRewardData, LevelRewardData{cur, done, max});
  }
  LevelRewardData StoredProgress() {
    LevelRewardData d;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. If the record is missing, the caller gets a default one.
    EXPECT_TRUE(hf::Prefs::GetRecord(Data::LevelRewardData, d));
    return d;
  }
  std::shared_ptr<hf::Sprite> IconOf(const LevelRewardInfo& r) {
    return IconManager::Instance()->GetIcon(r.furnitureType, r.index);
  }
  /// A won task: the menu raises OnLevelDone(true); the player looks for `seconds`.
  void Win(double seconds = 6) {
    BaseAction::LevelDone(true);
    // The default of 6 s lies past both delayed buttons, the ad button at 2 s and no-thanks at 4
    // s, so after a plain Win() a full bar's offer is completely shown.
    engine.RunSeconds(seconds);
  }
  /// The player moves on: the panel closes and the Next button goes away.
  void MoveOn() {
    BaseAction::LevelDone(false);
    // Without this the button enabled by the last win would still be on, and the next NextShown()
    // check would pass whatever the panel did.
    rig.HideNext();
    engine.RunSeconds(1);
  }

  PanelRig rig;
};

TEST_F(RewardPanelTest, AFreshInstallWritesTheStartingRecordsAndShowsRewardZeroAtZero) {
  rig.Start(engine);
  LevelRewardData d = StoredProgress();
  EXPECT_EQ(d.curRewardIndex, 0);
  EXPECT_EQ(d.doneProgress, 0);
  EXPECT_GE(d.maxProgress, 3);
  EXPECT_LE(d.maxProgress, 5);
  // The exact text is compared, so a change to the stored format fails here. An empty list is
  // written as a record and not left out.
  EXPECT_EQ(hf::Prefs::GetString(Data::NewFurniture), "{\"target\":[]}");
  // Type 0 is Bed: this is the rig's own starting list, a default bed with no pieces, written out
  // because nothing was stored.
  EXPECT_EQ(hf::Prefs::GetString(Data::UnlockedFurniture),
            "{\"target\":[{\"furnitureType\":0,\"unlockedInfos\":[],\"switchIndex\":0,\"isDefault\":true}]}");
  EXPECT_EQ(rig.Icon(), IconOf(rig.rewards[0]));
  EXPECT_EQ(rig.Part("Bg")->GetComponent<hf::Image>()->GetSprite(), IconOf(rig.rewards[0]));
  EXPECT_EQ(rig.Percent(), "0%");
  EXPECT_FLOAT_EQ(rig.Fill(), 0);
  EXPECT_FLOAT_EQ(rig.DoneAlpha(), 0);
  // The badge waits at double size and alpha 0, and shrinks to 1 when a piece is received.
  EXPECT_EQ(rig.Part("Done")->LocalScale(), hf::Vector3(2, 2, 2));
  EXPECT_FALSE(rig.tip->ActiveSelf());
}

TEST_F(RewardPanelTest, MaxProgressEveryDrawLiesInThreeToFive) {
  std::set<int> seen;
  for (int seed = 0; seed < 40; ++seed) {
    // A stored record wins over a new draw, so the preferences are replaced each round. Otherwise
    // every round would read back the first round's number.
    hf::Prefs::Install(nullptr);
    // Seeded before Start, because the draw happens while the panel starts.
    engine.GetRandom().Seed(seed);
    PanelRig one;
    one.Start(engine);
    seen.insert(StoredProgress().maxProgress);
  }
  // Comparing the whole set checks both ways: nothing outside 3 to 5 is drawn, and each of the
  // three values does come up.
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
}

TEST_F(RewardPanelTest, StoredRecordsWinOverTheScenesStart) {
  StoreProgress(1, 2, 4);
  Store(Data::UnlockedFurniture, std::vector<UnlockedRewardInfo>{Owned(FT::Chair, {0}, 1, false)});
  rig.Start(engine);
  EXPECT_EQ(rig.reward->levelRewardData.curRewardIndex, 1);
  EXPECT_EQ(rig.Percent(), "50%");
  EXPECT_FLOAT_EQ(rig.Fill(), 0.5f);
  EXPECT_EQ(rig.Icon(), IconOf(rig.rewards[1]));
  // The scene's list holds a bed and the stored one a chair. A single chair record shows that the
  // stored list replaces the scene's and is not merged with it.
  ASSERT_EQ(rig.reward->unlockedFurnitureList.size(), 1u);
  EXPECT_EQ(rig.reward->unlockedFurnitureList[0].furnitureType, FT::Chair);
}

struct PercentCase {
  int done, max;
  const char* text;
};

TEST_F(RewardPanelTest, ProgressReadsAsAWholePercentage) {
  rig.Start(engine);
  // The cases fix the rounding: 2/3 is 66.7 and reads 67%, and 1/8 is exactly 12.5 and reads 13%,
  // so a half goes up.
  for (auto c : {PercentCase{1, 3, "33%"}, PercentCase{2, 3, "67%"}, PercentCase{1, 4, "25%"}, PercentCase{0, 5, "0%"},
                 PercentCase{4, 4, "100%"}, PercentCase{1, 8, "13%"}}) {
    rig.reward->levelRewardData = {0, c.done, c.max};
    // Init() shows what the field holds, so one running scene serves for every ratio.
    rig.reward->Init();
    EXPECT_EQ(rig.Percent(), c.text) << c.done << "/" << c.max;
  }
}

TEST_F(RewardPanelTest, ThreeWinsFillTheBarAndTheThirdOffersThePieceWithoutNext) {
  StoreProgress(0, 0, 3);
  rig.Start(engine);

  BaseAction::LevelDone(true);
  EXPECT_EQ(rig.Percent(), "33%") << "the label changes at once";
  engine.RunSeconds(0.9);
  EXPECT_FLOAT_EQ(rig.panel->GetComponent<hf::CanvasGroup>()->GetAlpha(), 0) << "the panel fades in after 1 s";
  EXPECT_TRUE(rig.NextShown()) << "below the last stage the Next button comes at once";
  // 0.9 + 1.2 puts this 2.1 s after the win, when the fade that began at 1 s and the bar's fill
  // have both ended.
  engine.RunSeconds(1.2);
  EXPECT_FLOAT_EQ(rig.panel->GetComponent<hf::CanvasGroup>()->GetAlpha(), 1);
  EXPECT_NEAR(rig.Fill(), 1.0f / 3, 1e-5f);
  MoveOn();

  Win();
  EXPECT_EQ(rig.Percent(), "67%");
  EXPECT_TRUE(rig.NextShown());
  MoveOn();

  BaseAction::LevelDone(true);
  EXPECT_EQ(rig.Percent(), "100%");
  // From here the record is one ahead of the screen: it already names reward 1 while the panel
  // still offers reward 0. Code that grants the piece has to step back by one.
  LevelRewardData d = StoredProgress();
  EXPECT_EQ(d.curRewardIndex, 1) << "the record advances when the piece is offered";
  EXPECT_EQ(d.doneProgress, 0);
  EXPECT_GE(d.maxProgress, 3);
  EXPECT_LE(d.maxProgress, 5);
  // The checks fall on either side of each delay: 1.9 s and 2.5 s for the ad button, then 4.5 s
  // for no-thanks.
  engine.RunSeconds(1.9);
  EXPECT_FLOAT_EQ(rig.Scale("AdBtn"), 0);
  engine.RunSeconds(0.6);
  EXPECT_FLOAT_EQ(rig.Scale("AdBtn"), 1) << "the ad button comes 2 s after the win";
  EXPECT_FLOAT_EQ(rig.Scale("NoThanks"), 0);
  EXPECT_FALSE(rig.NoThanks()->Interactable());
  engine.RunSeconds(2.0);
  EXPECT_FLOAT_EQ(rig.Scale("NoThanks"), 1) << "the no-thanks button 4 s after";
  EXPECT_TRUE(rig.NoThanks()->Interactable());
  engine.RunSeconds(5);
  EXPECT_FALSE(rig.NextShown()) << "no Next button until the offer is settled";
  EXPECT_EQ(rig.Icon(), IconOf(rig.rewards[0])) << "the piece on offer stays on show";
}

TEST_F(RewardPanelTest, DecliningShowsNextAndTheCloseMovesOnToTheNextPiece) {
  // With 2 of 3 stored, a single win fills the bar and brings up the offer. Several tests below
  // start this way.
  StoreProgress(0, 2, 3);
  rig.Start(engine);
  Win();
  rig.NoThanks()->Click();
  // The flag is set by declining as well as by receiving: it says that the offer is settled, not
  // that a piece was given.
  EXPECT_TRUE(rig.reward->isReceiveReward);
  EXPECT_FALSE(rig.AdBtn()->Interactable());
  EXPECT_FALSE(rig.NoThanks()->Interactable());
  engine.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(rig.Scale("AdBtn"), 0);
  EXPECT_FLOAT_EQ(rig.Scale("NoThanks"), 0);
  EXPECT_TRUE(rig.NextShown());
  rig.NoThanks()->Click();  // a second click is the same stage: nothing more
  EXPECT_TRUE(rig.reward->newFurnitureList.empty());

  MoveOn();
  // Closing the panel clears the flag, so the next full bar can be settled in its turn.
  EXPECT_FALSE(rig.reward->isReceiveReward);
  EXPECT_EQ(rig.Icon(), IconOf(rig.rewards[1]));
  EXPECT_EQ(rig.Percent(), "0%");
  EXPECT_EQ(hf::Prefs::GetString(Data::NewFurniture), "{\"target\":[]}") << "a declined piece is not received";
}

TEST_F(RewardPanelTest, DecliningEarlyStopsTheNoThanksScaleWhereItIs) {
  StoreProgress(0, 2, 3);
  rig.Start(engine);
  // 3 s lies between the two buttons: the ad button is in, and no-thanks is still waiting for its
  // 4 s.
  Win(3);
  // Called directly, because the no-thanks button is not interactable yet and a click could not
  // stand for an early decline.
  rig.reward->ShowNextBtn();
  // This reaches 6 s after the win, well past the moment when the button would have scaled in.
  engine.RunSeconds(3);
  EXPECT_FLOAT_EQ(rig.Scale("NoThanks"), 0) << "the pending scale-in never runs";
  EXPECT_FALSE(rig.NoThanks()->Interactable());
}

TEST_F(RewardPanelTest, ReceivingStoresThePieceMarksItNewAndShowsTheBadge) {
  StoreProgress(1, 3, 4);
  // Starts away from 1 so that the change made by receiving a piece is visible below.
  LocalData::gameCount = 5;
  rig.Start(engine);
  BaseAction::LevelDone(true);  // 4 of 4: reward 1, the Bed variant 2, is on offer
  engine.RunSeconds(3);
  rig.AdBtn()->Click();  // no advertising network: granted at once
  EXPECT_TRUE(rig.reward->isReceiveReward);
  EXPECT_EQ(Stored<LevelRewardInfo>(Data::NewFurniture), (std::vector<LevelRewardInfo>{Piece(FT::Bed, 2)}));
  auto owned = Stored<UnlockedRewardInfo>(Data::UnlockedFurniture);
  // Still one record: the rig's default bed had no pieces, and the new one went into it without
  // costing it the default flag.
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_EQ(owned[0].unlockedInfos, (std::vector<LevelRewardInfo>{Piece(FT::Bed, 2)}));
  EXPECT_TRUE(owned[0].isDefault);
  EXPECT_EQ(LocalData::gameCount, 1);
  EXPECT_TRUE(rig.tip->ActiveSelf());
  EXPECT_TRUE(hf::Tweens::IsTweening(rig.tip)) << "the tip wobbles";

  // The badge comes in two steps: 0.35 s after the click it is opaque, and by 1.05 s it has shrunk
  // to normal size. Next is enabled only after that.
  engine.RunSeconds(0.35);
  EXPECT_FLOAT_EQ(rig.DoneAlpha(), 1);
  EXPECT_FALSE(rig.NextShown()) << "Next waits for the badge";
  engine.RunSeconds(0.7);
  EXPECT_TRUE(Near(rig.Part("Done")->LocalScale(), {1, 1, 1}));
  EXPECT_TRUE(rig.NextShown());

  MoveOn();
  EXPECT_FLOAT_EQ(rig.DoneAlpha(), 0);
  EXPECT_EQ(rig.Part("Done")->LocalScale(), hf::Vector3(2, 2, 2));
  EXPECT_EQ(rig.Icon(), IconOf(rig.rewards[2]));
  EXPECT_EQ(rig.Percent(), "0%");
}

TEST_F(RewardPanelTest, ARewardCallbackAfterDecliningGrantsNothing) {
  HeldAds ads;
  StoreProgress(0, 2, 3);
  rig.Start(engine);
  Win();
  rig.AdBtn()->Click();
  ASSERT_EQ(ads.requests, 1);
  // The request is still open when the player declines, so the offer is settled before the
  // advertisement answers.
  rig.NoThanks()->Click();
  ads.reward();  // the advertisement reports late
  EXPECT_TRUE(rig.reward->newFurnitureList.empty());
  EXPECT_EQ(hf::Prefs::GetString(Data::NewFurniture), "{\"target\":[]}");
  EXPECT_FALSE(rig.tip->ActiveSelf());

  // One that reports after the scene has gone finds nothing to call.
  rig.AdBtn()->Click();
  // The rig's pointers belong to the scene that goes away here, so after this line only the held
  // callback and the stored text are used.
  engine.ActivateScene(engine.NewScene("Level02", 2));
  ads.reward();
  EXPECT_EQ(hf::Prefs::GetString(Data::NewFurniture), "{\"target\":[]}");
}

TEST_F(RewardPanelTest, AnAdvertisementClosedEarlyKeepsTheStageOpen) {
  HeldAds ads;
  StoreProgress(0, 2, 3);
  rig.Start(engine);
  Win();
  rig.AdBtn()->Click();
  // The reward has not been run, which is how an early close looks to the panel. The offer must
  // stay open however long it takes.
  engine.RunSeconds(5);
  EXPECT_FALSE(rig.NextShown());
  EXPECT_FALSE(rig.reward->isReceiveReward);
  rig.AdBtn()->Click();
  ads.reward();
  // Two requests were made but only one reported, so the list holds the piece exactly once.
  EXPECT_EQ(rig.reward->newFurnitureList, (std::vector<LevelRewardInfo>{rig.rewards[0]}));
}

TEST_F(RewardPanelTest, ALaterStageInTheSameSceneOffersAUsableAdButton) {
  StoreProgress(0, 2, 3);
  rig.Start(engine);
  Win();
  rig.NoThanks()->Click();
  MoveOn();
  // The new maximum was drawn between 3 and 5. Setting it to 1 lets one win go from 0 to the last
  // stage.
  rig.reward->levelRewardData.maxProgress = 1;
  Win();
  // Declining had disabled this button and scaled it to 0, so each new offer has to undo both.
  EXPECT_TRUE(rig.AdBtn()->Interactable());
  EXPECT_FLOAT_EQ(rig.Scale("AdBtn"), 1);
}

// One merge: the list before, the piece granted and the list expected after. The text in `what`
// names the case when a check fails.
struct MergeCase {
  const char* what;
  std::vector<UnlockedRewardInfo> owned;
  LevelRewardInfo piece;
  std::vector<UnlockedRewardInfo> after;
};

TEST_F(RewardPanelTest, UnlockedFurnitureMergesThePieceIntoTheFirstRecordOfItsType) {
  auto rec = [](FT t, std::vector<int> i, int s, bool d) { return Owned(t, std::move(i), s, d); };
  const MergeCase cases[] = {
      {"a first piece of a type makes a record",
       {rec(FT::Bed, {}, 0, true)},
       Piece(FT::Chair, 1),
       {rec(FT::Bed, {}, 0, true), rec(FT::Chair, {1}, 0, false)}},
      {"a second piece of the type is appended",
       {rec(FT::Chair, {1}, 1, false)},
       Piece(FT::Chair, 2),
       {rec(FT::Chair, {1, 2}, 1, false)}},
      {"an equal piece is appended too",
       {rec(FT::Chair, {1}, 0, false)},
       Piece(FT::Chair, 1),
       {rec(FT::Chair, {1, 1}, 0, false)}},
      {"a default type keeps its flag and choice",
       {rec(FT::Bed, {}, 0, true)},
       Piece(FT::Bed, 3),
       {rec(FT::Bed, {3}, 0, true)}},
      {"only the first of two records of a type",
       {rec(FT::Toy, {0}, 0, false), rec(FT::Toy, {}, 0, false)},
       Piece(FT::Toy, 2),
       {rec(FT::Toy, {0, 2}, 0, false), rec(FT::Toy, {}, 0, false)}},
  };
  rig.Start(engine);
  for (const MergeCase& c : cases) {
    rig.reward->unlockedFurnitureList = c.owned;
    rig.reward->allRewardInfos = {c.piece};
    // The granted piece is the one before curRewardIndex, as the record has already moved on when
    // a piece is offered. Index 1 therefore grants entry 0, the only one in the list.
    rig.reward->levelRewardData.curRewardIndex = 1;
    rig.reward->UnlockedFurniture();
    const auto& got = rig.reward->unlockedFurnitureList;
    // The loop below indexes both lists with the same i, so a difference in size has to end the
    // test here.
    ASSERT_EQ(got.size(), c.after.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].furnitureType, c.after[i].furnitureType) << c.what;
      EXPECT_EQ(got[i].unlockedInfos, c.after[i].unlockedInfos) << c.what;
      EXPECT_EQ(got[i].switchIndex, c.after[i].switchIndex) << c.what;
      EXPECT_EQ(got[i].isDefault, c.after[i].isDefault) << c.what;
    }
  }
}

TEST_F(RewardPanelTest, TheTipShowsOnCreationWhenNewFurnitureWaits) {
  Store(Data::NewFurniture, std::vector<LevelRewardInfo>{Piece(FT::Toy, 1)});
  rig.Start(engine);
  EXPECT_TRUE(rig.reward->isShowTip);
  EXPECT_TRUE(rig.tip->ActiveSelf());
  // A moment in the middle of a swing: an angle between 1 and 15 degrees shows that the tip is
  // really turning and not just active.
  engine.RunSeconds(0.25);
  float z = rig.tip->LocalEulerAngles().z;
  EXPECT_GT(z, 1);
  EXPECT_LT(z, 15);
  // The panel lies below the menu, so it is disabled through its parent. The tip hangs under
  // another child, so the panel has to stop that tween itself.
  rig.menu->SetActive(false);
  EXPECT_FALSE(hf::Tweens::IsTweening(rig.tip)) << "disabling the panel stops the wobble";
}

TEST_F(RewardPanelTest, WithTheWholeListHandedOutThePanelShowsTheLastPieceAsReceived) {
  // Index 3 is one past the last of three rewards. The leftover 1 of 3 must not be shown as 33%,
  // and the icon has to come from entry 2.
  StoreProgress(3, 1, 3);
  rig.Start(engine);
  EXPECT_EQ(rig.Icon(), IconOf(rig.rewards[2]));
  EXPECT_EQ(rig.Percent(), "100%");
  EXPECT_FLOAT_EQ(rig.DoneAlpha(), 1);
  // Read without running any time: a finished list shows its badge in place from the start, with
  // no animation.
  EXPECT_TRUE(Near(rig.Part("Done")->LocalScale(), {1, 1, 1}));

  Win();
  EXPECT_TRUE(rig.NextShown()) << "no more stages: Next at once";
  EXPECT_FLOAT_EQ(rig.Scale("AdBtn"), 0);
  LevelRewardData d = StoredProgress();
  EXPECT_EQ(d.curRewardIndex, 3);
  EXPECT_EQ(d.doneProgress, 1) << "the record stays as it was";
}

TEST_F(RewardPanelTest, TheLastStageEndsTheListCleanly) {
  // Index 2 is the last reward, so the offer moves the record to 3, the end of the list. Closing
  // must then show the finished state and not look for a fourth piece.
  StoreProgress(2, 2, 3);
  rig.Start(engine);
  Win();
  EXPECT_EQ(rig.Icon(), IconOf(rig.rewards[2])) << "the last piece is on offer";
  rig.AdBtn()->Click();
  EXPECT_EQ(rig.reward->newFurnitureList, (std::vector<LevelRewardInfo>{rig.rewards[2]}));
  MoveOn();
  EXPECT_EQ(rig.Percent(), "100%");
  EXPECT_FLOAT_EQ(rig.DoneAlpha(), 1);
}

TEST_F(RewardPanelTest, AnUnreadableStoredRecordIsKeptAndTheBarStillWorks) {
  // Valid JSON with text where a number belongs, so it is reading it into the record that fails.
  hf::Prefs::SetString(Data::LevelRewardData, "{\"curRewardIndex\":\"one\"}");
  rig.Start(engine);
  EXPECT_EQ(hf::Prefs::GetString(Data::LevelRewardData), "{\"curRewardIndex\":\"one\"}") << "nothing stored is lost";
  ASSERT_EQ(errors.size(), 1u) << "one line: " << ::testing::PrintToString(errors);
  // The record type has the key's name too: the key is what the line starts with.
  EXPECT_TRUE(errors[0].starts_with(Data::LevelRewardData + ": ")) << "the line names the key: " << errors[0];
  // A maximum is still drawn and kept in the component while the stored text stays untouched, so
  // the percentage has a divisor other than 0.
  EXPECT_GE(rig.reward->levelRewardData.maxProgress, 3);
  EXPECT_EQ(rig.Percent(), "0%");
}

}  // namespace
