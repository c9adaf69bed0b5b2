/*
 * Follows a rewarded advertisement from load to reward: how it switches the buttons, when the
 * callback runs, and how failed loads are retried. Showing one marks it as no longer loaded,
 * pauses the game at the opening and requests the next at the closing; the callback runs after the
 * closing and only if the reward was earned. Failed loads raise checkNetworkCount, which sets the
 * wait before the next try, and a success clears it. The tests watch this through the recorded
 * callback runs, RefreshLog and the trace lines.
 */
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "services/AdsSupport.h"

using hftest::AdsTest;
using hftest::QuickAds;
using hftest::RefreshLog;

namespace {

class RewardedTest : public AdsTest {
 protected:
  /// The reward callback's runs: the thread and the time scale each ran with.
  struct Run {
    std::thread::id thread;
    float timeScale;
  };
  // Reads thread and time scale when the callback runs, not when it is handed over, so a test can
  // tell whether the game had already resumed.
  std::function<void()> Recording() {
    return [this] { runs.push_back({std::this_thread::get_id(), hf::Time::TimeScale()}); };
  }
  std::vector<Run> runs;
  int closedWithoutReward = 0;
};

TEST_F(RewardedTest, ALoadedAdvertisementMakesRewardButtonsUsable) {
  // Created before Build so that it hears the first raise as well.
  RefreshLog refresh;
  Build(QuickAds());
  hf::Button* button = MakeAdButton();
  hf::Node* marker = button->GetNode()->Find("AdLoad");
  EXPECT_FALSE(button->Interactable()) << "loading: not usable";
  EXPECT_TRUE(marker->ActiveSelf()) << "loading: the marker spins";
  // A copy, since the marker goes on turning during the ten frames.
  hf::Quaternion before = marker->Rotation();
  engine.RunFrames(10);
  EXPECT_FALSE(marker->Rotation() == before) << "the marker turns";

  ASSERT_TRUE(WaitRewardedLoaded());
  EXPECT_TRUE(button->Interactable());
  EXPECT_FALSE(marker->ActiveSelf());
  EXPECT_EQ(mob->checkNetworkCount, 0);
  ASSERT_FALSE(refresh.raises.empty());
  EXPECT_TRUE(refresh.raises.back().isLoaded);
  EXPECT_EQ(refresh.raises.back().thread, std::this_thread::get_id()) << "raised on the main thread";
  std::vector<std::string> rewarded = TraceOf("ad rewarded");
  EXPECT_EQ(rewarded, (std::vector<std::string>{"ad rewarded loaded"}));
}

TEST_F(RewardedTest, EarnedAndClosedRunsTheCallbackOnceOnTheMainThreadWithTimeRunningAgain) {
  hf::AdNetworkSettings network = QuickAds();
  network.showSeconds = 0.2;
  Build(network);
  RefreshLog refresh;
  ASSERT_TRUE(WaitRewardedLoaded());
  // Kept alive so that the next advertisement cannot get the same address and pass for this one.
  std::shared_ptr<hf::RewardedAd> shown = mob->rewardedAd;

  ads->ShowRewardedAd(Recording());
  EXPECT_TRUE(ads->isRewardAdShowing);
  // Checked without a frame in between: the request itself marks the advertisement as used, long
  // before it opens.
  EXPECT_FALSE(ads->RewardedIsLoaded());
  ASSERT_FALSE(refresh.raises.empty());
  EXPECT_FALSE(refresh.raises.back().isLoaded) << "buttons go unusable at once";

  ASSERT_TRUE(StepUntil([] { return hf::Time::TimeScale() == 0; })) << "the opening pauses the game";
  EXPECT_TRUE(runs.empty());
  ASSERT_TRUE(StepUntil([this] { return !runs.empty(); }));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].thread, std::this_thread::get_id());
  // A scale of 1 proves the pause was lifted before the reward was given.
  EXPECT_EQ(runs[0].timeScale, 1.0f);
  EXPECT_FALSE(ads->isRewardAdShowing);
  EXPECT_FALSE(ads->rewardedIsFinish.load());
  EXPECT_FALSE(ads->rewardAdCallBack) << "used up";

  // A closing reported twice grants nothing more.
  ads->HandleRewardedAdClosed();
  EXPECT_EQ(runs.size(), 1u);

  // The next advertisement is already on its way.
  EXPECT_NE(mob->rewardedAd, shown);
  ASSERT_TRUE(WaitRewardedLoaded());
  EXPECT_EQ(TraceOf("ad rewarded"),
            (std::vector<std::string>{"ad rewarded loaded", "ad rewarded opening", "ad rewarded earned",
                                      "ad rewarded closed", "ad rewarded loaded"}));
}

