// The coffee through the real pointer path, in the small level with the real
// Coffee and CoffeeModel prefabs: the gauge window, the bean choice, the pour
// of fifty beans under physics, the win and the loss, the done looks, the way
// the view returns to the room, the scene checks and the autoplay.

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/coffee/BeanController.h"
#include "game/minigames/coffee/Coffee.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

// Plays the coffee task through taps and clicks, stepping the engine by hand, then judges the
// outcome by the task's nodes, the trace and the saved key. The fixture's steps build on each
// other: LoadTask sets up the task, StartChoice opens it, StartGauge picks a bean and StopAt ends
// the gauge. StopAt places the arrow itself, so a result depends on the chosen position and not on
// frame timing. One test leaves the level out and drops a bare ball in its own engine to look at
// the bean's contact behaviour alone.
const Placement kCoffee{"Coffee", "CoffeeModel", {1.5f, 0.785f, 0}, {0, 90, 0}};

class CoffeeTest : public FamilyTest<Coffee> {
 protected:
  CoffeeTest() : FamilyTest(kCoffee, "/Coffee") {}
  // The child order under switchBeans is the bean kind: button 1 gives NowSwitchBean() 1 and the
  // look of beanCans[1].
  hf::Button* BeanButton(int i) { return task->switchBeans->GetChild(i)->GetComponent<hf::Button>(); }
  /// Taps the task and waits until the bean buttons are wired.
  void StartChoice() {
    Tap(task->GetNode());
    // Being in play is not enough, since a click before the listener is added would be lost. The
    // loop gives up after 120 steps, so a task that never starts fails a check instead of hanging
    // the run.
    for (int i = 0; i < 120 && !(task->IsPlay() && BeanButton(0)->onClick.Count() > 0); ++i) engine.Step();
    ASSERT_TRUE(task->IsPlay());
  }
  /// Chooses bean kind `kind` and waits until the stop button can be pressed.
  void StartGauge(int kind = 0) {
    StartChoice();
    Click(BeanButton(kind));
    // The listener count shows when the stop button is live; a click sent earlier would reach
    // nobody.
    for (int i = 0; i < 120 && task->checkStorageBtn->onClick.Count() == 0; ++i) engine.Step();
    ASSERT_TRUE(task->checkStorageBtn->GetNode()->ActiveInHierarchy());
  }
  /// Holds the arrow at `x` and presses stop: the press reads exactly that position.
  void StopAt(float x) {
    // The swing has to be killed first, or the tween could carry the arrow away from `x` before
    // the click is handled.
    hf::Tweens::Kill(task->storageArrow.Get());
    task->storageArrow->SetAnchoredPosition({x, 0});
    Click(task->checkStorageBtn.Get());
  }
  hf::Node* CanModel() { return task->createBeanCanPos->Find("Model"); }
  /// Steps until the task reports its end, or `seconds` pass.
  void UntilEnd(double seconds) {
    // Counts sixty steps to a second, so 10 means at most 600 steps. Running out of time is not
    // reported here; the caller has to check the trace.
    for (int i = 0; i < seconds * 60 && !HasTrace("task Coffee won") && !HasTrace("task Coffee lost"); ++i)
      engine.Step();
  }
};

// ------------------------------------------------------------------ the gauge window

struct WindowCase : Case {
  float x;
  bool won;
};

using CoffeeWindowTest = Rows<CoffeeTest, WindowCase>;

TEST_P(CoffeeWindowTest, ArrowPositionDecidesWhereTheCanStopsAndTheResult) {
  const WindowCase& c = GetParam();
  LoadTask();
  StartGauge();
  StopAt(c.x);
  Seconds(0.6);  // the can has slid in
  // The stopping place already tells the result, long before the task reports it: 0.1 for a win,
  // 0.25 for a loss.
  EXPECT_NEAR(task->createBeanCanPos->LocalPosition().x, c.won ? 0.1f : 0.25f, 1e-4f);
  UntilEnd(10);
  // Comparing the whole list also catches a second ending, or a win and a loss both reported.
  EXPECT_EQ(TraceOf("task"),
            (std::vector<std::string>{"task Coffee start", c.won ? "task Coffee won" : "task Coffee lost"}));
  EXPECT_EQ(hf::Prefs::HasKey("MiniLevelCoffee_0"), c.won);
  EXPECT_EQ(task->mapCoffee->ActiveSelf(), c.won);
  EXPECT_EQ(task->gameCoffee->ActiveSelf(), c.won) << "the cup fills only on a win";
  EXPECT_EQ(task->coffeeUi->ActiveSelf(), !c.won);
}

