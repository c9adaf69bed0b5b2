// The in-level menu: its guards, the skip through a rewarded advertisement,
// the interstitial between tasks, the game-over panel and the level-done
// sequence with "Continue".

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "flow/FlowSupport.h"
#include "support/Cases.h"

namespace hftest {
namespace {

// Plays tasks in the loaded level and checks what the menu then accepts, shows and asks of the
// advertising service. The usual path is a tap that starts a task, a win or a loss, a wait for the
// panel, and then next or restart, after which the menu asks for an interstitial or goes straight
// on. IsDone is the guard to watch: while it is set, these tests expect a further end or skip to
// be ignored. Advertisements are off unless a test creates a FakeAds, which registers itself and
// holds requests until answered. LocalData::gameCount carries the number of confirmations, which
// decides whether an interstitial may appear.
class MenuTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    LoadLevel();
    ClearTrace();
  }
  // The path must name an existing node, because the result is used without a check.
  hf::Button* ButtonAt(const std::string& path) { return Menu(path)->GetComponent<hf::Button>(); }
  hf::CanvasGroup* SkipGroup() { return menu->SkipBtn()->GetComponent<hf::CanvasGroup>(); }
  // The button becomes usable between 0.3 s and 0.45 s after ShowNextBtn, so half a second is
  // enough before the click.
  void ClickNext() {
    menu->ShowNextBtn();
    Seconds(0.5);
    ButtonAt("GameOver/Btn/NextBtn")->Click();
  }
  /// Plays a task to a win and presses next.
  void WinAndNext(TestTask* task) {
    Tap(task->GetNode());
    task->Win();
    // Lets the game-over panel open before next is asked for.
    Seconds(1.5);
    ClickNext();
  }
};

// ------------------------------------------------------------------ guards

TEST_F(MenuTest, ASecondGameOverIsIgnored) {
  Tap(fridge->GetNode());
  fridge->Win();
  // The win is already recorded, so this opposite result must leave no mark: no lose title, no
  // restart button and no lost line in the trace.
  menu->GameOver(false);
  EXPECT_TRUE(Menu("GameOver/Title/Victory")->ActiveSelf());
  EXPECT_FALSE(Menu("GameOver/Title/Lose")->ActiveSelf());
  EXPECT_FALSE(Menu("GameOver/Btn/RestartBtn")->ActiveSelf());
  EXPECT_EQ(TraceOf("task"), (std::vector<std::string>{"task Fridge start", "task Fridge won"}));
  // The panel's sounds come at different times. The long wait lets a late one from the refused
  // call show up in the list too.
  Seconds(2.5);
  EXPECT_EQ(TraceOf("sound"), (std::vector<std::string>{"sound Check", "sound Victory"}));
}

TEST_F(MenuTest, SkipPressedTwiceAsksForOneAdvertisement) {
  FakeAds ads;
  Tap(fridge->GetNode());
  menu->SkipBtn()->Click();
  menu->SkipBtn()->Click();
  EXPECT_EQ(ads.rewardedRequests, 1);
  EXPECT_TRUE(menu->IsDone());
  fridge->Win();  // the task's own end waits while the advertisement is up
  EXPECT_EQ(TraceOf("task").back(), "task Fridge start");

  // Earn takes the stored callback out as it calls it, so it can be used once per request.
  ads.Earn();
  EXPECT_EQ(TraceOf("task").back(), "task Fridge done");
  EXPECT_TRUE(menu->IsDone());  // until the skip button has faded out
  Seconds(0.55);
  EXPECT_FALSE(menu->IsDone());
  EXPECT_FLOAT_EQ(SkipGroup()->alpha, 0);
}

TEST_F(MenuTest, WithAdvertisementsOffASkipActsAtOnce) {
  // Confirms the premise: with no service registered there is nobody to wait for, and the click
  // itself must finish the skip.
  ASSERT_EQ(AdService::Registered(), nullptr);
  Tap(fridge->GetNode());
  menu->SkipBtn()->Click();
  EXPECT_EQ(TraceOf("event").back(), "event OnSkipGame Fridge");
  EXPECT_TRUE(fridge->GetLevelInfo().isDone);
}

