/*
 * Moves nodes and plain values with tweens, steps the engine a known number of frames, then checks
 * the values, handles and callbacks. Timings rest on a frame of 1/60 second, so a one-second tween
 * is still short of its end after 59 frames and lands on the 60th. Tests start tweens through
 * Tweens, steer them through the returned handle, and read the manager's counts where it matters
 * which tweens still live.
 */
#include <gtest/gtest.h>

#include "TweenSupport.h"

using namespace hf;
using hftest::Fader;
using hftest::Near;
using hftest::TweenTest;

namespace {

TEST_F(TweenTest, AMoveLandsOnItsTargetOnItsLastFrameAndCompletesOnce) {
  int completed = 0;
  Tween t = Tweens::Move(node, {1, 2, 3}, 1).OnComplete([&] { ++completed; });
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_FLOAT_EQ(t.Duration(), 1);

  engine.RunFrames(59);
  EXPECT_FALSE(Near(node->Position(), {1, 2, 3}));
  EXPECT_EQ(completed, 0);
  EXPECT_NEAR(t.Elapsed(), 59.0f / 60, 1e-4f);

  engine.Step();
  // Exact equality is meant: the last frame must write the target itself, not an eased value close
  // to it.
  EXPECT_EQ(node->Position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive()) << "done and not kept";

  Run(1);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, OneAxisMovesOfOneNodeLeaveEachOthersAxesAlone) {
  Node* parent = engine.CreateNode("Parent");
  parent->SetLocalPosition({10, 0, 0});
  Node* child = parent->CreateChild("Child");
  child->SetLocalPosition({0, 0, 4});
  // The child starts at world (10, 0, 4). MoveLocalY works in local space and MoveX in world
  // space, so halfway gives y 3 / 2 = 1.5 and x 10 + (12 - 10) / 2 = 11. A tween that wrote the
  // whole position would undo the other's axis.
  Tweens::MoveLocalY(child, 3, 1).SetEase(Ease::Linear);
  Tweens::MoveX(child, 12, 1).SetEase(Ease::Linear);
  engine.RunFrames(30);
  EXPECT_TRUE(Near(child->Position(), {11, 1.5f, 4})) << "halfway, each on its own axis";
  engine.RunFrames(30);
  EXPECT_TRUE(Near(child->LocalPosition(), {2, 3, 4})) << "the world move lands in the parent's space";
}

// Makes its tween from inside Update and notes the frame, so the test can count how long a tween
// born mid-frame takes.
class Maker : public Component {
 public:
  Tween made;
  int64_t frameMade = 0;

