/*
 * Tests timelines that hold several tweens, callbacks and nested sequences, played forwards,
 * backwards, in pieces or in one jump. The tests build a sequence, run a number of frames, then
 * compare the animated values and a log or counter filled by callbacks, so both the result and the
 * order of events are checked. Positions on the timeline are chosen to fall on whole 1/60 s
 * frames, which lets the tests name exact moments. The last ones cover what a sequence refuses to
 * take in and what becomes of it when its nodes are destroyed.
 */
#include <gtest/gtest.h>

#include "TweenSupport.h"

using namespace hf;
using hftest::Fader;
using hftest::Near;
using hftest::TweenTest;

namespace {

// A game-over panel: hidden, its parts animated in from 1 s, reset when played back.
struct Panel {
  Node* root;
  Node* title;
  Node* buttons;
  Fader* mask;
  TweenSequence anim;
  int starts = 0, rewinds = 0, completes = 0;

  // The callbacks capture this, so a Panel has to stay where it was built: a copy's sequence would
  // still count and show nodes through the original.
  explicit Panel(Engine& e) {
    root = e.CreateNode("GameOver");
    title = root->CreateChild("Title");
    buttons = root->CreateChild("Btn");
    mask = root->CreateChild("Mask")->AddComponent<Fader>();
    mask->alpha = 0;
    buttons->SetLocalScale({0, 0, 0});
    root->SetActive(false);
    // The three parts start at 1 s and last 0.5 s, so the duration is 1.5 s with an empty first
    // second. Turning auto-kill off lets the same sequence be played back and shown again, and the
    // pause leaves the first play to the caller.
    anim = Tweens::Sequence()
               .Insert(1, Tweens::Fade(mask, 0.5f, 0.5f).SetEase(Ease::Linear))
               .Insert(1, Tweens::MoveLocal(title, {0, -800, 0}, 0.5f).SetEase(Ease::OutBack))
               .Insert(1, Tweens::Scale(buttons, 1, 0.5f).SetEase(Ease::OutBack))
               .OnStart([this] {
                 ++starts;
                 root->SetActive(true);
               })
               .OnRewind([this] {
                 ++rewinds;
                 root->SetActive(false);
               })
               .OnComplete([this] { ++completes; })
               .SetAutoKill(false)
               .Pause();
  }
};

TEST_F(TweenTest, ASequencePlayedBackwardsReachesItsStartAndRunsItsRewind) {
  Panel p(engine);
  EXPECT_FLOAT_EQ(p.anim.Duration(), 1.5f);
  p.anim.PlayForward();
  engine.Step();
  EXPECT_TRUE(p.root->ActiveSelf()) << "shown as soon as it starts playing";
  Run(1.5);
  EXPECT_EQ(p.completes, 1);
  EXPECT_FLOAT_EQ(p.mask->alpha, 0.5f);
  EXPECT_TRUE(Near(p.title->LocalPosition(), {0, -800, 0}));
  EXPECT_EQ(p.buttons->LocalScale(), Vector3::One());
  EXPECT_TRUE(p.anim.IsActive()) << "kept after completion";

  p.anim.PlayBackwards();
  // Playing back from 1.5 s reaches 0.75 s, before the parts begin at 1 s. They are already back
  // at their start values, but the sequence itself has not reached 0, so the rewind callback must
  // not have run and the panel is still shown.
  Run(0.75);
  EXPECT_EQ(p.rewinds, 0);
  EXPECT_TRUE(p.root->ActiveSelf());
  Run(0.75);
  EXPECT_EQ(p.rewinds, 1);
  EXPECT_FALSE(p.root->ActiveSelf());
  EXPECT_FLOAT_EQ(p.mask->alpha, 0);
  EXPECT_TRUE(Near(p.title->LocalPosition(), {0, 0, 0}));
  EXPECT_EQ(p.buttons->LocalScale(), Vector3::Zero());

  // The next task's end shows it again from the start.
  p.anim.PlayForward();
  Run(1.5);
  // Starting again after a full rewind counts as a new start, which is what makes the panel
  // visible a second time.
  EXPECT_EQ(p.starts, 2);
  EXPECT_EQ(p.completes, 2);
  EXPECT_TRUE(p.root->ActiveSelf());
  EXPECT_FLOAT_EQ(p.mask->alpha, 0.5f);
}

// The holds add up to 0.5 + 0.5 + 0.4 + 0.1 = 1.5 s, exactly the length of the timeline, so
// completion falls in the last one. The hand's second relative move begins from where the first
// left it: y goes 1, 1.15, 1.25. A resume that read its starts afresh would add the moves more
// than once.
TEST_F(TweenTest, APausedSequenceResumesWhereItStood) {
  // Tidying a cabinet: it plays only while held; relative moves add up once.
  Node* cabinet = engine.CreateNode("Cabinet");
  Node* hand = engine.CreateNode("Hand");
  hand->SetLocalPosition({0, 1, 0});
  int completes = 0;
  TweenSequence tidy = Tweens::Sequence()
                           .Insert(0, Tweens::RotateLocal(cabinet, {17, 0, 0}, 0.5f))
                           .Insert(0, Tweens::MoveLocalY(hand, 0.15f, 0.5f).SetRelative())
                           .Insert(0.5f, Tweens::MoveLocalZ(cabinet, 0.401936f, 1).SetRelative())
                           .Insert(0.5f, Tweens::MoveLocal(hand, {0, 0.1f, 0.2f}, 1).SetRelative())
                           .OnComplete([&] { ++completes; })
                           .SetAutoKill(false)
                           .Pause();
  const float holds[] = {0.5f, 0.5f, 0.4f, 0.1f};
  for (float hold : holds) {
    tidy.PlayForward();
    Run(hold);
    tidy.Pause();
    Vector3 stood = hand->LocalPosition();
    float elapsed = tidy.Elapsed();
    // A second of frames passes while paused; neither the hand nor the elapsed time may move.
    Run(1);
    EXPECT_EQ(hand->LocalPosition(), stood);
    EXPECT_FLOAT_EQ(tidy.Elapsed(), elapsed);
  }
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(Near(hand->LocalPosition(), {0, 1.25f, 0.2f}));
  EXPECT_NEAR(cabinet->LocalPosition().z, 0.401936f, 1e-5f);
  EXPECT_NEAR(cabinet->LocalEulerAngles().x, 17, 1e-3f);

  tidy.PlayForward();  // later presses play the finished sequence: nothing more happens
  Run(1);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(Near(hand->LocalPosition(), {0, 1.25f, 0.2f}));
}

TEST_F(TweenTest, ALaterTweenOfTheSameValueStartsWhereAnEarlierOneLeftIt) {
  // A slider fills, then drains to half, on one timeline.
  float slider = 0;
  std::vector<std::string> log;
  auto get = [&] { return slider; };
  auto set = [&](float v) { slider = v; };
  // Makes a fresh sequence over the same slider and log, so the played run and the jumped run can
  // be compared.
  auto build = [&] {
    return Tweens::Sequence()
        .Insert(0, Tweens::To(get, set, 1, 2).OnComplete([&] { log.push_back("full"); }))
        .Insert(2.5f, Tweens::To(get, set, 0.5f, 2).OnComplete([&] { log.push_back("half"); }))
        .InsertCallback(5, [&] { log.push_back("at 5"); })
        .OnComplete([&] { log.push_back("done"); })
        .SetAutoKill(false);
  };
  build();
  // 2.25 s lies in the gap between the tweens, after the fill ends at 2 and before the drain
  // starts at 2.5, so the slider rests at 1.
  Run(2.25);
  EXPECT_EQ(slider, 1);
  // The total is now 5 s. The drain ended at 4.5, but the callback at 5 stretches the timeline, so
  // the sequence completes only after it.
  Run(2.75);
  EXPECT_EQ(slider, 0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"full", "half", "at 5", "done"}));

  // Jumping over everything at once keeps the same order and values, both ways.
  log.clear();
  slider = 0;
  TweenSequence s = build().Complete();
  EXPECT_EQ(slider, 0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"full", "half", "at 5", "done"}));
  // Going back has to undo the later tween first: the drain returns the slider to 1, then the fill
  // returns it to 0. Undone in forward order, it would be left at 1.
  s.Rewind();
  EXPECT_EQ(slider, 0);
}