TEST_F(MenuTest, AnAdvertisementClosedWithoutTheRewardLeavesTheTaskPlayable) {
  FakeAds ads;
  Tap(fridge->GetNode());
  menu->SkipBtn()->Click();
  // The click has set the guard, and only this answer can clear it here. Were it left set, both
  // the second skip and the win below would be ignored.
  ads.CloseEarly();
  EXPECT_FALSE(menu->IsDone());
  EXPECT_EQ(TraceOf("event").back(), "event OnPlayGame");  // nothing was skipped

  menu->SkipBtn()->Click();  // the skip button works again
  EXPECT_EQ(ads.rewardedRequests, 2);
  ads.CloseEarly();
  fridge->Win();  // and so does the task's own end
  EXPECT_EQ(TraceOf("task").back(), "task Fridge won");
  EXPECT_TRUE(menu->IsDone());
}

// ------------------------------------------------------------------ the game-over panel

TEST_F(MenuTest, TheNextButtonIsUsableOnlyOnceItHasFadedIn) {
  Tap(fridge->GetNode());
  fridge->Win();
  engine.Step();  // the panel opens as its animation starts
  hf::Node* next = Menu("GameOver/Btn/NextBtn");
  // The button is already in view at this point, so its interactable flag is what keeps an early
  // press out.
  EXPECT_TRUE(next->ActiveInHierarchy());
  EXPECT_FALSE(next->GetComponent<hf::Button>()->Interactable());
  menu->ShowNextBtn();
  Seconds(0.3);
  // The fade is still running at 0.3 s. The button may become usable only with full opacity, which
  // is reached by 0.45 s.
  EXPECT_FALSE(next->GetComponent<hf::Button>()->Interactable());
  EXPECT_LT(next->GetComponent<hf::CanvasGroup>()->alpha, 1);
  Seconds(0.15);
  EXPECT_TRUE(next->GetComponent<hf::Button>()->Interactable());
  EXPECT_FLOAT_EQ(next->GetComponent<hf::CanvasGroup>()->alpha, 1);
}

TEST_F(MenuTest, ThePanelShowsFromOneSecondAndIsResetWhenPlayedBack) {
  Tap(fridge->GetNode());
  fridge->Win();
  EXPECT_FALSE(Menu("GameOver")->ActiveSelf());
  engine.Step();  // the panel opens as its animation starts
  EXPECT_TRUE(Menu("GameOver")->ActiveSelf());
  Seconds(0.9);
  // The buttons have no size yet at about 0.9 s and are full size by 1.6 s.
  EXPECT_FLOAT_EQ(Menu("GameOver/Btn")->LocalScale().x, 0);
  Seconds(0.7);
  EXPECT_FLOAT_EQ(Menu("GameOver/Btn")->LocalScale().x, 1);
  EXPECT_FLOAT_EQ(Menu("GameOver/Mask")->GetComponent<hf::Image>()->GetAlpha(), 0.5f);
  EXPECT_EQ(hf::RectTransform::Of(Menu("GameOver/Title"))->AnchoredPosition(), (hf::Vector2{0, -800}));

  ClickNext();
  Seconds(1.6);
  // Playing back must return each animated value to its start: the title from -800 to 400, the
  // button scale from 1 to 0 and the next button to transparent. Otherwise the next showing would
  // begin in its end state.
  EXPECT_FALSE(Menu("GameOver")->ActiveSelf());
  EXPECT_FALSE(Menu("GameOver/Title/Victory")->ActiveSelf());
  EXPECT_FALSE(Menu("GameOver/Btn/NextBtn")->ActiveSelf());
  EXPECT_FALSE(ButtonAt("GameOver/Btn/NextBtn")->Interactable());
  EXPECT_FLOAT_EQ(Menu("GameOver/Btn/NextBtn")->GetComponent<hf::CanvasGroup>()->alpha, 0);
  EXPECT_FLOAT_EQ(Menu("GameOver/Btn")->LocalScale().x, 0);
  EXPECT_EQ(hf::RectTransform::Of(Menu("GameOver/Title"))->AnchoredPosition(), (hf::Vector2{0, 400}));
  EXPECT_TRUE(Menu("Build")->ActiveSelf());

  // And it shows again for the next task.
  Tap(stove->GetNode());
  // A second task with the other outcome, so a title left over from the win would not satisfy the
  // check.
  stove->Lose();
  Seconds(1.6);
  EXPECT_TRUE(Menu("GameOver/Title/Lose")->ActiveSelf());
  EXPECT_FLOAT_EQ(Menu("GameOver/Btn")->LocalScale().x, 1);
}

