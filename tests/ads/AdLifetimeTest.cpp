// Shutting the network down and destroying objects: nothing is heard afterwards,
// nothing waits out a delay, and a handler already running is let finish.

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "ads/AdEventLog.h"

using namespace hf;
using hftest::AdEventLog;
using hftest::kPatience;
using hftest::QuickAds;
using hftest::WaitPast;

namespace {

using Names = std::vector<std::string>;

/// A handler that stops until the test lets it go.
struct Gate {
  // A promise can be set once, so each Gate serves a single Pass. The test waits on entered to
  // know the handler is running, then sets release to let it go on.
  std::promise<void> entered;
  std::promise<void> release;
  // Atomic because the worker writes it while the test's threads read it. It turns true only after
  // release, so it tells whether the handler got past its wait.
  std::atomic<bool> finished{false};
  void Pass() {
    entered.set_value();
    release.get_future().wait();
    finished = true;
  }
};

TEST(AdLifetime, ShutdownWhileLoadingDropsTheAnswerWithoutWaitingForIt) {
  AdEventLog log;
  AdNetworkSettings s = QuickAds();
  // A worker that slept through the shutdown would keep this test for an hour.
  s.loadSecondsMin = s.loadSecondsMax = 3600;
  AdNetwork network(s);
  auto ad = network.CreateRewarded("r");
  ad->SetEvents(log.Rewarded());
  ad->Load();
  // Called while the answer is still an hour away, so it has to wake the worker and drop the
  // request.
  network.Shutdown();

  EXPECT_TRUE(network.IsShutDown());
  EXPECT_TRUE(log.Names().empty());
  EXPECT_FALSE(ad->IsLoaded());
  // After a shutdown the object still accepts calls: Load is ignored and Show answers false.
  ad->Load();
  EXPECT_FALSE(ad->Show());
  network.Shutdown();  // a second time does nothing
}

TEST(AdLifetime, ShutdownWhileShowingTakesItOffTheScreenWithoutAClosedEvent) {
  AdEventLog log;
  AdNetworkSettings s = QuickAds();
  s.showSeconds = 3600;
  AdNetwork network(s);
  auto ad = network.CreateRewarded("r");
  ad->SetEvents(log.Rewarded());
  ad->Load();
  ASSERT_TRUE(log.WaitFor("loaded"));
  ASSERT_TRUE(ad->Show());
  ASSERT_TRUE(log.WaitFor("opening"));
  // Unlike CloseShowing, which sends closed, a shutdown clears the screen silently and pays no
  // reward.
  network.Shutdown();

  EXPECT_FALSE(network.CurrentShowing());
  EXPECT_FALSE(network.CloseShowing());
  EXPECT_EQ(log.Names(), (Names{"loaded", "opening"}));
}

TEST(AdLifetime, ShutdownLetsARunningHandlerFinishAndSendsNothingAfterIt) {
  AdEventLog log;
  AdNetwork network(QuickAds());
  Gate gate;
  auto blocked = network.CreateRewarded("blocked");
  auto later = network.CreateRewarded("later");
  RewardedAdEvents events;
  events.loaded = [&] { gate.Pass(); };
  blocked->SetEvents(events);
  later->SetEvents(log.Rewarded());
  blocked->Load();
  // The handler must be running before Shutdown is called. An earlier shutdown would drop the
  // answer, and there would be no running handler to wait for.
  ASSERT_EQ(gate.entered.get_future().wait_for(kPatience), std::future_status::ready);
  later->Load();  // its answer is due while the worker is held up

  // Runs on a thread of its own because Shutdown blocks until the handler ends, and the handler
  // ends only when this thread opens the gate.
  auto stopped = std::async(std::launch::async, [&] { network.Shutdown(); });
  // A timeout is the wanted result here: after 20 ms Shutdown is still waiting. A slow machine can
  // only delay its return further, so it cannot make this check fail.
  EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout)
      << "Shutdown returned while a handler was still running";
  gate.release.set_value();
  ASSERT_EQ(stopped.wait_for(kPatience), std::future_status::ready);
  EXPECT_TRUE(gate.finished);
  EXPECT_TRUE(log.Names().empty()) << "an answer came after shutdown";
}

TEST(AdLifetime, AHandlerMayShutTheNetworkDownAndNothingComesAfterIt) {
  AdEventLog log;
  AdNetworkSettings s = QuickAds();
  s.loadSecondsMin = s.loadSecondsMax = 0.01;
  // Held by pointer so that the test can destroy the network, and with it the worker, before its
  // last check.
  auto network = std::make_unique<AdNetwork>(s);
  auto first = network->CreateRewarded("first");
  auto second = network->CreateRewarded("second");
  RewardedAdEvents events;
  events.loaded = [&] {
    // This runs on the worker, which cannot wait for its own end, so joining is left to the
    // destructor. Logging comes after the call, so once the test sees the entry IsShutDown must be
    // true.
    network->Shutdown();
    log.Add("first.loaded");
  };
  first->SetEvents(events);
  second->SetEvents(log.Rewarded("second."));
  // Same delay, asked for later: the second answer is due right after the first.
  first->Load();
  second->Load();
  ASSERT_TRUE(log.WaitFor("first.loaded"));
  EXPECT_TRUE(network->IsShutDown());
  network.reset();  // joins the worker
  // With the worker gone nothing more can be logged, so the absence of "second.loaded" is final
  // and needs no timed wait.
  EXPECT_EQ(log.Names(), Names{"first.loaded"});
}

