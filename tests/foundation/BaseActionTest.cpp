/*
 * Checks how the static events of BaseAction keep and call their handlers: duplicates, removal,
 * leaving in the middle of a raise, and changes from several threads. A handler is an object plus
 * a member function, and raising runs the subscribed ones in the order they were added. The tests
 * share these static events, so each takes off the handlers it added; the expected counts of zero
 * rely on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "game/foundation/BaseAction.h"

namespace {

// Several listeners write to one shared log, so a single vector shows both who was called and in
// what order.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnOver(std::string game) { log->push_back(name + ":" + game); }
  // Logs first and then removes itself while the event that called it is still being raised.
  void OnOverAndLeave(std::string game) {
    log->push_back(name + ":" + game);
    BaseAction::OnOverGame.Unsubscribe(this, &Listener::OnOverAndLeave);
  }
  void OnCount(int c) { log->push_back(name + ":" + std::to_string(c)); }
  void OnRefresh(bool) {}
};

TEST(BaseAction, RaiseWithoutSubscribersDoesNothing) {
  hf::Engine engine;
  EXPECT_EQ(BaseAction::OnPlayGame.Count(), 0u);
  BaseAction::PlayGame();
}

TEST(BaseAction, TwiceSubscribedHandlerRunsTwiceAndOneUnsubscribeRemovesOne) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  BaseAction::OnHandleFridgeItemCount.Subscribe(&a, &Listener::OnCount);
  BaseAction::OnHandleFridgeItemCount.Subscribe(&a, &Listener::OnCount);
  BaseAction::HandleFridgeItemCount(-1);
  EXPECT_EQ(log.size(), 2u);
  BaseAction::OnHandleFridgeItemCount.Unsubscribe(&a, &Listener::OnCount);
  BaseAction::HandleFridgeItemCount(1);
  EXPECT_EQ(log.size(), 3u);
  BaseAction::OnHandleFridgeItemCount.Unsubscribe(&a, &Listener::OnCount);
  BaseAction::OnHandleFridgeItemCount.Unsubscribe(&a, &Listener::OnCount);  // not there: ignored
  EXPECT_EQ(BaseAction::OnHandleFridgeItemCount.Count(), 0u);
}

TEST(BaseAction, UnsubscribeRemovesTheLaterOfTwoEqualHandlers) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  BaseAction::OnOverGame.Subscribe(&a, &Listener::OnOver);
  BaseAction::OnOverGame.Subscribe(&b, &Listener::OnOver);
  BaseAction::OnOverGame.Subscribe(&a, &Listener::OnOver);
  BaseAction::OnOverGame.Unsubscribe(&a, &Listener::OnOver);
  BaseAction::OverGame("x");
  // The list was a, b, a. Dropping the later a leaves a, b; dropping the earlier one would have
  // logged b before a.
  EXPECT_EQ(log, (std::vector<std::string>{"a:x", "b:x"}));
  BaseAction::OnOverGame.Unsubscribe(&a, &Listener::OnOver);
  BaseAction::OnOverGame.Unsubscribe(&b, &Listener::OnOver);
}

TEST(BaseAction, RaiseReachesEveryHandlerListedAtItsStartEvenIfOneLeavesDuringIt) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
  BaseAction::OnOverGame.Subscribe(&a, &Listener::OnOver);
  BaseAction::OnOverGame.Subscribe(&b, &Listener::OnOverAndLeave);
  BaseAction::OnOverGame.Subscribe(&c, &Listener::OnOver);
  BaseAction::OverGame("Fridge");
  EXPECT_EQ(log, (std::vector<std::string>{"a:Fridge", "b:Fridge", "c:Fridge"}));
  log.clear();
  BaseAction::OverGame("Fridge");
  EXPECT_EQ(log, (std::vector<std::string>{"a:Fridge", "c:Fridge"}));
  BaseAction::OnOverGame.Unsubscribe(&a, &Listener::OnOver);
  BaseAction::OnOverGame.Unsubscribe(&c, &Listener::OnOver);
}

TEST(BaseAction, ConcurrentSubscribersAllLand) {
  std::vector<std::string> log;
  // All eight listeners exist before a thread takes an address, so the vector does not move them
  // later.
  std::vector<Listener> ls(8, Listener{&log, "t"});
  std::vector<std::thread> threads;
  for (auto& l : ls)
    threads.emplace_back([&l] {
      for (int i = 0; i < 200; ++i) BaseAction::OnRefreshAdBtn.Subscribe(&l, &Listener::OnRefresh);
    });
  for (auto& t : threads) t.join();
  // 8 listeners times 200 subscriptions each; an update lost between threads would make the count
  // smaller.
  EXPECT_EQ(BaseAction::OnRefreshAdBtn.Count(), 1600u);
  // The joined threads must go before the second round, because the loop below joins the whole
  // vector and joining a thread twice throws.
  threads.clear();
  for (auto& l : ls)
    threads.emplace_back([&l] {
      for (int i = 0; i < 200; ++i) BaseAction::OnRefreshAdBtn.Unsubscribe(&l, &Listener::OnRefresh);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(BaseAction::OnRefreshAdBtn.Count(), 0u);
}

}  // namespace
