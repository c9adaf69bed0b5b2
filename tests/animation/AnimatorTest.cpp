/*
 * Drives animators frame by frame and checks which state they are in, how far it has played and
 * what it wrote to the node. Most tests build a controller from JSON or load a fixture, set
 * parameters, step the engine and then read the state, since transitions are taken during a frame.
 * Frame counts stand for time at 60 frames a second, so 30 frames are half a second, and a test
 * usually runs one or two more to be past a boundary. A registered behaviour records its hooks in
 * a log shared by the tests here.
 */
#include <functional>

#include "animation/AnimTestSupport.h"

using namespace hf;
using animtest::FakeAlpha;

namespace {

// Records the hooks it gets and, like the game's status behaviour, puts "Status" back to 1
// when its state is left.
struct HookLog {
  std::vector<std::string> calls;
};
// One log for the whole program, because the controller creates the behaviours and a test has no
// instance to ask. It keeps its entries between tests, so a test that reads it has to clear it
// first.
HookLog& Hooks() {
  static HookLog log;
  return log;
}

class ResetStatusOnExit : public StateBehaviour {
 public:
  void OnStateEnter(Animator&, const AnimatorStateInfo& s) override { Hooks().calls.push_back("enter " + s.name); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s) override {
    // Repeated updates of one state are folded into a single entry, so expected lists do not
    // depend on how many frames the state lasted.
    if (Hooks().calls.empty() || Hooks().calls.back() != "update " + s.name)
      Hooks().calls.push_back("update " + s.name);
  }
  void OnStateExit(Animator& a, const AnimatorStateInfo& s) override {
    Hooks().calls.push_back("exit " + s.name);
    // Runs while the animator is leaving the state, so the new value is there for the transitions
    // tried afterwards.
    a.SetInteger("Status", 1);
  }
};
// Makes the class known by its name, which is how a controller's "behaviours" list refers to it.
HF_REGISTER_STATE_BEHAVIOUR(ResetStatusOnExit)

class AnimatorTest : public animtest::AnimFixture {
 protected:
  Animator* MakeAnimator(const std::string& name, std::shared_ptr<AnimatorController> c) {
    Node* n = engine.CreateNode(name);
    auto* a = n->AddComponent<Animator>();
    a->SetController(std::move(c));
    return a;
  }
  // A failed load is recorded as a test failure, but the animator is still made, with a null
  // controller.
  Animator* LoadAnimator(const std::string& node, const std::string& asset) {
    std::string err;
    auto c = Assets::Load<AnimatorController>(asset, &err);
    EXPECT_TRUE(c) << err;
    return MakeAnimator(node, c);
  }
};

TEST_F(AnimatorTest, TransitionAnimatorCoversAndUncoversOnUnscaledTimeWhileTheGameIsPaused) {
  Node* root = engine.CreateNode("Transition");
  auto* curtain = root->CreateChild("Curtain")->AddComponent<FakeAlpha>();
  // Clear at the start, so that an alpha of 1 later on must have come from the animation.
  curtain->alpha = 0;
  auto* anim = root->AddComponent<Animator>();
  anim->controller = Assets::Load<AnimatorController>("transition");
  ASSERT_TRUE(anim->controller);
  anim->SetUnscaledTime(true);
  // The default state is current before any frame has run.
  EXPECT_EQ(anim->CurrentStateName(), "Idle");

  Time::SetTimeScale(0);
  anim->SetTrigger("Start");
  engine.Step();
  EXPECT_EQ(anim->CurrentStateName(), "Cover");
  EXPECT_LT(anim->CurrentNormalizedTime(), 1.0f);
  // 31 frames are about 0.517 s, just past the half second that Cover lasts.
  engine.RunFrames(31);  // 0.5 s of real time
  EXPECT_GE(anim->CurrentNormalizedTime(), 1.0f) << "played through although scaled time stands still";
  EXPECT_FLOAT_EQ(curtain->alpha, 1.0f);
  engine.RunFrames(30);
  EXPECT_EQ(anim->CurrentStateName(), "Cover") << "a non-looping state holds until a transition leaves it";
  EXPECT_FLOAT_EQ(curtain->alpha, 1.0f);

  Time::SetTimeScale(1);
  anim->SetTrigger("End");
  engine.Step();
  EXPECT_EQ(anim->CurrentStateName(), "Uncover");
  // About 0.53 s, which has to outlast Uncover and leave time for the transition back.
  engine.RunFrames(32);
  EXPECT_EQ(anim->CurrentStateName(), "Idle") << "exit time 1 takes it home";
  EXPECT_FLOAT_EQ(curtain->alpha, 0.0f);
}

TEST_F(AnimatorTest, NormalizedTimeFollowsScaledOrUnscaledTimeAtTimeScaleZero) {
  struct Case {
    bool unscaled;
    // Bounds for the normalized time, which is time played over state length: 0.533 / 0.5 is about
    // 1.07. On scaled time nothing moves, so the value must be exactly 0.
    float expectAtLeast, expectAtMost;
  };
  const Case cases[] = {
      {true, 1.0f, 1.1f},  // 0.5 s state, 0.533 s of frames
      {false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unscaled ? "unscaled" : "scaled");
    Animator* a = LoadAnimator(c.unscaled ? "U" : "S", "transition");
    a->SetUnscaledTime(c.unscaled);
    Time::SetTimeScale(0);
    a->SetTrigger("Start");
    engine.Step();
    ASSERT_EQ(a->CurrentStateName(), "Cover") << "transitions are tried even while paused";
    engine.RunFrames(32);
    EXPECT_GE(a->CurrentNormalizedTime(), c.expectAtLeast);
    EXPECT_LE(a->CurrentNormalizedTime(), c.expectAtMost);
    // The time scale is shared by everything, so it is put back before the next row loads its
    // animator.
    Time::SetTimeScale(1);
  }
}

TEST_F(AnimatorTest, ConditionsFireOnlyWhenTheyHold) {
  // Each row declares one parameter P of the given type, guards a single transition with the
  // condition, and says whether it fires after set has run.
  struct Case {
    const char* name;
    const char* type;
    const char* condition;
    std::function<void(Animator&)> set;
    bool fires;
  };
  // These return a setter that holds its own copy of v, since it is called long after the maker
  // has returned.
  auto setInt = [](int v) { return [v](Animator& a) { a.SetInteger("P", v); }; };
  auto setFloat = [](float v) { return [v](Animator& a) { a.SetFloat("P", v); }; };
  auto setBool = [](bool v) { return [v](Animator& a) { a.SetBool("P", v); }; };
  auto nothing = [](Animator&) {};
  const char* eq = R"({"parameter": "P", "mode": "Equals", "value": 2})";
  const char* ne = R"({"parameter": "P", "mode": "NotEquals", "value": 2})";
  const char* gt = R"({"parameter": "P", "mode": "Greater", "value": 2})";
  const char* lt = R"({"parameter": "P", "mode": "Less", "value": 2})";
  const char* fgt = R"({"parameter": "P", "mode": "Greater", "value": 0.5})";
  const char* flt = R"({"parameter": "P", "mode": "Less", "value": 0.5})";
  // Without a mode the condition asks for true, or for a trigger that is set. Number parameters
  // have no such default, and their conditions must name a mode.
  const char* isTrue = R"({"parameter": "P"})";
  const char* isFalse = R"({"parameter": "P", "mode": "False"})";
  // The "at" rows pin down that Greater and Less exclude the limit itself. The fractions 0.25, 0.5
  // and 0.75 are exact in binary, so the comparison at 0.5 is not blurred by rounding.
  const Case cases[] = {
      {"int equals, equal", "Int", eq, setInt(2), true},
      {"int equals, other", "Int", eq, setInt(3), false},
      {"int not-equals, equal", "Int", ne, setInt(2), false},
      {"int not-equals, other", "Int", ne, setInt(-1), true},
      {"int greater, above", "Int", gt, setInt(3), true},
      {"int greater, at", "Int", gt, setInt(2), false},
      {"int less, below", "Int", lt, setInt(1), true},
      {"int less, at", "Int", lt, setInt(2), false},
      {"float greater, above", "Float", fgt, setFloat(0.75f), true},
      {"float greater, at", "Float", fgt, setFloat(0.5f), false},
      {"float less, below", "Float", flt, setFloat(0.25f), true},
      {"float less, at", "Float", flt, setFloat(0.5f), false},
      {"bool true, set", "Bool", isTrue, setBool(true), true},
      {"bool true, unset", "Bool", isTrue, nothing, false},
      {"bool false, unset", "Bool", isFalse, nothing, true},
      {"bool false, set", "Bool", isFalse, setBool(true), false},
      {"trigger, set", "Trigger", isTrue, [](Animator& a) { a.SetTrigger("P"); }, true},
      {"trigger, unset", "Trigger", isTrue, nothing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Idle has one way out, to Target, and Target has none, so the state after a single step tells
    // whether the condition held.
    std::string json = std::string(R"({"parameters": [{"name": "P", "type": ")") + c.type +
                       R"("}], "states": [{"name": "Idle", "transitions": [{"to": "Target", "conditions": [)" +
                       c.condition + R"(]}]}, {"name": "Target"}]})";
    // Animators of earlier rows stay in the engine and are stepped too. Each has its own
    // controller and parameters, so they do not disturb this one.
    Animator* a = MakeAnimator(c.name, Controller(json));
    c.set(*a);
    engine.Step();
    EXPECT_EQ(a->CurrentStateName(), c.fires ? "Target" : "Idle");
  }
}

TEST_F(AnimatorTest, AllConditionsOfATransitionMustHold) {
  Animator* a = MakeAnimator("Both", Controller(R"({
    "parameters": [{"name": "Armed", "type": "Bool"}, {"name": "Fire", "type": "Trigger"}],
    "states": [{"name": "Idle", "transitions": [{"to": "Shot", "conditions": [
                 {"parameter": "Armed"}, {"parameter": "Fire"}]}]},
               {"name": "Shot"}]})"));
  a->SetTrigger("Fire");
  engine.RunFrames(3);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  // GetBool also reads a trigger, and tells whether it is still waiting to be used.
  EXPECT_TRUE(a->GetBool("Fire")) << "a transition that did not fire uses up nothing";
  // The trigger has been waiting since before the three frames, so arming alone now completes the
  // transition, which then uses it up.
  a->SetBool("Armed", true);
  engine.Step();
  EXPECT_EQ(a->CurrentStateName(), "Shot");
  EXPECT_FALSE(a->GetBool("Fire"));
}

TEST_F(AnimatorTest, TriggerIsUsedUpOnceAndWaitsUntilATransitionTakesIt) {
  Animator* a = MakeAnimator("Steps", Controller(R"({
    "parameters": [{"name": "Go", "type": "Trigger"}],
    "states": [{"name": "Idle", "transitions": [{"to": "A", "conditions": [{"parameter": "Go"}]}]},
               {"name": "A", "length": 0.5,
                "transitions": [{"to": "B", "exitTime": 1, "conditions": [{"parameter": "Go"}]}]},
               {"name": "B"}]})"));
  a->SetTrigger("Go");
  engine.Step();
  EXPECT_EQ(a->CurrentStateName(), "A");
  // 40 frames are about 0.67 s, so A's exit time has passed. The transition to B still lacks its
  // trigger, which the step into A used up.
  engine.RunFrames(40);
  EXPECT_EQ(a->CurrentStateName(), "A") << "one trigger moves one transition, not two";

  // Play starts A again from its beginning. Otherwise its exit time would already be behind it,
  // and the new trigger would be taken at once.
  a->Play("A");
  a->SetTrigger("Go");
  engine.RunFrames(20);  // 0.33 s of a 0.5 s state
  EXPECT_EQ(a->CurrentStateName(), "A");
  EXPECT_TRUE(a->GetBool("Go")) << "still set while the exit time is not reached";
  // 20 + 11 = 31 frames, about 0.517 s, which is past the end of the 0.5 s state.
  engine.RunFrames(11);
  EXPECT_EQ(a->CurrentStateName(), "B");
  EXPECT_FALSE(a->GetBool("Go"));

  a->Play("A");
  a->SetTrigger("Go");
  // Withdraws the trigger before a frame could use it, so A's exit time passes with no transition.
  a->ResetTrigger("Go");
  engine.RunFrames(40);
  EXPECT_EQ(a->CurrentStateName(), "A");
}

TEST_F(AnimatorTest, ExitTimeOnALoopComesRoundEachCycle) {
  Animator* a = MakeAnimator("Loop", Controller(R"({
    "parameters": [{"name": "Leave", "type": "Bool"}],
    "states": [{"name": "Loop", "loop": true, "length": 1,
                "transitions": [{"to": "Next", "exitTime": 0.5, "conditions": [{"parameter": "Leave"}]}]},
               {"name": "Next"}]})"));
  // Exit points lie at 0.5, 1.5 and so on. Leave is set at 0.7, too late for the first one; 42 +
  // 45 = 87 frames reach 1.45, still short of the second, and 93 frames reach 1.55, past it.
  engine.RunFrames(42);  // normalized 0.7: this cycle's exit point has passed
  a->SetBool("Leave", true);
  engine.RunFrames(45);  // 1.45
  EXPECT_EQ(a->CurrentStateName(), "Loop");
  EXPECT_GT(a->CurrentNormalizedTime(), 1.0f) << "a loop's normalized time counts the cycles";
  engine.RunFrames(6);  // 1.55
  EXPECT_EQ(a->CurrentStateName(), "Next");
}

TEST_F(AnimatorTest, AnyStateTransitionsGoFirstAndDoNotRestartTheirOwnTarget) {
  Hooks().calls.clear();
  Animator* a = LoadAnimator("Hand", "hand");
  EXPECT_EQ(a->CurrentStateName(), "Rest");
  a->SetInteger("Status", 1);
  engine.RunFrames(90);
  EXPECT_EQ(a->CurrentStateName(), "Hold");
  // A transition that restarted Hold on each frame would keep its normalized time near 0. The 90
  // frames have to show up as uninterrupted play.
  EXPECT_GT(a->CurrentNormalizedTime(), 1.4f) << "Status stays 1, yet Hold was not re-entered";

  a->SetInteger("Status", 2);
  engine.Step();
  EXPECT_EQ(a->CurrentStateName(), "Knock");
  a->SetInteger("Status", 0);
  // One step only: leaving Knock runs the exit hook, which sets Status to 1, and a further frame
  // could move on to Hold.
  engine.Step();
  EXPECT_EQ(a->CurrentStateName(), "Rest") << "an any-state transition wins over the state's exit-time one";
}

TEST_F(AnimatorTest, StateExitHookPutsStatusBackSoAOneShotPlaysOnce) {
  // The log is shared, and earlier tests have used the same hand controller.
  Hooks().calls.clear();
  Animator* a = LoadAnimator("Hand2", "hand");
  a->SetInteger("Status", 2);
  engine.Step();
  EXPECT_EQ(a->CurrentStateName(), "Knock");
  // 16 frames are about 0.267 s, one more than the 15 that make exactly 0.25 s.
  engine.RunFrames(16);  // 0.25 s: Knock reaches its exit time
  EXPECT_EQ(a->CurrentStateName(), "Hold");
  // Nobody but the exit hook has written 1 here. With Status left at 2, the any-state transition
  // would send the hand back to Knock.
  EXPECT_EQ(a->GetInteger("Status"), 1);
  engine.RunFrames(30);
  EXPECT_EQ(a->CurrentStateName(), "Hold");
  // Knock is entered once in the whole run. Rest and Hold leave no entries, since the behaviour is
  // attached to neither.
  EXPECT_EQ(Hooks().calls, (std::vector<std::string>{"enter Knock", "update Knock", "exit Knock"}));
}

TEST_F(AnimatorTest, BlendMovesFromTheStateLeftToTheStateEntered) {
  Node* n = engine.CreateNode("Blend");
  auto* a = n->AddComponent<Animator>();
  // Both states set the position, at x 0 and x 10, but only Right sets the scale. This gives the
  // blend one property with two sources and one with a single source.
  a->SetController(Controller(R"({
    "parameters": [{"name": "Go", "type": "Trigger"}],
    "states": [
      {"name": "Left", "loop": true, "clip": {"length": 1, "tracks": [
        {"property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
       "transitions": [{"to": "Right", "duration": 0.5, "conditions": [{"parameter": "Go"}]}]},
      {"name": "Right", "loop": true, "clip": {"length": 1, "tracks": [
        {"property": "localPosition", "keys": [{"time": 0, "value": [10, 0, 0]}]},
        {"property": "localScale", "keys": [{"time": 0, "value": [3, 3, 3]}]}]}}]})"));
  // Lets Left play a frame first, so that there is a pose to blend from.
  engine.Step();
  a->SetTrigger("Go");
  engine.Step();
  EXPECT_EQ(a->CurrentStateName(), "Right") << "the state entered is current from the start of the blend";
  EXPECT_TRUE(a->IsInTransition());
  // Halfway through the blend the weight is 0.25 / 0.5 = 0.5. Position x is 0 + (10 - 0) * 0.5 =
  // 5, and scale x starts from the node's own 1, giving 1 + (3 - 1) * 0.5 = 2.
  engine.RunFrames(15);  // 0.25 s into 0.5 s
  EXPECT_NEAR(n->LocalPosition().x, 5.0f, 0.01f);
  EXPECT_NEAR(n->LocalScale().x, 2.0f, 0.01f) << "what only the entered state animates moves from where it stood";
  // 15 + 16 = 31 frames, about 0.517 s, so the half-second blend is over and Right alone sets the
  // pose.
  engine.RunFrames(16);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_FLOAT_EQ(n->LocalPosition().x, 10.0f);
}

TEST_F(AnimatorTest, ReenablingStartsAfreshUnlessKeptOnDisable) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "reset");
    Animator* a = LoadAnimator(keep ? "KeptHand" : "ResetHand", "hand");
    a->keepStateOnDisable = keep;
    a->SetInteger("Status", 1);
    engine.Step();
    ASSERT_EQ(a->CurrentStateName(), "Hold");
    // Switched off and on with no frame between, so what is read next is the effect of disabling
    // and enabling alone.
    a->GetNode()->SetActive(false);
    a->GetNode()->SetActive(true);
    EXPECT_EQ(a->CurrentStateName(), keep ? "Hold" : "Rest");
    // A reset puts the parameters back to their starting values as well as the state. With Status
    // still at 1, the next frame would lead straight back to Hold.
    EXPECT_EQ(a->GetInteger("Status"), keep ? 1 : 0);
  }
}

// Sets a trigger from its own Awake, before the animator beside it has been enabled.
class EarlyStarter : public Component {
 protected:
  // Finds its animator through the node, so it works whichever of the two components was added
  // first.
  void Awake() override { GetNode()->GetComponent<Animator>()->SetTrigger("Start"); }
};

TEST_F(AnimatorTest, ParametersSetBeforeTheAnimatorIsEnabledAreKept) {
  // The node is built inside a scene that is not yet active, so the components wake together when
  // the scene is activated rather than one by one as they are added.
  auto scene = engine.NewScene("S", 1);
  Node* n = scene->CreateRoot("Early");
  auto* a = n->AddComponent<Animator>();
  a->controller = Assets::Load<AnimatorController>("transition");
  n->AddComponent<EarlyStarter>();
  engine.ActivateScene(std::move(scene));
  engine.Step();
  EXPECT_EQ(a->CurrentStateName(), "Cover");

  auto scene2 = engine.NewScene("S2", 2);
  Node* m = scene2->CreateRoot("Early2");
  // The same set-up with the components in the opposite order, so the trigger's survival does not
  // depend on which of them wakes first.
  m->AddComponent<EarlyStarter>();
  auto* b = m->AddComponent<Animator>();
  b->controller = Assets::Load<AnimatorController>("transition");
  engine.ActivateScene(std::move(scene2));
  engine.Step();
  EXPECT_EQ(b->CurrentStateName(), "Cover");
}

TEST_F(AnimatorTest, UnknownParameterOrStateIsReportedOnceAndIgnored) {
  Animator* a = LoadAnimator("Unknowing", "hand");
  a->SetInteger("Nope", 3);
  // A second write and a read of the same unknown name add no further lines. Reading it gives 0.
  a->SetInteger("Nope", 4);
  EXPECT_EQ(a->GetInteger("Nope"), 0);
  a->SetTrigger("Status");  // an int, not a trigger
  a->Play("Nowhere");
  engine.Step();
  EXPECT_EQ(a->CurrentStateName(), "Rest");
  // One line each for Nope, Status and Nowhere, in the order in which they were first used
  // wrongly.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("/Unknowing"), std::string::npos);
  EXPECT_NE(errors[0].find("\"Nope\""), std::string::npos);
  EXPECT_NE(errors[1].find("\"Status\""), std::string::npos);
  EXPECT_NE(errors[2].find("\"Nowhere\""), std::string::npos);

  Node* bare = engine.CreateNode("NoController");
  // An animator without a controller has no parameters, so the write is reported with the node's
  // path and otherwise ignored.
  bare->AddComponent<Animator>()->SetBool("Run", true);
  engine.Step();
  EXPECT_TRUE(AnyErrorContains("/NoController"));
}

TEST_F(AnimatorTest, BadControllerFilesNameTheFileAndThePlace) {
  // The expected text is a fragment of the message. The file name at its front is checked
  // separately for every row.
  struct Case {
    const char* json;
    const char* expect;
  };
  // A clip may be written out in place or named. A named one is read from the animations folder,
  // so its message carries the clip's own file and place behind the controller's name.
  const Case cases[] = {
      {R"({"states": []})", "states: expected a list of at least one state"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
       "states[0] \"A\".transitions[0]: to: no state \"B\""},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "X"}]}]}]})",
       "conditions[0]: no parameter \"X\""},
      {R"({"parameters": [{"name": "N", "type": "Int"}],
           "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "N", "mode": "True"}]}]}]})",
       "mode \"True\" cannot test the Int parameter \"N\""},
      {R"({"parameters": [{"name": "N", "type": "Int"}],
           "states": [{"name": "A"}], "anyState": [{"to": "A", "conditions": [{"parameter": "N"}]}]})",
       "anyState[0].conditions[0]: mode: missing"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})", "needs conditions or an exit time"},
      {R"({"parameters": [{"name": "P", "type": "Colour"}], "states": [{"name": "A"}]})",
       "parameters[0]: type: expected Int, Float, Bool or Trigger"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1]: a second state \"A\""},
      {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]}}]})",
       "states[0] \"A\": clip: tracks[0]: property"},
      {R"({"states": [{"name": "A", "clip": "broken"}]})", "animations/broken.json: tracks[0].keys[1]: time"},
      {R"({"states": [{"name": "A", "clip": "missing"}]})", "animations/missing.json: cannot open the file"},
      {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState: no state \"B\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string err;
    EXPECT_FALSE(AnimatorController::FromJson(Json::parse(c.json), "ctl.json", err));
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the file name.
    EXPECT_EQ(err.rfind("ctl.json: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
  }

  std::string err;
  // A controller that cannot be opened gives null as well, and the message names the path made
  // from the asset name.
  EXPECT_FALSE(Assets::Load<AnimatorController>("absent", &err));
  EXPECT_NE(err.find("animators/absent.json: cannot open the file"), std::string::npos) << err;
}

TEST_F(AnimatorTest, UnknownBehaviourIsReportedAndTheStateStillLoads) {
  std::string err;
  // An unknown behaviour goes to the log rather than to err, because it does not stop the
  // controller from loading.
  auto c = AnimatorController::FromJson(
      Json::parse(R"({"states": [{"name": "A", "behaviours": ["NoSuchThing", "ResetStatusOnExit"]}]})"), "b.json",
      err);
  ASSERT_TRUE(c) << err;
  // The unknown name is left out of the state and the known one after it is kept, so one bad entry
  // does not cost the rest of the list.
  EXPECT_EQ(c->states[0].behaviours, std::vector<std::string>{"ResetStatusOnExit"});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("b.json: states[0] \"A\": no state behaviour named \"NoSuchThing\""), std::string::npos)
      << errors[0];
}

}  // namespace