TEST_F(MenuTest, AQuickSecondPressOfNextCountsOnce) {
  Tap(fridge->GetNode());
  fridge->Win();
  Seconds(1.6);
  menu->ShowNextBtn();
  Seconds(0.5);
  // Real taps on the screen point instead of Click, so the presses go through the pointer path.
  // The point is taken once, before the panel starts to move.
  hf::Vector2 at = hf::RectTransform::Of(Menu("GameOver/Btn/NextBtn"))->ScreenCenter();
  Tap(at);
  EXPECT_EQ(LocalData::gameCount, 1);
  Tap(at);  // the panel is still sliding back under the finger
  EXPECT_EQ(LocalData::gameCount, 1);
}

// ------------------------------------------------------------------ interstitials

struct ConfirmCase : hftest::Case {
  bool victory;
  InterstitialAdType shown;
};

// Holds next and restart to the same rules: the row's victory flag picks both how the fridge ends
// and which button confirms it.
class ConfirmTest : public MenuTest, public ::testing::WithParamInterface<ConfirmCase> {
 protected:
  void EndFridge() {
    Tap(fridge->GetNode());
    if (GetParam().victory) fridge->Win();
    else fridge->Lose();
    Seconds(1.5);
  }
  void Confirm() {
    if (GetParam().victory) ClickNext();
    else ButtonAt("GameOver/Btn/RestartBtn")->Click();
  }
};

TEST_P(ConfirmTest, TheFirstConfirmationOfARunNeverShowsAnInterstitial) {
  FakeAds ads;
  // An advertisement is available, so only the count of 0 can hold it back. The count still rises
  // to 1 for the next confirmation.
  ads.ready = true;
  EndFridge();
  Confirm();
  EXPECT_TRUE(ads.interstitials.empty());
  EXPECT_EQ(LocalData::gameCount, 1);
  EXPECT_FALSE(menu->IsDone());  // went straight on
}

TEST_P(ConfirmTest, LaterConfirmationsShowOneWhenReadyAndLeaveTheRestToTheManager) {
  FakeAds ads;
  ads.ready = true;
  // Stands for one earlier confirmation, which is enough to lift the exemption of the first.
  LocalData::gameCount = 1;
  EndFridge();
  Confirm();
  ASSERT_EQ(ads.interstitials.size(), 1u);
  EXPECT_EQ(ads.interstitials[0], GetParam().shown);
  EXPECT_TRUE(menu->IsDone());  // the manager continues when the advertisement closes
  EXPECT_TRUE(Menu("GameOver")->ActiveSelf());
}

TEST_P(ConfirmTest, NoInterstitialReadyGoesStraightOn) {
  FakeAds ads;
  // A count of 5 rules out the first-confirmation exemption, so the service not being ready, as
  // FakeAds starts out, is the reason nothing is shown.
  LocalData::gameCount = 5;
  EndFridge();
  Confirm();
  EXPECT_TRUE(ads.interstitials.empty());
  EXPECT_EQ(LocalData::gameCount, 6);
  EXPECT_FALSE(menu->IsDone());
}

INSTANTIATE_TEST_SUITE_P(Ends, ConfirmTest,
                         ::testing::Values(ConfirmCase{"Next", true, InterstitialAdType::Next},
                                           ConfirmCase{"Restart", false, InterstitialAdType::Restart}),
                         hftest::CaseName());

