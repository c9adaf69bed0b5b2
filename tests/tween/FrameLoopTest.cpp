// The manager runs a started tween that stays inside one loop from its own
// array, on a copy of its settings; these are the ways that copy could go
// stale or an entry could be walked while the array changes under it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "TweenSupport.h"

using namespace hf;
using hftest::TweenTest;

namespace {

float OutQuadAt(int frames) { return Evaluate(Ease::OutQuad, static_cast<float>(frames) / 60); }

struct ChangeCase {
  const char* name;
  std::function<void(Tween&)> change;
  float x;        ///< where the node stands one frame after the change
  float elapsed;  ///< and the tween's playhead then
};

// Halfway through a 1 s move the array runs it; a change must show on the very next frame.
TEST_F(TweenTest, AChangeToARunningTweenShowsOnTheNextFrame) {
  const ChangeCase cases[] = {
      {"ease", [](Tween& t) { t.SetEase(Ease::Linear); }, 31.0f / 60, 31.0f / 60},
      {"overshoot", [](Tween& t) { t.SetEase(Ease::OutBack, 3); }, Evaluate(Ease::OutBack, 31.0f / 60, 3),
       31.0f / 60},
      {"pause", [](Tween& t) { t.Pause(); }, OutQuadAt(30), 0.5f},
      {"backwards", [](Tween& t) { t.PlayBackwards(); }, OutQuadAt(29), 29.0f / 60},
      {"goto", [](Tween& t) { t.Goto(0.25f, true); }, OutQuadAt(16), 16.0f / 60},
      {"restart", [](Tween& t) { t.Restart(); }, OutQuadAt(1), 1.0f / 60},
      {"complete", [](Tween& t) { t.Complete(); }, 1, 1},
      {"kill", [](Tween& t) { t.Kill(); }, OutQuadAt(30), 0.5f},
      {"unscaled while time stands",
       [](Tween& t) {
         Time::SetTimeScale(0);
         t.SetUnscaledTime();
       },
       OutQuadAt(31), 31.0f / 60},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = engine.CreateNode(c.name);
    Tween t = Tweens::MoveLocalX(n, 1, 1);
    engine.RunFrames(30);
    ASSERT_NEAR(n->LocalPosition().x, OutQuadAt(30), 1e-5f);
    c.change(t);
    engine.Step();
    EXPECT_NEAR(n->LocalPosition().x, c.x, 1e-5f);
    EXPECT_NEAR(t.Elapsed(), c.elapsed, 1e-5f);
    Time::SetTimeScale(1);
    Tweens::KillAll();
  }
}

struct KillOrderCase {
  const char* name;
  bool killerFirst;  ///< the killing tween was made (and so runs) before its victim
  int frames;        ///< the victim's frames played, the frame of the kill included or not
};

TEST_F(TweenTest, ATweenKilledByAnotherTweensCompletionStopsInThatFrame) {
  const KillOrderCase cases[] = {
      {"killer made first", true, 29},
      {"victim made first", false, 30},
  };
  for (const KillOrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* a = engine.CreateNode("Killer");
    Node* b = engine.CreateNode("Victim");
    Tween victim;
    bool victimCompleted = false;
    auto makeVictim = [&] {
      victim = Tweens::MoveLocalX(b, 1, 1).SetEase(Ease::Linear).OnComplete([&] { victimCompleted = true; });
    };
    if (!c.killerFirst) makeVictim();
    Tweens::MoveLocalY(a, 1, 0.5f).OnComplete([&] { victim.Kill(); });
    if (c.killerFirst) makeVictim();
    engine.RunFrames(30);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_NEAR(b->LocalPosition().x, c.frames / 60.0f, 1e-5f);
    EXPECT_NEAR(victim.Elapsed(), c.frames / 60.0f, 1e-5f);
    Run(1);
    EXPECT_NEAR(b->LocalPosition().x, c.frames / 60.0f, 1e-5f) << "stays where it was killed";
    EXPECT_FALSE(victimCompleted);
  }
}

// The first tween ends (and leaves the array, which closes up behind it) in the
// frame its completion makes forty more; the two after it keep their own playheads.
TEST_F(TweenTest, TweensMovedUpInTheArrayKeepTheirOwnPlayheads) {
  Node* a = engine.CreateNode("A");
  Node* b = engine.CreateNode("B");
  Node* c = engine.CreateNode("C");
  int made = 0;
  Tweens::MoveLocalY(a, 1, 0.5f).OnComplete([&] {
    for (int i = 0; i < 40; ++i, ++made) Tweens::MoveLocalZ(a, static_cast<float>(i), 1);
  });
  Tween first = Tweens::MoveLocalX(b, 1, 2).SetEase(Ease::Linear);
  engine.RunFrames(10);
  Tween second = Tweens::MoveLocalX(c, 1, 2).SetEase(Ease::Linear);
  engine.RunFrames(35);
  ASSERT_EQ(made, 40);
  EXPECT_NEAR(first.Elapsed(), 45.0f / 60, 1e-5f);
  EXPECT_NEAR(second.Elapsed(), 35.0f / 60, 1e-5f);

  first.Pause();
  second.Pause();
  engine.Step();
  EXPECT_NEAR(b->LocalPosition().x, 45.0f / 120, 1e-5f);
  EXPECT_NEAR(c->LocalPosition().x, 35.0f / 120, 1e-5f);
  EXPECT_NEAR(first.Elapsed(), 45.0f / 60, 1e-5f) << "the playhead came back from the right entry";
  EXPECT_NEAR(second.Elapsed(), 35.0f / 60, 1e-5f);

  first.Play();
  second.Play();
  engine.RunFrames(75);
  EXPECT_EQ(b->LocalPosition().x, 1);
  EXPECT_FALSE(first.IsActive());
  EXPECT_NEAR(c->LocalPosition().x, 110.0f / 120, 1e-5f);
  engine.RunFrames(10);
  EXPECT_EQ(c->LocalPosition().x, 1);
}

// A setter is code the array calls: one that makes many tweens grows the array
// while it is walked.
TEST_F(TweenTest, ASetterThatMakesTweensLeavesTheTweensAfterItRunning) {
  Node* later = engine.CreateNode("Later");
  Node* crowd = engine.CreateNode("Crowd");
  auto value = std::make_shared<float>(0.0f);
  int calls = 0;
  Tweens::To([value] { return *value; },
             [&, value](float v) {
               *value = v;
               if (++calls == 10)
                 for (int i = 0; i < 100; ++i) Tweens::MoveLocalY(crowd, static_cast<float>(i), 1);
             },
             1.0f, 1)
      .SetEase(Ease::Linear);
  Tween after = Tweens::MoveLocalX(later, 1, 1).SetEase(Ease::Linear);
  engine.RunFrames(30);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 102);
  EXPECT_NEAR(*value, 0.5f, 1e-5f);
  EXPECT_NEAR(later->LocalPosition().x, 0.5f, 1e-5f);
  engine.RunFrames(30);
  EXPECT_EQ(*value, 1);
  EXPECT_EQ(later->LocalPosition().x, 1);
  EXPECT_FALSE(after.IsActive());
}