TEST(AdLifetime, DestroyDropsAPendingLoadAndSilencesTheObject) {
  AdEventLog log;
  AdNetwork network(QuickAds());
  auto ad = network.CreateInterstitial("i");
  ad->SetEvents(log.Interstitial());
  ad->Load();
  ad->Destroy();
  WaitPast(network, 0.05);
  EXPECT_TRUE(log.Names().empty());
  // The object stays destroyed: a new Load on it brings no answer, not even a failure.
  ad->Load();
  WaitPast(network, 0.05);
  EXPECT_TRUE(log.Names().empty());
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_FALSE(ad->Show());
}

TEST(AdLifetime, DestroyWhileShowingTakesItOffTheScreenWithoutEvents) {
  AdEventLog log;
  AdNetworkSettings s = QuickAds();
  // Short, so that the end of the showing falls due during the wait below. That wait lasts 0.05 +
  // 0.05 = 0.1 s, and a leftover end would send its reward or closed event within it.
  s.showSeconds = 0.05;
  AdNetwork network(s);
  auto ad = network.CreateRewarded("r");
  ad->SetEvents(log.Rewarded());
  ad->Load();
  ASSERT_TRUE(log.WaitFor("loaded"));
  ASSERT_TRUE(ad->Show());
  ASSERT_TRUE(log.WaitFor("opening"));
  ad.reset();  // dropping the last reference destroys it
  EXPECT_FALSE(network.CurrentShowing());
  WaitPast(network, s.showSeconds + 0.05);
  EXPECT_EQ(log.Names(), (Names{"loaded", "opening"}));

  // The screen is free for the next one.
  auto next = network.CreateRewarded("r");
  next->SetEvents(log.Rewarded("next."));
  next->Load();
  ASSERT_TRUE(log.WaitFor("next.loaded"));
  EXPECT_TRUE(next->Show());
}

TEST(AdLifetime, DestroyWaitsForItsOwnRunningHandler) {
  AdNetwork network(QuickAds());
  Gate gate;
  auto ad = network.CreateRewarded("r");
  RewardedAdEvents events;
  events.loaded = [&] { gate.Pass(); };
  ad->SetEvents(events);
  ad->Load();
  ASSERT_EQ(gate.entered.get_future().wait_for(kPatience), std::future_status::ready);

  // Records whether the handler had finished at the very moment Destroy returned. Reading the gate
  // later from the test would not tell which of the two came first.
  std::atomic<bool> finishedWhenDestroyReturned{false};
  // Destroy blocks until the handler is through, so it needs its own thread while this one holds
  // the gate shut.
  auto destroyed = std::async(std::launch::async, [&] {
    ad->Destroy();
    finishedWhenDestroyReturned = gate.finished.load();
  });
  EXPECT_EQ(destroyed.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout)
      << "Destroy returned while the object's handler was still running";
  gate.release.set_value();
  ASSERT_EQ(destroyed.wait_for(kPatience), std::future_status::ready);
  EXPECT_TRUE(finishedWhenDestroyReturned);
}

TEST(AdLifetime, AnObjectMayOutliveItsNetwork) {
  AdEventLog log;
  auto network = std::make_unique<AdNetwork>(QuickAds());
  auto ad = network->CreateRewarded("r");
  ad->SetEvents(log.Rewarded());
  ad->Load();
  ASSERT_TRUE(log.WaitFor("loaded"));
  network.reset();

  EXPECT_FALSE(ad->IsLoaded()) << "nothing can be shown once the network is gone";
  EXPECT_FALSE(ad->Show());
  // These calls reach an object whose network is gone. They must do nothing, and the log below
  // shows that no event follows.
  ad->Load();
  ad->Destroy();
  EXPECT_EQ(log.Names(), Names{"loaded"});
}

TEST(AdLifetime, TheEnginesNetworkIsAddedOnFirstUseAndShutsDownWithTheEngine) {
  AdEventLog log;
  std::shared_ptr<RewardedAd> ad;
  {
    Engine engine;
    // Find looks without creating, so it gives null until the first Get adds the network to the
    // engine.
    EXPECT_EQ(AdNetwork::Find(), nullptr);
    AdNetwork& network = AdNetwork::Get();
    EXPECT_EQ(&AdNetwork::Get(), &network);
    EXPECT_EQ(AdNetwork::Find(), &network);
    network.Configure(QuickAds());
    network.SetMode(AdMode::Empty, 3);
    EXPECT_EQ(network.Settings().mode, AdMode::Empty);
    EXPECT_EQ(network.Settings().seed, 3u);
    EXPECT_EQ(network.Settings().loadSecondsMax, QuickAds().loadSecondsMax) << "SetMode keeps the other settings";
    // Back to filling, because in Empty mode the load below would fail instead of logging
    // "loaded".
    network.SetMode(AdMode::Fill, 3);

    ad = network.CreateRewarded("r");
    ad->SetEvents(log.Rewarded());
    ad->Load();
    // It runs on the engine's clock: nothing comes until a frame moves that clock past the delay.
    EXPECT_TRUE(network.IsDriven());
    EXPECT_EQ(log.Count("loaded"), 0);
    // A single frame must carry the clock past the load delay, so this relies on the QuickAds
    // delay being no longer than one frame. No waiting is needed, as the answer is handed out
    // within Step.
    engine.Step();
    EXPECT_EQ(log.Count("loaded"), 1) << "handed out at the start of the frame it is due in";
    EXPECT_TRUE(ad->IsLoaded());
  }
  // The object outlives the engine, and the advertisement it had loaded is gone with the engine's
  // network.
  EXPECT_FALSE(ad->IsLoaded());
}

}  // namespace