TEST_F(MenuTest, TheButtonsPlayTheirSound) {
  Tap(fridge->GetNode());
  fridge->Lose();
  // Removes the sounds of the tap and the loss, leaving one line for each of the two clicks.
  ClearTrace();
  ButtonAt("GameOver/Btn/RestartBtn")->Click();
  ButtonAt("Build")->Click();  // no transition in this run: only the sound
  EXPECT_EQ(TraceOf("sound"), (std::vector<std::string>{"sound Check", "sound Check"}));
}

// ------------------------------------------------------------------ the level is done

TEST_F(MenuTest, TheLevelDoneSequenceShowsContinueWithinSevenSeconds) {
  WinAndNext(fridge);
  // The return to the room takes about two seconds after next, and the second task can be played
  // only when that is over.
  Seconds(2.1);
  WinAndNext(stove);
  EXPECT_EQ(hf::Prefs::GetInt("LevelIndex", -1), 1);  // advanced when the last task was saved
  // Waits for the sequence itself, for at most 240 frames, so that the times noted below count
  // from its start and not from the click on next.
  for (int i = 0; i < 240 && !menu->LevelDoneSequence().IsValid(); ++i) engine.Step();
  ASSERT_TRUE(menu->LevelDoneSequence().IsValid());
  ClearTrace();

  hf::Node* completed = Menu("LevelCompleted");
  hf::Node* cont = Menu("LevelCompleted/Continue");
  auto* slider = Menu("LevelDoneAnim")->GetComponent<hf::Slider>();
  EXPECT_FALSE(Menu("Build")->ActiveSelf());
  EXPECT_FALSE(Menu("Settings")->ActiveSelf());
  auto photo = Menu("LevelCompleted/Photo/Image")->GetComponent<hf::RawImage>()->GetTexture();
  ASSERT_TRUE(photo);
  // One texture links the two ends: the DoneCamera draws into it and the photo on the panel shows
  // it.
  EXPECT_EQ(photo, menu->PhotoTexture());
  EXPECT_EQ(photo->width, 1024);
  EXPECT_EQ(photo->height, 1024);
  hf::Node* doneCam = engine.ActiveScene().FindByName("DoneCamera", true)->Find("Camera");
  EXPECT_TRUE(doneCam->ActiveSelf());
  EXPECT_EQ(doneCam->GetComponent<hf::Camera>()->targetTexture, photo);

  Seconds(0.05);
  EXPECT_TRUE(completed->ActiveSelf());
  EXPECT_TRUE(slider->GetNode()->ActiveSelf());
  Seconds(2);
  // Sampled at 2.05 s, when the slider has just filled; it stays visible for a while longer.
  EXPECT_NEAR(slider->Value(), 1, 0.01f);
  Seconds(2.5);  // 4.55 s
  EXPECT_FALSE(slider->GetNode()->ActiveSelf());
  EXPECT_TRUE(Menu("Photograph")->ActiveSelf());
  EXPECT_EQ(TraceOf("sound"), std::vector<std::string>{"sound Photograph"});
  Seconds(1.0);  // 5.55 s
  EXPECT_EQ(TraceOf("sound").back(), "sound LevelDone");
  Seconds(1.35);  // 6.9 s
  // At 6.9 s the button is still settling. Its scale may lie on either side of 1, so the checks
  // ask only that it is below 1.2 and not yet 1.
  EXPECT_LT(cont->LocalScale().x, 1.2f);
  EXPECT_NE(cont->LocalScale().x, 1);
  Seconds(0.15);  // 7.05 s
  EXPECT_FLOAT_EQ(cont->LocalScale().x, 1);
  EXPECT_FLOAT_EQ(Menu("LevelCompleted/Photo")->LocalScale().x, 1);
  EXPECT_EQ(hf::RectTransform::Of(Menu("LevelCompleted/Title"))->AnchoredPosition(), (hf::Vector2{0, 600}));
  EXPECT_FLOAT_EQ(Menu("LevelCompleted/Mask")->GetComponent<hf::Image>()->GetAlpha(), 0.5f);

  // "Continue" loads the level at the new place of the list, once.
  cont->GetComponent<hf::Button>()->Click();
  cont->GetComponent<hf::Button>()->Click();
  WaitForScene("Level02");
  // Gives a load started by the second click time to show in the trace, which was cleared when the
  // sequence began and so must hold a single scene line.
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_EQ(TraceOf("scene"), std::vector<std::string>{"scene 2 Level02"});
  EXPECT_TRUE(AudioManager::Instance());  // the run's sound player stays
}

