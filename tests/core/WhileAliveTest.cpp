/*
 * Checks that a callback wrapped by WhileAlive runs while its component lives and does nothing
 * once it is gone. Wired hands out three kinds of callback, which record into Heard, and the tests
 * call them before or after Destroy and Step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace hf;

namespace {

// What the callbacks did; kept outside the component, so a call that got through after
// it was destroyed shows here.
std::vector<std::string>& Heard() {
  // One list serves every test in the process, so SetUp must clear it.
  static std::vector<std::string> heard;
  return heard;
}

// Hands out callbacks the way a component wires a button or a tween's completion.
class Wired : public Component {
 public:
  std::function<void()> Plain() {
    return WhileAlive([] { Heard().push_back("plain"); });
  }
  std::function<void(bool, int)> WithArguments() {
    return WhileAlive(
        [](bool on, int index) { Heard().push_back(std::to_string(on) + "/" + std::to_string(index)); });
  }
  // A pointer to a member function is bound to this component, leaving the caller to pass only the
  // int.
  std::function<void(int)> Bound() { return WhileAlive(&Wired::Take); }

 private:
  static void Note(int n) { Heard().push_back("took " + std::to_string(n)); }
  void Take(int n) { Note(n); }
};

class WhileAliveTest : public ::testing::Test {
 protected:
  void SetUp() override { Heard().clear(); }
  Engine engine;
  Node* node = engine.CreateNode("A");
  Wired* wired = node->AddComponent<Wired>();
};

TEST_F(WhileAliveTest, CallsThroughWithItsArgumentsWhileTheComponentLives) {
  wired->Plain()();
  wired->WithArguments()(true, 3);
  wired->Bound()(7);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"plain", "1/3", "took 7"}));
}

TEST_F(WhileAliveTest, DoesNothingOnceTheComponentIsDestroyed) {
  auto plain = wired->Plain();
  auto withArguments = wired->WithArguments();
  auto bound = wired->Bound();
  engine.Destroy(wired);
  // Destroy alone leaves the component alive; the Step is what ends it, so the calls below come
  // after its destruction.
  engine.Step();
  plain();
  withArguments(false, 1);
  bound(2);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(WhileAliveTest, StillCallsUntilTheEndOfTheFrameThatDestroysIt) {
  auto plain = wired->Plain();
  engine.Destroy(wired);
  // No Step has run since Destroy, so the callback still goes through.
  plain();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"plain"}));
}

TEST_F(WhileAliveTest, DoesNothingOnceItsNodeIsDestroyed) {
  auto plain = wired->Plain();
  // Destroying the node takes its components along, and the callback must notice that too.
  engine.Destroy(node);
  engine.Step();
  plain();
  EXPECT_TRUE(Heard().empty());
}

}  // namespace