TEST_F(RewardedTest, ClosedWithoutTheRewardRunsNothingButTellsTheRequester) {
  hf::AdNetworkSettings network = QuickAds();
  // Ten minutes and no closing at the end: within this test the advertisement goes away only
  // through CloseShowing().
  network.showSeconds = 600;
  network.closeAtEnd = false;
  Build(network);
  ASSERT_TRUE(WaitRewardedLoaded());

  ads->ShowRewardedAd(Recording(), [this] { ++closedWithoutReward; });
  ASSERT_TRUE(StepUntil([] { return hf::Time::TimeScale() == 0; }));
  ASSERT_TRUE(hf::AdNetwork::Get().CloseShowing()) << "the player closes it early";
  ASSERT_TRUE(StepUntil([this] { return !ads->isRewardAdShowing; }));

  EXPECT_TRUE(runs.empty());
  // The second callback stands in for the reward here; exactly one of the two runs for a closing.
  EXPECT_EQ(closedWithoutReward, 1);
  EXPECT_EQ(hf::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(ads->rewardAdCallBack) << "the callback stays stored";
  for (const std::string& line : TraceOf("ad")) EXPECT_EQ(line.find("earned"), std::string::npos) << line;
  ASSERT_TRUE(WaitRewardedLoaded()) << "a new advertisement is loaded";
}

TEST_F(RewardedTest, FailedLoadsRetryAfterFiveTenFifteenSecondsOfGameTimeAndASuccessResetsTheDelay) {
  Build(QuickAds(hf::AdMode::Empty));
  RefreshLog refresh;
  // Game time of each failure reaching the game (until something loads, only failures
  // make the buttons unusable) and of each new load request.
  std::vector<double> failures, loads;
  std::shared_ptr<hf::RewardedAd> current = mob->rewardedAd;
  // Index of the first raise not yet looked at. It keeps its place between calls of watch, so a
  // failure is counted once.
  size_t seen = 0;
  auto watch = [&] {
    for (; seen < refresh.raises.size(); ++seen)
      if (!refresh.raises[seen].isLoaded) failures.push_back(refresh.raises[seen].time);
    // A new load replaces the object, so a changed pointer marks the request. current also holds
    // the old object, which keeps its address from being reused.
    if (mob->rewardedAd != current) {
      current = mob->rewardedAd;
      loads.push_back(hf::Time::TimeSinceStart());
    }
  };
  ASSERT_TRUE(StepUntil([&] {
    // Called inside the condition so that it runs on every step; a load is then timed to the frame
    // in which it happened.
    watch();
    return loads.size() == 3;
  }));
  ASSERT_GE(failures.size(), 3u);
  const float dt = 1.0f / 60;
  for (int k = 0; k < 3; ++k) {
    // The wait grows by 5 s per failure: k = 0 gives 5 s, k = 1 10 s and k = 2 15 s, with two
    // frames (about 0.033 s) allowed either way.
    double waited = loads[k] - failures[k];
    EXPECT_GE(waited, 5.0 * (k + 1) - 2 * dt) << "after failure " << k + 1;
    EXPECT_LE(waited, 5.0 * (k + 1) + 2 * dt) << "after failure " << k + 1;
  }
  EXPECT_EQ(mob->checkNetworkCount, 3);

  // The game paused (time scale 0) does not bring the next load nearer.
  ASSERT_TRUE(StepUntil([&] {
    watch();
    return failures.size() == 4;
  }));
  hf::Time::SetTimeScale(0);
  // The fourth wait is 20 s, so 30 s would be more than enough if real time counted.
  engine.RunSeconds(30);
  watch();
  EXPECT_EQ(loads.size(), 3u);
  hf::Time::SetTimeScale(1);

  // A success resets the count: the next failure waits 5 s again.
  hf::AdNetwork::Get().Configure(QuickAds(hf::AdMode::Fill));
  ASSERT_TRUE(StepUntil([&] {
    watch();
    return ads->RewardedIsLoaded();
  }));
  EXPECT_EQ(mob->checkNetworkCount, 0);
  // Switched only once an advertisement is loaded: that one can still be shown, while the request
  // made at its closing fails.
  hf::AdNetwork::Get().Configure(QuickAds(hf::AdMode::Empty));
  ads->ShowRewardedAd([] {});
  size_t before = loads.size();
  ASSERT_TRUE(StepUntil([&] {
    watch();
    return loads.size() == before + 2;  // the one after the closing, then the retry
  }));
  // Measured from the latest failure to the retry after it. About 5 s here, where a count that had
  // gone on from four would give 25 s.
  double waited = loads.back() - failures.back();
  EXPECT_GE(waited, 5.0 - 2 * dt);
  EXPECT_LE(waited, 5.0 + dt);
  EXPECT_EQ(mob->checkNetworkCount, 1);
}

TEST_F(RewardedTest, RetriesWaitAtMostFiveMinutes) {
  // With the network off no result arrives to start or reset a retry, so the routine started below
  // is the only source of a new load.
  Build(QuickAds(hf::AdMode::Off));
  mob->checkNetworkCount = AdMobManager::MaxNetworkCount;
  std::shared_ptr<hf::RewardedAd> current = mob->rewardedAd;
  mob->StartRoutine(mob->RewardIsLoad(), "RewardIsLoad");
  // The limit holds at 60 tries of 5 s, which makes 300 s: nothing new at 299.9 s, a new object by
  // 300.1 s.
  EXPECT_EQ(mob->checkNetworkCount, 60);
  engine.RunSeconds(299.9);
  EXPECT_EQ(mob->rewardedAd, current);
  engine.RunSeconds(0.2);
  EXPECT_NE(mob->rewardedAd, current);
}

// One setting of the advertising switch and the network, with what a request and a reward button
// should then do.
struct NotAdCase {
  const char* name;
  bool isNotAd;
  hf::AdMode mode;
  bool grantedAtOnce;
  bool buttonUsable;  // before anything has loaded
};

TEST_F(RewardedTest, AdvertisingOffGrantsAtOnceOnlyWhenNothingIsReady) {
  const NotAdCase cases[] = {
      {"off, nothing loads", true, hf::AdMode::Off, true, true},
      {"on, nothing loads", false, hf::AdMode::Off, false, false},
  };
  for (const NotAdCase& c : cases) {
    SCOPED_TRACE(c.name);
    hf::Engine fresh;
    hf::AdNetwork::Get().Configure(QuickAds(c.mode));
    hftest::MakeAudioManager(fresh);
    hf::Node* root = hf::Prefabs::Instantiate("Services");
    AdsManager* manager = root->Find("Ads")->GetComponent<AdsManager>();
    // Set before the first frame, in which the manager starts and the buttons' state is first
    // decided.
    manager->isNotAd = c.isNotAd;
    fresh.Step();
    hf::Node* n = fresh.CreateNode("RewardBtn");
    auto* button = n->AddComponent<hf::Button>();
    hf::Node* marker = n->CreateChild("AdLoad");
    n->AddComponent<AdButtonStatus>();
    // Read right after AdButtonStatus is added, with no raise in between: the status has to take
    // the current state from the manager by itself. Button and marker are opposites, so one
    // expected value covers both.
    EXPECT_EQ(button->Interactable(), c.buttonUsable);
    EXPECT_EQ(marker->ActiveSelf(), !c.buttonUsable);

    // runs belongs to the fixture and is shared by the rows; a grant from the first would
    // otherwise count in the second.
    runs.clear();
    manager->ShowRewardedAd(Recording());
    EXPECT_EQ(runs.size(), c.grantedAtOnce ? 1u : 0u);
    if (c.grantedAtOnce) {
      EXPECT_EQ(runs[0].timeScale, 1.0f);
    }
    fresh.RunFrames(30);
    EXPECT_EQ(runs.size(), c.grantedAtOnce ? 1u : 0u) << "and nothing more later";
  }
}

TEST_F(RewardedTest, AdvertisingOffStillShowsAnAdvertisementThatIsReady) {
  hf::AdNetworkSettings network = QuickAds();
  network.showSeconds = 0.1;
  Build(network, /*isNotAd=*/true);
  ASSERT_TRUE(WaitRewardedLoaded());
  ads->ShowRewardedAd(Recording());
  // With advertising off a grant at once would be possible, but a loaded advertisement takes
  // precedence and the reward waits for its end.
  EXPECT_TRUE(runs.empty()) << "not granted before the advertisement";
  EXPECT_TRUE(ads->isRewardAdShowing);
  ASSERT_TRUE(StepUntil([this] { return !runs.empty(); }));
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(RewardedTest, ASecondRequestWhileOneIsShowingOnlyReplacesTheCallback) {
  hf::AdNetworkSettings network = QuickAds();
  network.showSeconds = 0.2;
  Build(network);
  ASSERT_TRUE(WaitRewardedLoaded());
  int first = 0;
  ads->ShowRewardedAd([&first] { ++first; });
  // Loaded again on paper (a new object may come back) while the first still shows:
  ads->rewardedIsLoaded = true;
  // Without the flag forced to true the first request would have left nothing loaded, and this one
  // would not get as far as storing its callback.
  ads->ShowRewardedAd(Recording());
  ASSERT_TRUE(StepUntil([this] { return !runs.empty(); }));
  // The replaced callback is lost for good: one closing gives one reward, to the latest requester.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(runs.size(), 1u);
}

}  // namespace
