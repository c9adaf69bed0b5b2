// Routines awaiting routines: one that ends without waiting, and chains several deep.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace hf;

namespace {

class Host : public Component {};

// The engine is declared before the host because members are initialised in order and the host is
// created from it.
struct RoutineNesting : ::testing::Test {
  Engine engine;
  Host* host = engine.CreateNode("Host")->AddComponent<Host>();
  std::vector<std::string> log;
};

// The name is taken by value so the coroutine owns its copy; the log is a reference and must
// outlive the routine.
Routine Instant(std::vector<std::string>& log, std::string name) {
  log.push_back(name);
  co_return;
}

Routine ThreeInstantChildren(std::vector<std::string>& log) {
  for (const char* name : {"a", "b", "c"}) co_await Instant(log, name);
  log.push_back("after");
  co_await WaitFrame{};
  log.push_back("next-frame");
}

TEST_F(RoutineNesting, AChildThatNeverWaitsLetsTheCallerGoOnInTheSameFrame) {
  host->StartRoutine(ThreeInstantChildren(log));
  // StartRoutine has already run the body up to its first real wait, with no Step needed.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "after"}));
  engine.Step();
  EXPECT_EQ(log.back(), "next-frame");
}

// Calls itself down to depth 0, the one level that waits for a frame, and logs each level on the
// way back up.
Routine Waits(std::vector<std::string>& log, int depth) {
  if (depth > 0) {
    co_await Waits(log, depth - 1);
    log.push_back("back-in-" + std::to_string(depth));
    co_return;
  }
  co_await WaitFrame{};
  log.push_back("deepest");
}

Routine Outer(std::vector<std::string>& log) {
  co_await Waits(log, 3);
  log.push_back("outer");
  co_await Instant(log, "instant");
  co_await Waits(log, 1);
  log.push_back("done");
}

TEST_F(RoutineNesting, AChainSeveralDeepUnwindsInOrderWhenItsDeepestWaitEnds) {
  RoutineHandle h = host->StartRoutine(Outer(log));
  EXPECT_TRUE(log.empty());
  engine.Step();
  // One Step carries on through everything that does not wait: the chain unwinds, Outer resumes,
  // Instant finishes, and only the second Waits suspends the routine again.
  EXPECT_EQ(log, (std::vector<std::string>{"deepest", "back-in-1", "back-in-2", "back-in-3", "outer", "instant"}));
  EXPECT_TRUE(engine.Routines().IsRunning(h));
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"deepest", "back-in-1", "back-in-2", "back-in-3", "outer", "instant",
                                           "deepest", "back-in-1", "done"}));
  EXPECT_FALSE(engine.Routines().IsRunning(h));
}

}  // namespace
