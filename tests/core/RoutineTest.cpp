/*
 * Steps an engine frame by frame and checks in which frame a coroutine, or a delayed call, goes
 * on. StartRoutine runs the body at once up to its first wait, and after that progress comes from
 * Step or RunFrames, so the number of frames run is the tests' clock. A frame lasts 1/60 s, which
 * turns every wait into a frame count. Routines belong to the host component, and stopping them,
 * deactivating its node or destroying it ends them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace hf;

namespace {

class Host : public Component {};

struct RoutineTest : ::testing::Test {
  Engine engine;
  // Uses engine, so it must stay declared below it: members are initialised in declaration order.
  Host* host = engine.CreateNode("Host")->AddComponent<Host>();
  std::vector<std::string> log;
};

// The coroutine keeps a reference to the log, not a copy, so the vector must outlive every resume.
Routine Steps(std::vector<std::string>& log) {
  log.push_back("start");
  co_await WaitFrame{};
  log.push_back("frame");
  co_await WaitSeconds{0.05f};
  log.push_back("seconds");
  co_await WaitEndOfFrame{};
  log.push_back("end");
}

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenResumesInLaterFrames) {
  host->StartRoutine(Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"start", "frame"}));
  engine.Step();  // 1/60 s of the 0.05 s
  engine.Step();
  EXPECT_EQ(log.size(), 2u);
  engine.Step();  // three frames of 1/60 s make exactly 0.05 s: due, then end of the same frame
  EXPECT_EQ(log, (std::vector<std::string>{"start", "frame", "seconds", "end"}));
}

// Loops until it is stopped from outside. The count goes up after a wait, so it equals the number
// of waits completed.
Routine Ticker(int& ticks, float every) {
  for (;;) {
    co_await WaitSeconds{every};
    ++ticks;
  }
}

TEST_F(RoutineTest, FiftyWaitsOfFiftyMillisecondsTakeTwoAndAHalfSeconds) {
  // The loading bar relies on 0.05 s waits not drifting by a frame each.
  int ticks = 0;
  host->StartRoutine(Ticker(ticks, 0.05f));
  // At three frames a wait, 150 frames hold exactly 50 waits. One extra frame per wait would give
  // 150 / 4, or 37 ticks.
  engine.RunFrames(150);  // 2.5 s at 60 frames per second
  EXPECT_EQ(ticks, 50);
}

TEST_F(RoutineTest, StoppedByNameAndByDisableAndScaledTimeHalts) {
  int a = 0, b = 0;
  host->StartRoutine(Ticker(a, 0.1f), "TearAnim");
  host->StartRoutine(Ticker(b, 0.1f), "Other");
  EXPECT_TRUE(host->IsRoutineRunning("TearAnim"));
  engine.RunFrames(12);
  host->StopRoutine("TearAnim");
  EXPECT_FALSE(host->IsRoutineRunning("TearAnim"));
  engine.RunFrames(12);
  // A wait of 0.1 s is six frames: a ran for 12 frames and got 2 ticks, b for 24 and got 4.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 4);

  engine.GetTime().timeScale = 0;
  engine.RunFrames(30);
  EXPECT_EQ(b, 4) << "scaled waits stand still at time scale 0";
  engine.GetTime().timeScale = 1;

  host->GetNode()->SetActive(false);
  host->GetNode()->SetActive(true);
  // Half a second would hold five more ticks if the routine had survived the toggle or been
  // restarted by it.
  engine.RunFrames(30);
  EXPECT_EQ(b, 4) << "deactivating the owner stopped the routine for good";
}

Routine Child(std::vector<std::string>& log) {
  log.push_back("child-start");
  co_await WaitFrame{};
  log.push_back("child-end");
}

Routine Parent(std::vector<std::string>& log) {
  co_await Child(log);
  log.push_back("parent-after");
  bool flag = false;
  // The log already holds three entries here, yet the test expects "until" one step later: a
  // condition that is true from the start still waits for the next frame.
  co_await WaitUntil{[&log] { return log.size() >= 3; }};
  (void)flag;
  log.push_back("until");
}

TEST_F(RoutineTest, AwaitingAChildRoutineRunsItFirst) {
  host->StartRoutine(Parent(log));
  EXPECT_EQ(log, (std::vector<std::string>{"child-start"}));
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"child-start", "child-end", "parent-after"}));
  engine.Step();
  EXPECT_EQ(log.back(), "until");
}

Routine StopsItself(Host* h, int& n) {
  ++n;
  // The stop arrives while the body is running. Execution carries on to the co_await and is not
  // resumed from there, so n stays at 1.
  h->StopRoutine("self");
  co_await WaitFrame{};
  ++n;
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndDestroyingTheOwnerEndsAll) {
  int n = 0;
  host->StartRoutine(StopsItself(host, n), "self");
  engine.RunFrames(3);
  EXPECT_EQ(n, 1);

  int t = 0;
  host->StartRoutine(Ticker(t, 0.02f));
  engine.Destroy(host->GetNode());
  engine.RunFrames(5);
  EXPECT_LE(t, 1);
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunOnceOnScaledTimeAndCanBeCancelled) {
  int ran = 0, cancelled = 0;
  host->Invoke("GameDone", 0.5f, [&] { ++ran; });
  host->Invoke("Other", 0.5f, [&] { ++cancelled; });
  host->CancelInvoke("Other");
  EXPECT_TRUE(host->IsInvoking("GameDone"));
  // Half a second is 30 frames. The checks stand at 29 and 31, leaving a frame for rounding, and
  // the 60 frames after that show the call does not repeat.
  engine.RunFrames(29);
  EXPECT_EQ(ran, 0);
  engine.RunFrames(2);
  EXPECT_EQ(ran, 1);
  engine.RunFrames(60);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(cancelled, 0);
  EXPECT_FALSE(host->IsInvoking("GameDone"));
}

TEST_F(RoutineTest, RealtimeWaitRunsWhileTimeScaleIsZero) {
  int done = 0;
  // The counter is passed as a parameter because a lambda coroutine's captures live in the closure
  // object, not in the coroutine's own frame.
  auto r = [](int& d) -> Routine {
    co_await WaitSecondsRealtime{0.1f};
    ++d;
  };
  engine.GetTime().timeScale = 0;
  host->StartRoutine(r(done));
  // Seven frames are about 0.117 s, one frame more than the wait needs.
  engine.RunFrames(7);
  EXPECT_EQ(done, 1);
}

}  // namespace