struct GoneCase {
  const char* name;
  bool midFrame;  ///< destroyed by an earlier tween's completion, else at the end of a frame
  int frames;     ///< the tween's frames played before it stopped
};

// A guard is looked at only after an object has gone: both ways a node can go
// while its tween runs from the array.
TEST_F(TweenTest, ATweenStopsInTheFrameItsNodeIsFoundGone) {
  const GoneCase cases[] = {
      {"by an earlier tween's callback", true, 29},
      {"at the end of the frame before", false, 16},
  };
  for (const GoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Nodes of a scene that is not live go the moment it does, in the middle of a frame.
    std::unique_ptr<Scene> side = engine.NewScene("Side", 1);
    Node* gone = c.midFrame ? side->CreateRoot("Gone") : engine.CreateNode("Gone");
    Tweens::MoveLocalY(node, 1, 0.5f).OnComplete([&] { side.reset(); });
    Tween t = Tweens::MoveLocalX(gone, 1, 1);
    if (!c.midFrame) {
      engine.RunFrames(15);
      engine.Destroy(gone);
    }
    engine.RunFrames(c.midFrame ? 30 : 20);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(t.Elapsed(), c.frames / 60.0f, 1e-5f) << "stopped in the frame its node was found gone";
    Run(1);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
    EXPECT_TRUE(errors.empty());
  }
}

}  // namespace