 protected:
  void Update() override {
    if (made.IsValid()) return;
    frameMade = Time::FrameCount();
    made = Tweens::MoveLocalX(GetNode(), 1, 1);
  }
};

TEST_F(TweenTest, ATweenMadeDuringUpdateCountsFromTheEndOfThatFrame) {
  auto* maker = node->AddComponent<Maker>();
  engine.Step();
  ASSERT_TRUE(maker->made.IsValid());
  // The frame that made the tween does not advance it. Counting that frame would end the tween
  // after 59 more frames instead of 60.
  EXPECT_EQ(node->LocalPosition().x, 0);
  engine.RunFrames(59);
  EXPECT_TRUE(maker->made.IsActive());
  engine.Step();
  EXPECT_FALSE(maker->made.IsActive());
  EXPECT_EQ(Time::FrameCount() - maker->frameMade, 60);
}

enum class KillWay { Handle, Id, Target, All };

struct KillCase {
  const char* name;
  KillWay way;
  // Also the expected value of the bystander's completion flag.
  bool otherSurvives;
};

TEST_F(TweenTest, AKilledTweenStopsWhereItIsAndRunsNoCompletion) {
  const KillCase cases[] = {
      {"handle", KillWay::Handle, true},
      {"id", KillWay::Id, true},
      {"target", KillWay::Target, true},
      {"all", KillWay::All, false},
  };
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* walker = engine.CreateNode("Walker");
    Node* bystander = engine.CreateNode("Bystander");
    bool completed = false, otherCompleted = false;
    Tween t = Tweens::MoveLocalX(walker, 10, 1)
                  .SetEase(Ease::Linear)
                  .SetId("Walk")
                  .OnComplete([&] { completed = true; });
    // Has its own node and id, so a kill by id or target has something to leave alone. Its 2
    // seconds end inside the later Run(2), which brings it to 2.5.
    Tween other = Tweens::MoveLocalX(bystander, 10, 2).SetId("Other").OnComplete([&] { otherCompleted = true; });
    Run(0.5);
    switch (c.way) {
      case KillWay::Handle: t.Kill(); break;
      case KillWay::Id: EXPECT_EQ(Tweens::Kill("Walk"), 1); break;
      case KillWay::Target: EXPECT_EQ(Tweens::Kill(walker), 1); break;
      case KillWay::All: EXPECT_EQ(Tweens::KillAll(), 2); break;
    }
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(walker->LocalPosition().x, 5, 1e-3f) << "stopped where it was";
    Run(2);
    EXPECT_NEAR(walker->LocalPosition().x, 5, 1e-3f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(otherCompleted, c.otherSurvives);
    // Leaves nothing running into the next case, whose KillAll must count exactly 2.
    Tweens::KillAll();
  }
}

TEST_F(TweenTest, KillingWithCompleteJumpsToTheEndFirst) {
  bool completed = false;
  Tweens::MoveLocalX(node, 10, 1).SetId("Walk").OnComplete([&] { completed = true; });
  Run(0.25);
  // True asks for the end state first: x jumps to 10 and the completion runs, where a plain kill
  // does neither.
  Tweens::Kill("Walk", true);
  EXPECT_EQ(node->LocalPosition().x, 10);
  EXPECT_TRUE(completed);
}

TEST_F(TweenTest, RelativeTargetsAddToTheValueWhereItStandsAfterTheDelay) {
  node->SetLocalPosition({0, 0, 1});
  Tweens::MoveLocalZ(node, -2, 0.5f).SetRelative().SetDelay(0.5f);
  Run(0.25);
  // Something else moves it while the tween still waits.
  node->SetLocalPosition({0, 0, 4});
  Run(1);
  // The start is read when the delay ends, so 4 - 2 = 2. Read at creation it would give 1 - 2 =
  // -1.
  EXPECT_NEAR(node->LocalPosition().z, 2, 1e-5f);

  Node* hand = engine.CreateNode("Hand");
  hand->SetPosition({1, 1, 1});
  Tweens::Move(hand, {0.7f, 0, -4}, 0.5f).SetRelative();
  Run(0.5);
  EXPECT_TRUE(Near(hand->Position(), {1.7f, 1, -3}));
}

// Expected x of a one-second linear move from 0 to 1. At 1.25 s the second loop is a quarter done:
// Restart gives 0.25, Yoyo is on its way back at 1 - 0.25 = 0.75, and Incremental adds the
// finished loop for 1.25.
struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  float at[4];  // x at 0.5, 1.25, 2.25 and 3 seconds
  bool activeAfter;
};