TEST_F(TweenTest, AppendJoinIntervalAndCallbacksLayOutOneTimeline) {
  Node* a = engine.CreateNode("A");
  Node* b = engine.CreateNode("B");
  Node* c = engine.CreateNode("C");
  std::vector<std::pair<std::string, int64_t>> log;
  // The label is captured by value because the returned callback runs long after this call's
  // argument is gone.
  auto mark = [&](std::string what) { return [&log, what] { log.emplace_back(what, Time::FrameCount()); }; };
  const int64_t f0 = Time::FrameCount();
  TweenSequence s = Tweens::Sequence()
                        .AppendCallback(mark("begin"))
                        .Append(Tweens::MoveLocalX(a, 1, 1).OnComplete(mark("a")))
                        .Join(Tweens::MoveLocalX(b, 1, 0.5f).OnComplete(mark("b")))
                        .AppendInterval(0.5f)
                        .Append(Tweens::MoveLocalX(c, 1, 1).SetDelay(0.25f).OnStart(mark("c starts")))
                        .AppendCallback(mark("end"));
  // The first step lasts 1 s, the longer of the two joined moves; then come 0.5 s of interval and
  // 0.25 + 1 s for the delayed move, which makes 2.75.
  EXPECT_FLOAT_EQ(s.Duration(), 2.75f);
  Run(3);
  // Frames are seconds times 60 from f0. The delayed tween starts at 1 + 0.5 + 0.25 = 1.75 s,
  // frame 105, so its start callback waits for the delay, and the end at 2.75 s is frame 165. The
  // callback at time 0 runs on the first frame stepped.
  const std::vector<std::pair<std::string, int64_t>> expected = {
      {"begin", f0 + 1}, {"b", f0 + 30}, {"a", f0 + 60}, {"c starts", f0 + 105}, {"end", f0 + 165}};
  EXPECT_EQ(log, expected);
}