// Both bounds are out. 400 and 600 lose, while half a unit further in, at 400.5 and 599.5, the
// press wins.
INSTANTIATE_TEST_SUITE_P(Bounds, CoffeeWindowTest,
                         ::testing::Values(WindowCase{"AtLowBound", 400, false}, WindowCase{"JustAboveLow", 400.5f, true},
                                           WindowCase{"JustBelowHigh", 599.5f, true},
                                           WindowCase{"AtHighBound", 600, false}),
                         CaseName());

// ------------------------------------------------------------------ one choice, one stop

TEST_F(CoffeeTest, OnlyTheFirstBeanButtonAndTheFirstStopPressCount) {
  LoadTask();
  StartChoice();
  // Kind 1 is clicked first because it differs from both later clicks and from index 0, so neither
  // a default nor an overwritten choice could pass for it.
  Click(BeanButton(1));
  Click(BeanButton(2));
  Click(BeanButton(0));
  EXPECT_EQ(task->NowSwitchBean(), 1);
  for (int i = 0; i < 120 && task->checkStorageBtn->onClick.Count() == 0; ++i) engine.Step();
  EXPECT_NEAR(task->switchBeans->GetComponent<hf::CanvasGroup>()->alpha, 0, 1e-4f) << "the choice has faded out";
  StopAt(500);
  // If this press counted, 100 would send the can to 0.25 instead of the 0.1 expected below.
  StopAt(100);  // a second press, outside the window, changes nothing
  Seconds(0.6);
  EXPECT_NEAR(task->createBeanCanPos->LocalPosition().x, 0.1f, 1e-4f);
  ASSERT_TRUE(CanModel());
  EXPECT_EQ(task->createBeanCanPos->ChildCount(), 2) << "one can (and the bean spout), not two";
  // The can is the chosen kind's: its band has that template's look.
  auto look = [](hf::Node* can) { return can->Find("Band")->GetComponent<hf::MeshRenderer>()->GetMaterial(); };
  EXPECT_EQ(look(CanModel()), look(task->beanCans[1].Get()));
  UntilEnd(10);
  EXPECT_TRUE(HasTrace("task Coffee won"));
}

TEST_F(CoffeeTest, CanTipsAndOpensThenLeavesAfterTheBeans) {
  LoadTask();
  StartGauge();
  StopAt(500);
  Seconds(1.3);  // the 1.25 s sequence
  hf::Node* can = CanModel();
  ASSERT_TRUE(can);
  EXPECT_NEAR(can->LocalEulerAngles().z, 115, 0.5f);
  // Euler angles are read back between 0 and 360, so a cover turned by -135 shows as 225.
  EXPECT_NEAR(can->Find("Cover")->LocalEulerAngles().z, 360 - 135, 0.5f);
  // With the 1.3 s above this makes 3.4 s since the stop. The can is due out at 1.25 + 1.0 + 0.5 +
  // 0.5 = 3.25 s, which leaves 0.15 s to spare.
  Seconds(2.1);  // ten batches 0.1 s apart, 0.5 s more, and the can's 0.5 s way out
  EXPECT_EQ(task->BeanCount(), 50);
  EXPECT_NEAR(can->LocalPosition().x, 1, 1e-3f);
}

// ------------------------------------------------------------------ the pour

TEST_F(CoffeeTest, FailedPourStillPoursFiftyBeansBeforeTheFailurePanel) {
  LoadTask();
  StartGauge(2);
  StopAt(700);
  // Stays -1 until the loss is traced, and then holds the count of that very step, so beans
  // arriving later cannot hide an early panel. If no loss comes within 600 steps, the -1 fails the
  // check.
  int beansAtEnd = -1;
  for (int i = 0; i < 600 && beansAtEnd < 0; ++i) {
    engine.Step();
    if (HasTrace("task Coffee lost")) beansAtEnd = task->createBeanPos->ChildCount();
  }
  EXPECT_EQ(beansAtEnd, 50);
  EXPECT_TRUE(menu->IsDone() || HasTrace("task Coffee lost"));
  EXPECT_FALSE(hf::Prefs::HasKey("MiniLevelCoffee_0"));
}