TEST_F(TweenTest, LoopsRestartPingPongOrCarryOn) {
  const LoopCase cases[] = {
      {"restart", LoopType::Restart, 3, {0.5f, 0.25f, 0.25f, 1}, false},
      {"yoyo", LoopType::Yoyo, 3, {0.5f, 0.75f, 0.25f, 1}, false},
      {"endless yoyo", LoopType::Yoyo, -1, {0.5f, 0.75f, 0.25f, 1}, true},
      {"incremental", LoopType::Incremental, 3, {0.5f, 1.25f, 2.25f, 3}, false},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = engine.CreateNode(c.name);
    Tween t = Tweens::MoveLocalX(n, 1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    Run(0.5);
    EXPECT_NEAR(n->LocalPosition().x, c.at[0], 1e-4f);
    Run(0.75);
    EXPECT_NEAR(n->LocalPosition().x, c.at[1], 1e-4f);
    Run(1);
    EXPECT_NEAR(n->LocalPosition().x, c.at[2], 1e-4f);
    Run(0.75);
    EXPECT_NEAR(n->LocalPosition().x, c.at[3], 1e-4f);
    Run(5);
    EXPECT_EQ(t.IsActive(), c.activeAfter);
  }
}

// A tween played frame by frame, and at each frame a fresh copy sent straight to
// that time (Goto), must agree, across loop ends and after a jump back.
TEST_F(TweenTest, PlayedAndSoughtLoopsAgreeAtEveryFrame) {
  for (LoopType type : {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental}) {
    SCOPED_TRACE(static_cast<int>(type));
    Node* played = engine.CreateNode("Played");
    Node* sought = engine.CreateNode("Sought");
    Tween a = Tweens::MoveLocalX(played, 1, 0.5f).SetEase(Ease::Linear).SetLoops(5, type);
    for (int frame = 0; frame < 150; ++frame) {
      engine.Step();
      // By now a has run 101 / 60 = 1.68 s, in its fourth loop. The jump to 0.2 s also keeps it
      // from reaching its 2.5 s end within the 150 frames.
      if (frame == 100) a.Goto(0.2f, true);  // back three loops, and on
      float at = a.Elapsed();
      // The fresh tween takes its start from the node, so the node must be back at 0 or the copies
      // would build on each other.
      sought->SetLocalPosition({});
      Tween b = Tweens::MoveLocalX(sought, 1, 0.5f).SetEase(Ease::Linear).SetLoops(5, type).Pause();
      b.Goto(at);
      b.Kill();
      ASSERT_NEAR(played->LocalPosition().x, sought->LocalPosition().x, 1e-4f) << "frame " << frame << " at " << at;
    }
  }
}

TEST_F(TweenTest, EndlessYoyoSweepsBetweenItsStartAndTarget) {
  // The power gauge's arrow: from its scene position to 945 and back, for ever.
  float x = 100, lowest = 1e9f, highest = -1e9f;
  Tweens::To([&] { return x; }, [&](float v) { x = v; }, 945, 2).SetDelay(0.8f).SetLoops(-1, LoopType::Yoyo);
  // 20 s less the 0.8 s delay leave 9.6 sweeps of 2 s, so both turns come round several times and
  // an overshoot at one of them would show.
  for (int i = 0; i < 60 * 20; ++i) {
    engine.Step();
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
  }
  EXPECT_NEAR(lowest, 100, 1e-3f);
  EXPECT_NEAR(highest, 945, 1e-3f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
  Node* frozen = engine.CreateNode("Frozen");
  Tween scaled = Tweens::MoveLocalX(frozen, 1, 0.5f);
  Tween unscaled = Tweens::MoveLocalX(node, 1, 0.5f).SetUnscaledTime();
  Time::SetTimeScale(0);
  Run(1);
  EXPECT_EQ(node->LocalPosition().x, 1);
  EXPECT_FALSE(unscaled.IsActive());
  EXPECT_EQ(frozen->LocalPosition().x, 0);
  // A time scale of 0 stalls the tween without pausing it, so it still counts as playing.
  EXPECT_TRUE(scaled.IsPlaying());

  Time::SetTimeScale(1);
  Run(0.5);
  EXPECT_EQ(frozen->LocalPosition().x, 1);
}

TEST_F(TweenTest, ATweenWhoseNodeIsDestroyedIsKilledSilently) {
  Node* parent = engine.CreateNode("Parent");
  Node* child = parent->CreateChild("Child");
  bool completed = false;
  Tween t = Tweens::MoveLocalX(child, 1, 1).OnComplete([&] { completed = true; });
  Run(0.25);
  engine.Destroy(parent);
  Run(2);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TweenTest, AValueTweenDiesWithItsTarget) {
  auto* fader = engine.CreateNode("Panel")->AddComponent<Fader>();
  bool completed = false;
  Tween fade = Tweens::Fade(fader, 0, 1).OnComplete([&] { completed = true; });
  Run(0.5);
  EXPECT_LT(fader->alpha, 1);
  EXPECT_TRUE(Tweens::IsTweening(fader));
  // Destroys the component but keeps its node, so the tween has to follow the component's life,
  // not the node's.
  engine.Destroy(fader);
  Run(1);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(completed);

  // A getter and setter tied to a component by SetTarget go with it the same way.
  auto* other = engine.CreateNode("Other")->AddComponent<Fader>();
  // The lambdas hold a raw pointer. SetTarget ties the tween to the component; without that tie
  // they would go on using it after the destroy.
  Tween t = Tweens::To([other] { return other->alpha; }, [other](float a) { other->alpha = a; }, 0, 1)
                .SetTarget(other);
  Run(0.25);
  engine.Destroy(other->GetNode());
  Run(1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, AKeptTweenPlaysBackToItsStartAndForwardAgain) {
  int starts = 0, completes = 0, rewinds = 0;
  Tween slide = Tweens::MoveLocalY(node, 4, 0.5f)
                    .SetAutoKill(false)
                    .OnStart([&] { ++starts; })
                    .OnComplete([&] { ++completes; })
                    .OnRewind([&] { ++rewinds; })
                    .Pause();
  Run(1);
  EXPECT_EQ(starts, 0) << "made paused, it waits";
  slide.PlayForward();
  Run(0.5);
  EXPECT_EQ(node->LocalPosition().y, 4);
  EXPECT_TRUE(slide.IsActive());
  EXPECT_TRUE(slide.IsComplete());

  slide.PlayForward();  // already at its end: nothing happens
  Run(0.1);
  EXPECT_EQ(completes, 1);

  slide.PlayBackwards();
  Run(0.5);
  EXPECT_EQ(node->LocalPosition().y, 0);
  EXPECT_EQ(rewinds, 1);
  EXPECT_FALSE(slide.IsPlaying());

  slide.PlayForward();
  Run(0.5);
  EXPECT_EQ(node->LocalPosition().y, 4);
  // Going all the way back to the start arms OnStart again.
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, RestartGoesBackToTheStartValuesItFirstRead) {
  // The barbell swing: every restart begins from the same place, wherever the node is.
  Tween swing = Tweens::MoveLocalX(node, -0.7f, 1.5f).SetLoops(-1, LoopType::Yoyo).SetAutoKill(false).Pause();
  node->SetLocalPosition({0.3f, 0, 0});
  swing.Restart();
  Run(0.75);
  float midway = node->LocalPosition().x;
  Run(0.5);
  node->SetLocalPosition({5, 0, 0});
  // A restart that read the node again would begin at 5, and x would still be near 5 one frame
  // later.
  swing.Restart();
  engine.Step();
  EXPECT_LT(node->LocalPosition().x, 0.3f);
  // Step already spent one frame, so this makes up the same 0.75 s at which midway was read.
  Run(0.75 - 1.0 / 60);
  EXPECT_NEAR(node->LocalPosition().x, midway, 1e-4f);
}

TEST_F(TweenTest, APausedTweenResumesWhereItStood) {
  Tween t = Tweens::MoveLocalX(node, 1, 1).SetEase(Ease::Linear);
  Run(0.5);
  t.Pause();
  Run(1);
  EXPECT_NEAR(node->LocalPosition().x, 0.5f, 1e-4f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Run(0.5);
  EXPECT_EQ(node->LocalPosition().x, 1);
}

TEST_F(TweenTest, ATimerIsAScaleToOneUsedForItsCompletion) {
  bool done = false;
  Tweens::Timer(node, 0.5f).OnComplete([&] { done = true; });
  Run(0.5 - 1.0 / 60);
  EXPECT_FALSE(done);
  engine.Step();
  EXPECT_TRUE(done);
  EXPECT_EQ(node->LocalScale(), Vector3::One());
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweens) {
  Node* a = engine.CreateNode("A");
  Node* b = engine.CreateNode("B");
  bool bCompleted = false;
  // The first completion kills everything else in the same frame and starts a new tween.
  Tween next;
  // Both moves end on the same frame. This one is made first, and the test relies on its
  // completion running first, so that KillAll catches b's move before it completes.
  Tweens::MoveLocalX(a, 1, 0.5f).OnComplete([&] {
    Tweens::KillAll();
    next = Tweens::MoveLocalY(a, 1, 0.5f);
  });
  Tweens::MoveLocalX(b, 1, 0.5f).OnComplete([&] { bCompleted = true; });
  Run(0.5);
  EXPECT_FALSE(bCompleted);
  EXPECT_TRUE(next.IsActive());
  Run(0.5);
  EXPECT_EQ(a->LocalPosition().y, 1);

  // A tween that kills itself in its own update stops there.
  int updates = 0;
  // Declared before the tween is made because the callback captures it by reference.
  Tween self;
  self = Tweens::MoveLocalZ(b, 1, 1).OnUpdate([&] {
    if (++updates == 3) self.Kill();
  });
  Run(1);
  EXPECT_EQ(updates, 3);
}

TEST_F(TweenTest, BadArgumentsAreReportedAndChangeNothing) {
  Tween none = Tweens::Move(nullptr, {1, 1, 1}, 1).SetEase(Ease::OutBack).OnComplete([] { FAIL(); });
  EXPECT_FALSE(none.IsValid());
  none.Restart();
  EXPECT_FALSE(Tweens::ShakeRotation(nullptr, 1, 5).IsValid());
  EXPECT_FALSE(Tweens::Timer(nullptr, 1).IsValid());
  // One error for each of the three calls given a null node; the chained setters and Restart on
  // the invalid handle add none.
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("no node"), std::string::npos) << errors[0];

  errors.clear();
  bool done = false;
  Tweens::MoveLocalX(node, 2, -1).OnComplete([&] { done = true; });
  engine.Step();
  EXPECT_TRUE(done) << "a duration that is not a time finishes at once";
  EXPECT_EQ(node->LocalPosition().x, 2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("-1"), std::string::npos) << errors[0];
  Run(1);
}

TEST_F(TweenTest, CountsSeeOnlyLiveTopLevelTweens) {
  auto& m = TweenManager::Get();
  Tweens::MoveLocalX(node, 1, 1).SetId("A");
  Tweens::MoveLocalY(node, 1, 1).SetId("A").Pause();
  TweenSequence s = Tweens::Sequence().Append(Tweens::MoveLocalZ(node, 1, 1)).SetId("S");
  // The two moves on the node plus the sequence make 3; the move inside the sequence is not
  // counted, and the paused one drops out of the playing count.
  EXPECT_EQ(m.ActiveCount(), 3);
  EXPECT_EQ(m.PlayingCount(), 2);
  EXPECT_EQ(m.Count("A"), 2);
  EXPECT_EQ(m.Count(node), 2) << "the sequence has no target of its own";
  EXPECT_EQ(Tweens::Kill(node), 2);
  EXPECT_EQ(m.ActiveCount(), 1);
  Run(1.5);
  EXPECT_EQ(m.ActiveCount(), 0);
}

}  // namespace
