// The covering transition: time stopped while covered, one transition at a
// time, every tween gone without its completion once the new scene is in.

#include "BootTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/TransitionAnim.h"

namespace {

using boottest::BootTest;

constexpr int kHub = 3;
constexpr int kTarget = 4;
constexpr float kCoverSeconds = 0.5f;  // the fixture animator's covering state

class TransitionTest : public BootTest {
 protected:
  void SetUp() override {
    BootTest::SetUp();
    hf::SceneManager::Get().LoadScene(kHub);
    engine->Step();
    transition = TransitionAnim::Instance();
    ASSERT_NE(transition, nullptr);
    trace.clear();
  }
  hf::Animator* Anim() const { return transition->GetComponent<hf::Animator>(); }
  float CurtainAlpha() const { return transition->GetNode()->Find("Curtain")->GetComponent<hf::CanvasGroup>()->alpha; }

  TransitionAnim* transition = nullptr;
};

TEST_F(TransitionTest, StopsTimeWhileCoveringAndUncoversOverTheNewScene) {
  EXPECT_TRUE(transition->LoadAble());
  EXPECT_TRUE(Anim()->UnscaledTime()) << "the cover has to move while time is stopped";
  double start = Now();
  transition->LoadScene(kTarget);
  EXPECT_FALSE(transition->LoadAble());
  EXPECT_EQ(hf::Time::TimeScale(), 0);
  bool arrived = StepUntil([this] { return ActiveScene() == "Target"; }, 3, [this] {
    if (ActiveScene() != "Target") {
      EXPECT_EQ(hf::Time::TimeScale(), 0) << "at " << Now();
      EXPECT_FALSE(transition->LoadAble());
    }
  });
  ASSERT_TRUE(arrived);
  // The scene is let in only once the cover has played through, in the same frame as "End".
  EXPECT_GE(Now() - start, kCoverSeconds);
  EXPECT_FLOAT_EQ(CurtainAlpha(), 1);
  EXPECT_EQ(hf::Time::TimeScale(), 1);
  EXPECT_TRUE(transition->LoadAble());
  EXPECT_EQ(Anim()->CurrentStateName(), "Uncover");
  EXPECT_EQ(TransitionAnim::Instance(), transition) << "it lives on across the change";

  StepUntil([] { return false; }, kCoverSeconds + 0.1);
  EXPECT_FLOAT_EQ(CurtainAlpha(), 0);
  EXPECT_EQ(Anim()->CurrentStateName(), "Idle");
}

TEST_F(TransitionTest, ASecondRequestDuringATransitionIsDropped) {
  transition->LoadScene(kTarget);
  engine->Step();
  transition->LoadScene(kHub);  // the build button pressed again
  ASSERT_TRUE(StepUntil([this] { return ActiveScene() == "Target"; }, 3));
  StepUntil([] { return false; }, 2);
  std::vector<std::string> scenes;
  for (auto& l : trace)
    if (l.text.rfind("scene ", 0) == 0) scenes.push_back(l.text);
  EXPECT_EQ(scenes, std::vector<std::string>{"scene 4 Target"});

  // Idle again: the next request goes through.
  transition->LoadScene(kHub);
  EXPECT_TRUE(StepUntil([this] { return ActiveScene() == "Hub"; }, 3));
}

TEST_F(TransitionTest, EveryTweenIsKilledWithoutItsCompletionWhenTheSceneIsLetIn) {
  // On a node that survives the change, so only the transition can stop it.
  hf::Node* keeper = engine->CreateNode("Keeper");
  hf::DontDestroyOnLoad(keeper);
  int completions = 0;
  hf::Tweens::MoveLocalX(keeper, 10, 5).SetUnscaledTime().SetEase(hf::Ease::Linear).OnComplete([&] { ++completions; });
  hf::Tweens::Scale(keeper, 3, 5).OnComplete([&] { ++completions; });  // scaled: frozen while covered
  float value = 0;
  hf::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1, 5).SetUnscaledTime().OnComplete([&] {
    ++completions;
  });

  transition->LoadScene(kTarget);
  ASSERT_TRUE(StepUntil([this] { return ActiveScene() == "Target"; }, 3));
  float x = keeper->LocalPosition().x;
  EXPECT_GT(x, 0) << "the unscaled tween ran while covered";
  EXPECT_EQ(hf::Tweens::KillAll(), 0) << "nothing is left running";

  StepUntil([] { return false; }, 6);
  EXPECT_EQ(completions, 0);
  EXPECT_FLOAT_EQ(keeper->LocalPosition().x, x) << "a killed tween stays where it was";
  EXPECT_LT(value, 1);
}

TEST_F(TransitionTest, ASceneThatCannotLoadUncoversAndRestartsTime) {
  transition->LoadScene(99);
  StepUntil([] { return false; }, 0.2);
  EXPECT_EQ(ActiveScene(), "Hub");
  EXPECT_EQ(hf::Time::TimeScale(), 1);
  EXPECT_TRUE(transition->LoadAble());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("scene 99"), std::string::npos) << errors[0];
}

TEST_F(TransitionTest, ASecondTransitionAnimInTheNewSceneGoesAndTheFirstStays) {
  // The hub itself carries one: loading it again brings a duplicate.
  transition->LoadScene(kHub);
  ASSERT_TRUE(StepUntil([this] { return TraceTimes("scene 3 Hub").size() == 1; }, 3));
  engine->Step();
  EXPECT_EQ(TransitionAnim::Instance(), transition);
  int kept = 0;
  for (hf::Scene* s : {&engine->ActiveScene(), &engine->PersistentScene()})
    for (int i = 0; i < s->RootCount(); ++i) kept += s->GetRoot(i)->Name() == "Transition";
  EXPECT_EQ(kept, 1);
}

}  // namespace