// Round beans kept rolling about the hopper, none ever slept, and after a few
// seconds one was squeezed out over a wall; they must stay put and go to sleep.
TEST_F(CoffeeTest, BeansPouredOnTimeComeToRestInTheHopperOnAWinAndBesideItOnALoss) {
  for (bool win : {false, true}) {  // a win is saved, and its task would not play again
    SCOPED_TRACE(win ? "win" : "loss");
    LoadTask();
    StartGauge();
    StopAt(win ? 500 : 800);
    hf::Node* hopper = Find("/CoffeeModel/Solid/HopperFloor");
    for (float after : {5.0f, 12.0f}) {
      // The waits add up: 5 s for the first look, then 7 more for the second, which makes 12 s
      // after the stop.
      Seconds(after == 5 ? 5 : after - 5);
      SCOPED_TRACE(testing::Message() << after << " s after the stop");
      ASSERT_EQ(task->createBeanPos->ChildCount(), 50);
      int inHopper = 0, asleep = 0;
      for (int i = 0; i < 50; ++i) {
        hf::Node* bean = task->createBeanPos->GetChild(i);
        // Measured in the hopper floor's own frame, so the limits below hold wherever the model is
        // placed and however it is turned.
        hf::Vector3 at = hopper->InverseTransformPoint(bean->Position());
        EXPECT_GT(at.y, -0.5f) << "bean " << i << " fell through " << at.x << " " << at.y << " " << at.z;
        if (std::abs(at.x) < 0.07f && std::abs(at.z) < 0.07f && at.y > 0) ++inHopper;
        if (bean->GetComponent<hf::Rigidbody>()->IsSleeping()) ++asleep;
      }
      EXPECT_EQ(inHopper, win ? 50 : 0);
      // Sleep is asked for only at the second look of a win; at 5 s the beans need only be in the
      // hopper.
      if (win && after > 5) {
        EXPECT_EQ(asleep, 50);
      }
    }
  }
}

