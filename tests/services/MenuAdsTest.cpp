// The in-level menu's use of the advertising manager: the skip button's rewarded
// request and the interstitial between tasks.

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "game/flow/MenuManager.h"
#include "game/foundation/LocalData.h"
#include "services/AdsSupport.h"

using hftest::AdsTest;
using hftest::QuickAds;

namespace {

/// Raises of OnLevelDone and OnSkipGame as the menu makes them.
struct MenuEvents {
  std::vector<bool> levelDone;
  int skips = 0;
  MenuEvents() {
    BaseAction::OnLevelDone.Subscribe(this, &MenuEvents::LevelDone);
    BaseAction::OnSkipGame.Subscribe(this, &MenuEvents::Skip);
  }
  ~MenuEvents() {
    BaseAction::OnLevelDone.Unsubscribe(this, &MenuEvents::LevelDone);
    BaseAction::OnSkipGame.Unsubscribe(this, &MenuEvents::Skip);
  }
  MenuEvents(const MenuEvents&) = delete;
  MenuEvents& operator=(const MenuEvents&) = delete;
  void LevelDone(bool isOpen) { levelDone.push_back(isOpen); }
  void Skip(std::string) { ++skips; }
};

class MenuAdsTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    LocalData::gameCount = 0;
  }
  /// A menu with the parts these tests touch: the skip button (on an ad button) and the next button.
  void BuildMenu() {
    hf::Node* n = engine.CreateNode("Menu");
    n->SetActive(false);
    hf::Node* skip = n->CreateChild("SkipBtn");
    skipBtn = skip->AddComponent<hf::Button>();
    skip->AddComponent<hf::CanvasGroup>()->SetAlpha(1);
    skip->CreateChild("AdLoad");
    skip->AddComponent<AdButtonStatus>();
    n->CreateChild("GameOver")->CreateChild("Btn")->CreateChild("NextBtn")->AddComponent<hf::Button>();
    menu = n->AddComponent<MenuManager>();
    n->SetActive(true);
    engine.Step();
    menu->GamePlay();  // a task is being played: the skip button is shown
  }
  bool InterstitialOnScreen() const {
    auto showing = hf::AdNetwork::Get().CurrentShowing();
    return showing && showing->kind == hf::AdKind::Interstitial;
  }

  MenuManager* menu = nullptr;
  hf::Button* skipBtn = nullptr;
};

TEST_F(MenuAdsTest, TheFirstConfirmationOfARunNeverShowsAnInterstitialTheSecondDoes) {
  Build(QuickAds());
  BuildMenu();
  MenuEvents events;
  ASSERT_TRUE(StepUntil([this] { return ads->InterstitialAdIsLoad(); }));

  menu->ShowInterstitialAdNext();
  EXPECT_FALSE(InterstitialOnScreen());
  EXPECT_EQ(events.levelDone, (std::vector<bool>{false})) << "on to the next task at once";

  menu->ShowInterstitialAdNext();
  EXPECT_EQ(events.levelDone.size(), 1u) << "waits for the interstitial";
  ASSERT_TRUE(StepUntil([] { return hf::Time::TimeScale() == 0; }));
  ASSERT_TRUE(StepUntil([&] { return events.levelDone.size() == 2; }));
  EXPECT_EQ(hf::Time::TimeScale(), 1.0f);

  // Within the interval the third goes on at once again.
  ASSERT_TRUE(StepUntil([this] { return mob->interstitialAd->IsLoaded(); }));
  menu->ShowInterstitialAdNext();
  EXPECT_EQ(events.levelDone.size(), 3u);
  EXPECT_FALSE(InterstitialOnScreen());
}

TEST_F(MenuAdsTest, ASkipClosedWithoutTheRewardLeavesTheTaskPlayableAndSkippableAgain) {
  hf::AdNetworkSettings network = QuickAds();
  network.showSeconds = 600;
  network.closeAtEnd = false;
  Build(network);
  BuildMenu();
  MenuEvents events;
  ASSERT_TRUE(WaitRewardedLoaded());

  skipBtn->Click();
  skipBtn->Click();  // a quick second press asks for nothing more
  EXPECT_TRUE(menu->IsDone());
  ASSERT_TRUE(StepUntil([] { return hf::Time::TimeScale() == 0; }));
  ASSERT_TRUE(hf::AdNetwork::Get().CloseShowing());
  ASSERT_TRUE(StepUntil([this] { return !ads->isRewardAdShowing; }));

  EXPECT_EQ(events.skips, 0);
  EXPECT_FALSE(menu->IsDone()) << "the guard is free again";
  menu->GameOver(true);
  EXPECT_TRUE(menu->IsDone()) << "the task's own end is heard";
  EXPECT_EQ(events.levelDone, (std::vector<bool>{true}));
}

TEST_F(MenuAdsTest, ASkipWatchedToTheRewardSkipsTheTaskOnce) {
  hf::AdNetworkSettings network = QuickAds();
  network.showSeconds = 0.1;
  Build(network);
  BuildMenu();
  MenuEvents events;
  ASSERT_TRUE(WaitRewardedLoaded());

  skipBtn->Click();
  ASSERT_TRUE(StepUntil([&] { return events.skips > 0; }));
  engine.RunSeconds(0.6);
  EXPECT_EQ(events.skips, 1);
  EXPECT_FALSE(menu->IsDone()) << "cleared when the skip button has faded out";
}

TEST_F(MenuAdsTest, ASkipWithNothingToShowFreesTheGuardAtOnce) {
  Build(QuickAds(hf::AdMode::Off));
  BuildMenu();
  MenuEvents events;
  EXPECT_FALSE(skipBtn->Interactable()) << "nothing loaded and advertising on";
  skipBtn->Click();  // as a script would, whether usable or not
  EXPECT_FALSE(menu->IsDone());
  EXPECT_EQ(events.skips, 0);
}

}  // namespace