// The inner sequence occupies 0.5 to 1.5 s of the outer one. Back at 0.75 s it stands 0.25 s in,
// so its first move is half done and its second fully undone, while b, whose move ended at 0.5 s,
// has not moved yet.
TEST_F(TweenTest, ASequenceInsideASequencePlaysInItsPlaceBothWays) {
  Node* a = engine.CreateNode("A");
  Node* b = engine.CreateNode("B");
  std::vector<std::string> log;
  TweenSequence inner = Tweens::Sequence()
                            .Append(Tweens::MoveLocalX(a, 1, 0.5f).SetEase(Ease::Linear))
                            .Append(Tweens::MoveLocalY(a, 1, 0.5f).SetEase(Ease::Linear))
                            .OnComplete([&] { log.push_back("inner"); });
  TweenSequence outer = Tweens::Sequence()
                            .Append(Tweens::MoveLocalX(b, 1, 0.5f).OnComplete([&] { log.push_back("b"); }))
                            .Append(inner)
                            .SetAutoKill(false)
                            .OnComplete([&] { log.push_back("outer"); })
                            .OnRewind([&] { log.push_back("rewound"); });
  EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
  Run(1);
  EXPECT_TRUE(Near(a->LocalPosition(), {1, 0, 0}));
  Run(0.5);
  EXPECT_TRUE(Near(a->LocalPosition(), {1, 1, 0}));
  outer.PlayBackwards();
  Run(0.75);
  EXPECT_TRUE(Near(a->LocalPosition(), {0.5f, 0, 0}));
  EXPECT_EQ(b->LocalPosition().x, 1);
  Run(0.75);
  EXPECT_EQ(b->LocalPosition().x, 0);
  // Nothing is logged by completions on the way back; only the rewind is added.
  EXPECT_EQ(log, (std::vector<std::string>{"b", "inner", "outer", "rewound"}));
}

// At 0.75 s the second 0.5 s loop is halfway, giving x = 0.5 and one tick. The callback sits at
// the very end of the loop, and it still runs on the last pass, so 1.5 s gives three ticks.
TEST_F(TweenTest, ARestartingSequenceRunsItsCallbacksEveryLoop) {
  int ticks = 0;
  Tweens::Sequence()
      .Append(Tweens::MoveLocalX(node, 1, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++ticks; })
      .SetLoops(3, LoopType::Restart);
  Run(0.75);
  EXPECT_NEAR(node->LocalPosition().x, 0.5f, 1e-4f) << "the second loop began from the start";
  EXPECT_EQ(ticks, 1);
  Run(0.75);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(node->LocalPosition().x, 1);
}