// Both rows share the same floor, ball and push, and differ only in BeanController, so the plain
// ball proves that the controller does the stopping.
TEST(BeanControllerTest, ABeanStopsDeadOnContactAndGravityStillPullsIt) {
  struct Case {
    const char* name;
    bool controlled;
  } cases[] = {{"bean", true}, {"plain ball", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hf::Engine engine;
    hf::Node* floor = engine.CreateNode("Floor");
    floor->AddComponent<hf::BoxCollider>()->size = {4, 0.2f, 4};
    // The box is 0.2 high and centred at -0.1, which puts its top at y = 0. A ball of radius 0.02
    // therefore rests at y = 0.02.
    floor->SetPosition({0, -0.1f, 0});
    hf::Node* bean = engine.CreateNode("Bean");
    bean->SetPosition({0, 0.3f, 0});
    bean->AddComponent<hf::SphereCollider>()->radius = 0.02f;
    auto* body = bean->AddComponent<hf::Rigidbody>();
    if (c.controlled) bean->AddComponent<BeanController>();
    engine.Step();
    body->SetVelocity({1.5f, 0, 0});
    // -1 can stand for "not landed" because the ball starts at x = 0 and is pushed towards
    // positive x.
    float landedAt = -1;
    for (int i = 0; i < 60; ++i) {
      engine.Step();
      // Takes the first step below 0.05, a little above the resting 0.02, so the slide includes
      // the last bit of the fall; the 0.1 limit leaves room for it.
      if (landedAt < 0 && bean->Position().y < 0.05f) landedAt = bean->Position().x;
    }
    ASSERT_GE(landedAt, 0);
    float slide = bean->Position().x - landedAt;
    if (c.controlled) EXPECT_LT(slide, 0.1f) << "stopped where it landed";
    else EXPECT_GT(slide, 0.5f) << "without it the ball rolls on";
    EXPECT_NEAR(bean->Position().y, 0.02f, 0.01f) << "resting on the floor";
  }
}

// ------------------------------------------------------------------ done looks and the way back

using CoffeeDoneTest = Rows<CoffeeTest, DoneLook>;

TEST_P(CoffeeDoneTest, ReloadedDoneTaskShowsTheLookOfItsLevelType) {
  ReloadDone(GetParam().levelType);
  EXPECT_EQ(task->mapCoffee->ActiveSelf(), GetParam().shown) << "the finished cup";
}

INSTANTIATE_TEST_SUITE_P(Types, CoffeeDoneTest, ::testing::Values(DoneLook{"Choose", 1, true}, DoneLook{"Default", 0, false}),
                         CaseName());

TEST_F(CoffeeTest, SkippedTaskShowsTheFinishedCupAtOnceAndGivesBackTheView) {
  LoadTask();
  StartGauge();
  StopAt(500);
  // Just past the 1.25 s sequence and well short of the last of the ten batches, so the skip
  // interrupts a pour that is under way.
  Seconds(1.4);  // beans pouring
  BaseAction::SkipGame("Coffee");
  EXPECT_TRUE(task->mapCoffee->ActiveSelf());
  EXPECT_FALSE(task->GetNode()->ActiveSelf());
  EXPECT_FALSE(Find("/LevelBase/Level/Coffee/PlayCamera")->ActiveInHierarchy());
  // Read after the skip. The 4 s that follow are longer than a whole pour, so one still running
  // would change the count.
  int beans = task->BeanCount();
  Seconds(4);
  EXPECT_EQ(task->BeanCount(), beans) << "the pour stopped with the task";
  EXPECT_FALSE(HasTrace("task Coffee won"));
  // A skip saves the task as done just as a win does, though no win is traced.
  EXPECT_TRUE(hf::Prefs::HasKey("MiniLevelCoffee_0"));
}

TEST_F(CoffeeTest, ViewIsTheTasksOwnWhilePlayedAndTheRoomsAgainAfterNext) {
  LoadTask();
  hf::Node* room = game->mainCamera.Get();
  EXPECT_EQ(hf::VirtualCamera::Live(), room->GetComponent<hf::VirtualCamera>());
  StartGauge();
  EXPECT_EQ(hf::VirtualCamera::Live(), Find("/LevelBase/Level/Coffee/PlayCamera")->GetComponent<hf::VirtualCamera>());
  StopAt(500);
  UntilEnd(10);
  ASSERT_TRUE(HasTrace("task Coffee won"));
  menu->NextGame();
  // Looks at 0.9 s and then at 1.1 s after Next, on either side of the 1 s handover, so a view
  // given back too early fails as well as one kept too long.
  Seconds(0.9);
  EXPECT_EQ(hf::VirtualCamera::Live(), Find("/LevelBase/Level/Coffee/PlayCamera")->GetComponent<hf::VirtualCamera>());
  Seconds(0.2);  // the level manager turns the room back 1 s after Next; the task lets go then
  EXPECT_EQ(hf::VirtualCamera::Live(), room->GetComponent<hf::VirtualCamera>());
  Seconds(1.5);
  EXPECT_FALSE(task->GetNode()->ActiveSelf());
  EXPECT_TRUE(task->mapCoffee->ActiveInHierarchy()) << "the finished cup stays in the room";
}

// ------------------------------------------------------------------ scene checks

TEST_F(CoffeeTest, PrefabsPassTheirSceneChecks) {
  LoadTask();
  EXPECT_EQ(OwnFaults(), std::vector<std::string>{});
}

using CoffeeBrokenTest = Rows<CoffeeTest, BrokenScene>;

TEST_P(CoffeeBrokenTest, ReportsWhatTheSceneGotWrong) { ExpectReported(GetParam()); }

// Each row alters one thing in the prefabs and gives the words the report must contain. An arrow
// at 450, for example, would start already inside the 400 to 600 window.
INSTANTIATE_TEST_SUITE_P(
    Faults, CoffeeBrokenTest,
    ::testing::Values(
        BrokenScene{"FewerBeansThanButtons",
                   {{".", {{"components", {{"Coffee", {{"beans", {"Templates/BeanLight", "Templates/BeanDark"}}}}}}}}},
                   "beans (one bean per bean button) holds 2, needs at least 3"},
        BrokenScene{"FewerCansThanButtons",
                   {{".", {{"components", {{"Coffee", {{"beanCans", {"Templates/CanLight"}}}}}}}}},
                   "beanCans (one can per bean button) holds 1"},
        BrokenScene{"DefaultLevelType",
                   {{".", {{"components", {{"Coffee", {{"levelInfo", {{"levelType", 0}}}}}}}}}},
                   "levelType must be Choose"},
        BrokenScene{"ArrowInsideWindow",
                   {{"CoffeeUi/Storage/Bar/Arrow", {{"components", {{"RectTransform", {{"anchoredPosition", {450, 0}}}}}}}}},
                   "left of 400"},
        BrokenScene{"UiShown", {{"CoffeeUi", {{"active", true}}}}, "coffeeUi must start hidden"},
        BrokenScene{"ChoiceOpaque",
                   {{"CoffeeUi/SwitchBeans", {{"components", {{"CanvasGroup", {{"alpha", 1}}}}}}}},
                   "switchBeans: its canvas group must start at alpha 0"},
        BrokenScene{"CupFull", {{"Cup/Coffee", {{"active", true}}}}, "gameCoffee must start hidden"},
        BrokenScene{"CameraOn", {{"PlayCamera", {{"active", true}}}}, "playCamera must start inactive"}),
    CaseName());

// ------------------------------------------------------------------ autoplay

using CoffeeAutoplayTest = AtScreenSize<CoffeeTest>;

TEST_P(CoffeeAutoplayTest, PicksBeansAndStopsInsideTheWindow) {
  LoadTask();
  ASSERT_TRUE(AutoplayWins(task, 30));
  EXPECT_TRUE(task->IsSwitchBean());
  // The arrow stays where it was stopped, so its position after the win shows that the press
  // itself fell inside the window.
  EXPECT_TRUE(Coffee::InWindow(task->storageArrow->AnchoredPosition().x));
}

INSTANTIATE_TEST_SUITE_P(Screens, CoffeeAutoplayTest, PhoneScreens(), ScreenName());

}  // namespace