TEST_F(MenuTest, OnceThePhotographIsTakenItsStillStandsInForTheRoomWhichStopsDrawing) {
  WinAndNext(fridge);
  Seconds(2.1);
  WinAndNext(stove);
  for (int i = 0; i < 240 && !menu->LevelDoneSequence().IsValid(); ++i) engine.Step();
  ASSERT_TRUE(menu->LevelDoneSequence().IsValid());
  hf::Node* backdrop = Menu("PhotoBackdrop");
  // Taken now, because Camera::Main() gives null once the room stops drawing.
  hf::Camera* room = hf::Camera::Main();
  ASSERT_TRUE(room);
  // Both photographs keep the moment they are first shown.
  auto* photographer = Level("DoneModel/Camera")->GetComponent<hf::Camera>();
  EXPECT_TRUE(photographer->still);
  EXPECT_TRUE(engine.ActiveScene().FindByName("DoneCamera", true)->Find("Camera")->GetComponent<hf::Camera>()->still);

  // 4.4 s and 4.6 s lie on either side of the moment the photograph goes up, so the change to the
  // still must fall between them.
  Seconds(4.4);  // the slider still runs: the room is live
  EXPECT_FALSE(backdrop->ActiveSelf());
  EXPECT_EQ(hf::Camera::Main(), room);
  Seconds(0.2);  // 4.6 s: the photograph is up
  ASSERT_TRUE(Menu("Photograph")->ActiveSelf());
  EXPECT_TRUE(backdrop->ActiveSelf());
  // The backdrop shows the very texture the photographer's camera drew, so the still takes the
  // place of the live room.
  EXPECT_EQ(backdrop->GetComponent<hf::RawImage>()->GetTexture(), photographer->targetTexture);
  EXPECT_EQ(game->doneImage->GetTexture(), photographer->targetTexture);
  EXPECT_FALSE(room->Enabled());
  // From here on the fixture's Tap on a node cannot be used, since it finds the screen point
  // through Camera::Main().
  EXPECT_EQ(hf::Camera::Main(), nullptr);
}

// ------------------------------------------------------------------ scene wiring

TEST_F(MenuTest, AButtonTheSceneBindsRunsItsCallOnce) {
  hf::Button* next = ButtonAt("GameOver/Btn/NextBtn");
  EXPECT_EQ(next->onClick.Count(), 1);  // wired in code

  // Leaves the two-task level. The fixture's menu and task pointers belong to it, so the lookups
  // below go through the active scene.
  hf::SceneManager::Get().LoadScene(0);
  // This scene binds the next button in its data, with the menu's own method as the target.
  std::string text = R"({"nodes": [{"name": "Menu", "components": [{"type": "MenuManager"}], "children": [
      {"name": "GameOver", "children": [{"name": "Btn", "children": [{"name": "NextBtn", "components": [
        {"type": "Button", "onClickCalls": [{"target": "/Menu", "component": "MenuManager",
                                             "method": "ShowInterstitialAdNext"}]}]}]}]}]}]})";
  auto loaded = hf::LoadSceneText(text, "scenes/Bound.json", "Bound", 9);
  // The message is evaluated only when the assertion fails, and then the list has a first entry.
  ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front();
  engine.ActivateScene(std::move(loaded.scene));
  engine.Step();
  hf::Button* bound = engine.ActiveScene().Find("/Menu/GameOver/Btn/NextBtn")->GetComponent<hf::Button>();
  // The menu must not add its own listener to a button the scene has already bound: 0 here against
  // 1 above. With both in place, one click would count as two confirmations.
  EXPECT_EQ(bound->onClick.Count(), 0);
  bound->Click();
  EXPECT_EQ(LocalData::gameCount, 1);
}

}  // namespace
}  // namespace hftest