TEST_F(TweenTest, ASequenceKilledByIdStopsItsTweensWhereTheyAre) {
  bool completed = false, childCompleted = false;
  Tween child = Tweens::MoveLocalX(node, 1, 1).SetEase(Ease::Linear).OnComplete([&] { childCompleted = true; });
  TweenSequence s = Tweens::Sequence().Append(child).SetId("SwitchAnim").OnComplete([&] { completed = true; });
  Run(0.5);
  EXPECT_TRUE(child.IsInSequence());
  // The count is of sequences and free tweens, so the child is stopped along with its parent but
  // not counted.
  EXPECT_EQ(Tweens::Kill("SwitchAnim"), 1);
  Run(1);
  EXPECT_NEAR(node->LocalPosition().x, 0.5f, 1e-4f);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(childCompleted);
  EXPECT_FALSE(child.IsActive());
  EXPECT_FALSE(s.IsActive());
}

// Losing one node must not hold up the rest: the other move still finishes and the sequence
// completes at 1 s.
TEST_F(TweenTest, ATweenInsideASequenceWhoseNodeGoesIsSkipped) {
  Node* doomed = engine.CreateNode("Doomed");
  bool completed = false;
  Tweens::Sequence()
      .Insert(0, Tweens::MoveLocalX(doomed, 1, 1))
      .Insert(0, Tweens::MoveLocalX(node, 1, 1))
      .OnComplete([&] { completed = true; });
  Run(0.25);
  engine.Destroy(doomed);
  Run(1);
  EXPECT_TRUE(completed);
  EXPECT_EQ(node->LocalPosition().x, 1);
}

// Each refused append reports one error and leaves the sequence as it was. The checks count the
// errors as they add up: a running tween, a tween that already has a sequence, a sequence appended
// to itself, and an append after playing has begun.
TEST_F(TweenTest, OnlyFreshTweensJoinASequence) {
  Tween running = Tweens::MoveLocalX(node, 1, 1);
  Run(0.1);
  TweenSequence s = Tweens::Sequence().SetId("Menu").Append(running);
  EXPECT_EQ(s.Duration(), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"Menu\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("already started"), std::string::npos) << errors[0];
  EXPECT_FALSE(running.IsInSequence());

  Tween fresh = Tweens::MoveLocalY(node, 1, 1);
  TweenSequence other = Tweens::Sequence().Append(fresh);
  s.Append(fresh);
  EXPECT_EQ(errors.size(), 2u) << "a tween belongs to one sequence";

  other.Append(other);
  EXPECT_EQ(errors.size(), 3u);
  Run(1);
  // A new sequence accepts the same kind of tween without an error, so the fourth error comes from
  // the old sequence having begun.
  Tweens::Sequence().Append(Tweens::MoveLocalZ(node, 1, 1));
  other.Append(Tweens::MoveLocalZ(node, 1, 1));
  EXPECT_EQ(errors.size(), 4u) << "a sequence that has begun takes nothing more";
}

}  // namespace

// Paused tweens with auto-kill off never finish by themselves, so the loss of their nodes has to
// end them. Destroying the panel takes its child with it, which removes everything the kept
// sequence animates.
TEST_F(TweenTest, AKeptPausedTweenGoesOnceWhatItAnimatesIsDestroyed) {
  // A scene's menu keeps such tweens for its panels; each scene that goes must not leave them behind.
  Node* panel = engine.CreateNode("Panel");
  Node* title = panel->CreateChild("Title");
  Tween single = Tweens::MoveLocalX(title, 1, 1).SetAutoKill(false).Pause();
  TweenSequence kept = Tweens::Sequence();
  kept.Insert(0, Tweens::Scale(panel, 2, 0.5f)).Insert(0.5, Tweens::MoveLocalY(title, 1, 0.5f));
  kept.SetAutoKill(false).Pause();
  TweenSequence valueOnly = Tweens::Sequence();  // animates nothing that can go: stays
  float v = 0;
  valueOnly.Insert(0, Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 1)).SetAutoKill(false).Pause();
  Run(0.5);
  EXPECT_TRUE(single.IsActive());
  EXPECT_TRUE(kept.IsActive());
  engine.Destroy(panel);
  Run(0.1);
  EXPECT_FALSE(single.IsActive());
  EXPECT_FALSE(kept.IsActive());
  EXPECT_TRUE(valueOnly.IsActive());
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 1);
}

