// Events of interstitial and rewarded advertisements: which come, in what order,
// on which thread, and what the screen shows meanwhile.

#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/AdEventLog.h"
#include "support/Cases.h"

using namespace hf;
using hftest::AdEventLog;
using hftest::QuickAds;
using hftest::WaitPast;

namespace {

using Names = std::vector<std::string>;

// Runs advertisements through an AdNetwork that answers in the background and compares what its
// handlers wrote into an AdEventLog with the expected names. The usual path is to subscribe, load,
// wait for the loaded entry, show, then wait for the closing. Handlers run on another thread, so a
// test has to wait in the log for an entry, or let some time pass, before it reads results. A
// showing length of 3600 seconds keeps an advertisement on screen until the test closes it.
struct KindCase : hftest::Case {
  AdKind kind;
  Names expected;
};

class AdRunToItsEnd : public ::testing::TestWithParam<KindCase> {};

TEST_P(AdRunToItsEnd, SendsItsEventsInOrderOffTheMainThread) {
  // The game's way: create an object for a unit, subscribe, load, show once loaded.
  AdEventLog log;
  // Declared after the log and so destroyed before it: the initialisation callback below holds the
  // log by reference, and the log must still exist while the network goes away.
  AdNetwork network(QuickAds());
  std::shared_ptr<AdObject> ad;
  // Subscribing needs the concrete type, because each kind takes its own set of handlers.
  // Everything after that goes through the common base pointer.
  if (GetParam().kind == AdKind::Rewarded) {
    auto r = network.CreateRewarded("unit-a");
    r->SetEvents(log.Rewarded());
    ad = r;
  } else {
    auto i = network.CreateInterstitial("unit-a");
    i->SetEvents(log.Interstitial());
    ad = i;
  }
  EXPECT_EQ(ad->Kind(), GetParam().kind);
  EXPECT_EQ(ad->UnitId(), "unit-a");
  network.Initialize([&log] { log.Add("initialised"); });

  ad->Load();
  ASSERT_TRUE(log.WaitFor("loaded"));
  // Loading and initialisation may finish in either order. Both are awaited before Clear, or a
  // late "initialised" could land among the showing's events and break the exact comparison.
  ASSERT_TRUE(log.WaitFor("initialised"));
  EXPECT_TRUE(ad->IsLoaded());
  log.Clear();
  ASSERT_TRUE(ad->Show());
  ASSERT_TRUE(log.WaitFor("closed"));

  EXPECT_EQ(log.Names(), GetParam().expected);
  EXPECT_FALSE(network.CurrentShowing()) << "a headless showing leaves the screen at its end";
  EXPECT_FALSE(ad->IsLoaded());
}

// The kinds differ only in the reward entry, which must come between opening and closed.
INSTANTIATE_TEST_SUITE_P(Kinds, AdRunToItsEnd,
                         ::testing::Values(KindCase{"Interstitial", AdKind::Interstitial,
                                                    {"opening", "closed"}},
                                           KindCase{"Rewarded", AdKind::Rewarded,
                                                    {"opening", "earned:Coins:5", "closed"}}),
                         hftest::CaseName());

TEST(AdEvents, NoEventNorInitialisationRunsOnTheCallingThread) {
  AdEventLog log;
  AdNetwork network(QuickAds());
  auto rewarded = network.CreateRewarded("r");
  auto interstitial = network.CreateInterstitial("i");
  rewarded->SetEvents(log.Rewarded("r."));
  interstitial->SetEvents(log.Interstitial("i."));
  network.Initialize([&log] { log.Add("initialised"); });
  rewarded->Load();
  interstitial->Load();
  ASSERT_TRUE(log.WaitFor("r.loaded"));
  ASSERT_TRUE(log.WaitFor("i.loaded"));
  ASSERT_TRUE(rewarded->Show());
  // The interstitial can only be shown once the rewarded one has left the screen; a Show before
  // that would be refused.
  ASSERT_TRUE(log.WaitFor("r.closed"));
  ASSERT_TRUE(interstitial->Show());
  ASSERT_TRUE(log.WaitFor("i.closed"));
  ASSERT_TRUE(log.WaitFor("initialised"));

  auto entries = log.Entries();
  // Four entries for the rewarded advertisement (loaded, opening, earned, closed), three for the
  // interstitial, which earns nothing, and one for the initialisation: 4 + 3 + 1 = 8.
  EXPECT_EQ(entries.size(), 8u);
  for (auto& e : entries) EXPECT_NE(e.thread, std::this_thread::get_id()) << e.what << " came on the calling thread";
}

TEST(AdEvents, LoadedStaysTrueUntilShownAndAnotherLoadMeanwhileIsIgnored) {
  AdEventLog log;
  AdNetwork network(QuickAds());
  auto ad = network.CreateRewarded("r");
  ad->SetEvents(log.Rewarded());
  ad->Load();
  ASSERT_TRUE(log.WaitFor("loaded"));
  ad->Load();
  // Gives an answer to the second Load time to arrive, so a single "loaded" in the log means that
  // the call was ignored and not merely late.
  WaitPast(network, 0.05);
  EXPECT_TRUE(ad->IsLoaded()) << "nothing takes a loaded advertisement away but showing it";
  EXPECT_EQ(log.Names(), Names{"loaded"});

  ASSERT_TRUE(ad->Show());
  EXPECT_FALSE(ad->IsLoaded()) << "loaded turns false as Show returns, not when the opening event comes";
  EXPECT_FALSE(ad->Show());
  ASSERT_TRUE(log.WaitFor("closed"));

  // After a showing the same object may load again.
  ad->Load();
  // The log still holds the first "loaded", so waiting for one entry would return at once; the
  // second one belongs to the new load.
  ASSERT_TRUE(log.WaitFor("loaded", 2));
  EXPECT_TRUE(ad->IsLoaded());
}

TEST(AdEvents, AMainLoopPollingTheNetworkSeesLoadsAndShowingsEnd) {
  // As a frame loop would: ask every pass, while the worker answers at the same time.
  AdEventLog log;
  AdNetwork network(QuickAds());
  auto ad = network.CreateRewarded("r");
  ad->SetEvents(log.Rewarded());
  ad->Load();
  // Bounds the polling, so a load or showing that never ends fails the test instead of hanging it.
  auto giveUp = std::chrono::steady_clock::now() + hftest::kPatience;
  bool shown = false;
  while (std::chrono::steady_clock::now() < giveUp) {
    // Once a Show has succeeded, shown stays true and the object isn't shown again.
    if (!shown && ad->IsLoaded()) shown = ad->Show();
    // The check of shown matters: nothing is on screen before the first Show either, and the loop
    // would otherwise stop on its first pass.
    if (shown && !network.CurrentShowing()) break;
    std::this_thread::yield();
  }
  ASSERT_TRUE(shown) << "never saw the advertisement loaded";
  ASSERT_FALSE(network.CurrentShowing()) << "the showing never ended";
  // The screen may be seen empty before the closed handler has run, so the log is awaited before
  // its names are compared.
  ASSERT_TRUE(log.WaitFor("closed"));
  EXPECT_EQ(log.Names(), (Names{"loaded", "opening", "earned:Coins:5", "closed"}));
}

TEST(AdEvents, ClosingARewardedAdBeforeItsEndEarnsNothing) {
  AdNetworkSettings s = QuickAds();
  // Long enough to close the first showing well before its own end, short enough for the test to
  // wait past that end.
  s.showSeconds = 0.5;
  AdEventLog log;
  AdNetwork network(s);
  auto first = network.CreateRewarded("a");
  auto second = network.CreateRewarded("b");
  first->SetEvents(log.Rewarded("a."));
  second->SetEvents(log.Rewarded("b."));
  first->Load();
  second->Load();
  ASSERT_TRUE(log.WaitFor("a.loaded"));
  ASSERT_TRUE(log.WaitFor("b.loaded"));
  ASSERT_TRUE(first->Show());
  // Closed at once, even before the opening event is out: opening still comes first.
  ASSERT_TRUE(network.CloseShowing());
  // The screen is free as soon as CloseShowing returns, without waiting for the closed event. A
  // second call finds nothing to close and says so.
  EXPECT_FALSE(network.CurrentShowing());
  EXPECT_FALSE(network.CloseShowing());

  // The next advertisement is on screen when the first one's end comes due: that end
  // must neither pay out late nor cut the next one short.
  s.showSeconds = 3600;
  network.Configure(s);
  ASSERT_TRUE(second->Show());
  // 0.6 seconds goes past the first showing's end at 0.5, while the second, configured to last
  // 3600, is still far from its own.
  WaitPast(network, 0.6);
  // No "a.earned" entry, since the showing was closed early, and no "b.closed", since the first
  // one's end did not touch the second.
  EXPECT_EQ(log.Names(), (Names{"a.loaded", "b.loaded", "a.opening", "a.closed", "b.opening"}));
  ASSERT_TRUE(network.CurrentShowing());
  EXPECT_EQ(network.CurrentShowing()->unitId, "b");
  EXPECT_FALSE(network.CurrentShowing()->rewardEarned);
}

TEST(AdEvents, InAWindowTheShowingStaysAfterItsEndUntilTheCloseButton) {
  AdNetworkSettings s = QuickAds();
  s.closeAtEnd = false;
  AdEventLog log;
  AdNetwork network(s);
  auto ad = network.CreateRewarded("r");
  ad->SetEvents(log.Rewarded());
  ad->Load();
  ASSERT_TRUE(log.WaitFor("loaded"));
  ASSERT_TRUE(ad->Show());
  // With closeAtEnd off no closed event marks the end, so the reward entry serves as the sign that
  // the showing has run its full time.
  ASSERT_TRUE(log.WaitFor("earned:Coins:5"));

  auto showing = network.CurrentShowing();
  ASSERT_TRUE(showing);
  EXPECT_TRUE(showing->rewardEarned);
  EXPECT_EQ(showing->secondsLeft, 0);
  EXPECT_EQ(log.Count("closed"), 0);

  ASSERT_TRUE(network.CloseShowing());
  ASSERT_TRUE(log.WaitFor("closed"));
  // The exact list also shows that closing by hand after the end doesn't pay the reward a second
  // time.
  EXPECT_EQ(log.Names(), (Names{"loaded", "opening", "earned:Coins:5", "closed"}));
}

TEST(AdEvents, CurrentShowingDescribesTheAdvertisementOnScreen) {
  AdNetworkSettings s = QuickAds();
  s.showSeconds = 3600;
  AdEventLog log;
  AdNetwork network(s);
  auto ad = network.CreateRewarded("unit-r");
  ad->SetEvents(log.Rewarded());
  EXPECT_FALSE(network.CurrentShowing());
  ad->Load();
  ASSERT_TRUE(log.WaitFor("loaded"));
  ASSERT_TRUE(ad->Show());

  auto showing = network.CurrentShowing();
  ASSERT_TRUE(showing);
  EXPECT_EQ(showing->kind, AdKind::Rewarded);
  EXPECT_EQ(showing->unitId, "unit-r");
  EXPECT_EQ(showing->durationSeconds, 3600);
  // The countdown is already running, so the exact value is unknown; the lower bound leaves a slow
  // machine 100 seconds between Show and this check.
  EXPECT_GT(showing->secondsLeft, 3500);
  EXPECT_LE(showing->secondsLeft, 3600);
  EXPECT_FALSE(showing->rewardEarned);
}

TEST(AdEvents, ShowIsRefusedWhenNotLoadedOrWhileAnotherIsOnScreen) {
  AdNetworkSettings s = QuickAds();
  s.showSeconds = 3600;
  AdEventLog log;
  AdNetwork network(s);
  auto first = network.CreateRewarded("a");
  auto second = network.CreateInterstitial("b");
  auto never = network.CreateRewarded("c");
  first->SetEvents(log.Rewarded("a."));
  second->SetEvents(log.Interstitial("b."));
  never->SetEvents(log.Rewarded("c."));
  // This object is never asked to load, so the refusal comes from its own state and not from a
  // busy screen.
  EXPECT_FALSE(never->Show());

  first->Load();
  second->Load();
  ASSERT_TRUE(log.WaitFor("a.loaded"));
  ASSERT_TRUE(log.WaitFor("b.loaded"));
  ASSERT_TRUE(first->Show());
  EXPECT_FALSE(second->Show());
  EXPECT_TRUE(second->IsLoaded()) << "a refused show keeps the advertisement";
  EXPECT_EQ(network.CurrentShowing()->unitId, "a");

  ASSERT_TRUE(network.CloseShowing());
  ASSERT_TRUE(log.WaitFor("a.closed"));
  // No second Load comes before this: the advertisement kept through the refusal is the one shown
  // now.
  EXPECT_TRUE(second->Show());
  ASSERT_TRUE(log.WaitFor("b.opening"));
  EXPECT_EQ(log.Count("c.opening"), 0);
}

TEST(AdEvents, HandlersMayCallBackIntoTheNetwork) {
  // As the game does: on closed, drop the object and load a fresh one.
  AdEventLog log;
  AdNetwork network(QuickAds());
  // Guards current, which the handlers use and replace on the network's thread while the test uses
  // it on its own.
  std::mutex mutex;
  std::shared_ptr<RewardedAd> current = network.CreateRewarded("r");
  auto replace = [&] {
    std::lock_guard lock(mutex);
    current->Destroy();
    current = network.CreateRewarded("r");
    // The new object gets plain logging handlers, so its loaded event neither shows it nor
    // replaces it again, and the chain ends after one round.
    current->SetEvents(log.Rewarded("next."));
    current->Load();
  };
  RewardedAdEvents events = log.Rewarded();
  events.loaded = [&] {
    log.Add("loaded");
    std::lock_guard lock(mutex);
    // Show is called with the mutex held, and the closed handler locks the same mutex. If Show ran
    // that handler before returning, this thread would wait for itself.
    current->Show();
  };
  events.closed = [&] {
    log.Add("closed");
    replace();
  };
  {
    // Held over both calls, so a loaded handler that comes quickly waits until the set-up is
    // finished.
    std::lock_guard lock(mutex);
    current->SetEvents(events);
    current->Load();
  }
  ASSERT_TRUE(log.WaitFor("next.loaded"));
  EXPECT_EQ(log.Names(), (Names{"loaded", "opening", "earned:Coins:5", "closed", "next.loaded"}));
  std::lock_guard lock(mutex);
  EXPECT_TRUE(current->IsLoaded());
}

TEST(AdEvents, AThrowingHandlerIsReportedAndLaterEventsStillCome) {
  hftest::ErrorCapture errors;
  AdEventLog log;
  AdNetwork network(QuickAds());
  auto ad = network.CreateRewarded("unit-x");
  RewardedAdEvents events = log.Rewarded();
  // Replaces the logging handler, so "loaded" never reaches the log and the test has to wait by
  // time instead.
  events.loaded = [] { throw std::runtime_error("boom"); };
  ad->SetEvents(events);
  ad->Load();
  WaitPast(network, 0.05);
  // The exception doesn't undo the load: the advertisement is still there and can be shown.
  ASSERT_TRUE(ad->IsLoaded());
  ASSERT_TRUE(ad->Show());
  ASSERT_TRUE(log.WaitFor("closed"));
  EXPECT_EQ(errors.Lines(), Names{"ads: the rewarded loaded handler of unit \"unit-x\" threw: boom"});
}

TEST(AdEvents, AnEmptyUnitIdentifierIsReportedAndFailsAsAnInvalidRequest) {
  hftest::ErrorCapture errors;
  AdEventLog log;
  AdNetwork network(QuickAds());
  auto ad = network.CreateInterstitial("");
  ad->SetEvents(log.Interstitial());
  ad->Load();
  // Waits for one entry of any name, so a wrong event shows up in the comparison below instead of
  // as a timeout.
  ASSERT_TRUE(log.WaitForEntries(1));
  EXPECT_EQ(log.Names(), Names{"failed:" + std::to_string(static_cast<int>(AdErrorCode::InvalidRequest))});
  EXPECT_EQ(errors.Lines(),
            Names{"ads: cannot load an interstitial advertisement: its unit identifier is empty"});
}

TEST(AdEvents, NewHandlersTakeOverEventsNotYetDelivered) {
  AdNetworkSettings s = QuickAds();
  s.showSeconds = 3600;
  AdEventLog log;
  AdNetwork network(s);
  auto ad = network.CreateRewarded("r");
  ad->SetEvents(log.Rewarded("old."));
  ad->Load();
  ASSERT_TRUE(log.WaitFor("old.loaded"));
  ASSERT_TRUE(ad->Show());
  // The opening must be delivered before the handlers are swapped, so that closed is the event
  // left for the new set.
  ASSERT_TRUE(log.WaitFor("old.opening"));
  ad->SetEvents(log.Rewarded("new."));
  ASSERT_TRUE(network.CloseShowing());
  ASSERT_TRUE(log.WaitFor("new.closed"));
  EXPECT_EQ(log.Count("old.closed"), 0);
}

}  // namespace
