// A network without a thread of its own (the browser build's) hands out the same
// events at the same clock times as one with a worker, on the caller's thread.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdEventLog.h"

using namespace hf;
using hftest::AdEventLog;

namespace {

using Worker = AdNetwork::Worker;

// Plays advertisements against a clock that the tests move by calling Advance, so the results
// don't hang on real time. PlayScenario runs one script with a given kind of worker and returns
// the stamped events; the comparison test plays it with a thread and inline and expects equal
// lists. The other tests use the inline worker, whose handlers run inside Advance on the caller's
// thread, and check what such a handler may do to the network that is calling it.
AdNetworkSettings DrivenAds(AdMode mode) {
  AdNetworkSettings s;
  s.mode = mode;
  s.seed = 11;
  s.initSeconds = 0.5;
  s.loadSecondsMin = 1;
  s.loadSecondsMax = 2;
  s.showSeconds = 3;
  s.reward = {"Coins", 5};
  return s;
}

// Loads a rewarded and an interstitial advertisement, shows each from its loaded
// handler, reloads after each closing, and steps the clock a quarter second at a time.
// Each entry is "<clock> <event>", the clock being the Advance call it came in.
std::vector<std::string> PlayScenario(Worker worker, AdMode mode, std::thread::id* handlerThread = nullptr) {
  AdNetwork network(DrivenAds(mode), true, worker);
  auto log = std::make_shared<AdEventLog>();
  double clock = 0;
  auto stamp = [&](const std::string& what) {
    // Four characters keep the steps apart: 0.25 gives "0.25" and 10.25 gives "10.2", next to
    // "10.0", "10.5" and "10.7".
    log->Add(std::to_string(clock).substr(0, 4) + " " + what);
    if (handlerThread) *handlerThread = std::this_thread::get_id();
  };
  std::shared_ptr<RewardedAd> rewarded = network.CreateRewarded("rewarded-unit");
  std::shared_ptr<InterstitialAd> interstitial = network.CreateInterstitial("interstitial-unit");
  // The handlers capture plain pointers, which add no ownership; the two shared pointers above
  // keep the objects alive until the scenario returns.
  RewardedAd* r = rewarded.get();
  InterstitialAd* i = interstitial.get();
  // Counts failures and closings of the rewarded object together. Counts 1, 2 and 3 load again and
  // the fourth doesn't, so there are at most four rewarded loads. The interstitial loads once.
  int reloads = 0;
  rewarded->SetEvents({[&, r] { stamp("rewarded loaded"); stamp(r->Show() ? "rewarded shown" : "rewarded refused"); },
                       [&, r](const AdError& e) {
                         stamp("rewarded failed " + std::to_string(static_cast<int>(e.code)));
                         if (++reloads < 4) r->Load();
                       },
                       [&] { stamp("rewarded opening"); },
                       [&](const AdReward& w) { stamp("earned " + w.type); },
                       [&, r] {
                         stamp("rewarded closed");
                         if (++reloads < 4) r->Load();
                       }});
  interstitial->SetEvents({[&, i] { stamp("interstitial loaded"); stamp(i->Show() ? "shown" : "refused"); },
                           [&](const AdError& e) { stamp("interstitial failed " + std::to_string(static_cast<int>(e.code))); },
                           [&] { stamp("interstitial opening"); }, [&] { stamp("interstitial closed"); }});
  network.Initialize([&] { stamp("initialised"); });
  rewarded->Load();
  interstitial->Load();
  // 80 quarter seconds bring the clock to 20, as much as four rounds of the longest load (2) and a
  // showing (3) add up to.
  for (int step = 1; step <= 80; ++step) {
    clock = step * 0.25;
    // Handlers read clock when they run, so the threaded stamps match the inline ones only if
    // events that are due are handed out before Advance returns and clock moves on.
    network.Advance(clock);
  }
  network.Shutdown();
  return log->Names();
}

struct InlineCase {
  const char* name;
  AdMode mode;
};
// GoogleTest finds this function by its name and prints a failing case by it instead of as raw
// bytes.
void PrintTo(const InlineCase& c, std::ostream* os) { *os << c.name; }

class AdInline : public testing::TestWithParam<InlineCase> {};

TEST_P(AdInline, SendsTheSameEventsAtTheSameTimesAsAWorkerThread) {
  if (!kHasThreads) GTEST_SKIP() << "this build has no threads to compare with";
  std::vector<std::string> threaded = PlayScenario(Worker::Thread, GetParam().mode);
  std::vector<std::string> inlined = PlayScenario(Worker::Inline, GetParam().mode);
  // Two empty runs would compare equal, so the script must have produced something. Even in Empty
  // mode it gives one initialisation, four rewarded failures and one interstitial failure.
  ASSERT_GT(threaded.size(), 3u);
  EXPECT_EQ(inlined, threaded);
}

INSTANTIATE_TEST_SUITE_P(Modes, AdInline,
                         testing::Values(InlineCase{"Fill", AdMode::Fill}, InlineCase{"Empty", AdMode::Empty},
                                         InlineCase{"Flaky", AdMode::Flaky}),
                         [](const testing::TestParamInfo<InlineCase>& i) { return std::string(i.param.name); });

TEST(AdInline, HandlersRunOnTheThreadThatAdvances) {
  // A default-made id belongs to no thread, so the final check also fails if no handler ever
  // stored its own.
  std::thread::id handler;
  std::vector<std::string> events = PlayScenario(Worker::Inline, AdMode::Fill, &handler);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(handler, std::this_thread::get_id());
}

TEST(AdInline, NothingIsHandedOutBeforeTheClockReachesIt) {
  AdNetwork network(DrivenAds(AdMode::Fill), true, Worker::Inline);
  AdEventLog log;
  auto ad = network.CreateRewarded("unit");
  ad->SetEvents(log.Rewarded());
  ad->Load();
  // Just under the shortest load time of 1, so no answer can be due, whatever the seed draws.
  network.Advance(0.9);
  EXPECT_TRUE(log.Names().empty());
  // The longest load time, so the answer is due by now for every draw.
  network.Advance(2);
  EXPECT_EQ(log.Names(), std::vector<std::string>{"loaded"});
}

// Each of these would wait for itself forever if the inline network treated its
// caller as another thread.
TEST(AdInline, AHandlerMayAdvanceDestroyOrShutDownWithoutWaitingForItself) {
  AdNetworkSettings s = DrivenAds(AdMode::Fill);
  s.loadSecondsMax = s.loadSecondsMin;  // both answers due together, the first asked first
  AdNetwork network(s, true, Worker::Inline);
  AdEventLog log;
  std::shared_ptr<RewardedAd> first = network.CreateRewarded("first");
  std::shared_ptr<RewardedAd> second = network.CreateRewarded("second");
  RewardedAd* f = first.get();
  first->SetEvents({[&, f] {
                      log.Add("first loaded");
                      // At clock 100 the second object's answer is due as well, yet this nested
                      // call must not hand it out: the log is expected to hold the first entry
                      // alone.
                      network.Advance(100);
                      f->Destroy();
                      network.Shutdown();
                    },
                    {}, {}, {}, {}});
  second->SetEvents(log.Rewarded("second "));
  first->Load();
  second->Load();
  network.Advance(2);
  // The handler has shut the network down by now; advancing it further must return and deliver
  // nothing.
  network.Advance(10);
  EXPECT_EQ(log.Names(), std::vector<std::string>{"first loaded"});
  EXPECT_TRUE(network.IsShutDown());
}

TEST(AdInline, AHandlerMayDestroyTheNetworkThatCalledIt) {
  // Held by pointer so that the handler can destroy it in the middle of its own Advance call.
  auto network = std::make_unique<AdNetwork>(DrivenAds(AdMode::Fill), true, Worker::Inline);
  AdEventLog log;
  auto ad = network->CreateRewarded("unit");
  ad->SetEvents({[&] {
                   log.Add("loaded");
                   // Advance is still on the call stack here, so whatever it does once the handler
                   // returns must not touch the network's members.
                   network.reset();
                 },
                 {}, {}, {}, {}});
  ad->Load();
  network->Advance(2);
  // The advertisement object is still held at this point, so it outlives its network and has to be
  // destroyed without it.
  EXPECT_EQ(network, nullptr);
  EXPECT_EQ(log.Names(), std::vector<std::string>{"loaded"});
}

}  // namespace
