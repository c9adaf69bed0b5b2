/*
 * Follows the interstitial from loading through opening and closing to the next load. The tests
 * step the engine until the network's events reach the game and read them off the time scale,
 * which is 0 while the advertisement is open and 1 again after it closes. Two conditions must hold
 * before one may be shown: the interval has passed, tracked by the manager, and the network has
 * one loaded.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "services/AdsSupport.h"

using hftest::AdsTest;
using hftest::QuickAds;

namespace {

class InterstitialTest : public AdsTest {};

TEST_F(InterstitialTest, AllowedFromTheFirstFrameOnceTheNetworkHasOne) {
  Build(QuickAds(hf::AdMode::Off));
  EXPECT_TRUE(ads->interstitialIsLoaded) << "the interval counts as passed at start-up";
  // CheckInterstitialAd() is true here while InterstitialAdIsLoad() is false: the first looks at
  // the interval, the second also needs a loaded advertisement.
  EXPECT_TRUE(ads->CheckInterstitialAd());
  EXPECT_FALSE(ads->InterstitialAdIsLoad()) << "but the network has nothing loaded";
}

TEST_F(InterstitialTest, AfterAClosingThirtySecondsOfRealTimeMustPassEvenWhileThePauseLasts) {
  Build(QuickAds());
  ASSERT_TRUE(StepUntil([this] { return ads->InterstitialAdIsLoad(); }));
  // Holding the old object keeps its address from being reused, so the inequality below really
  // proves a new one.
  std::shared_ptr<hf::InterstitialAd> shown = mob->interstitialAd;

  ads->ShowInterstitialAd(InterstitialAdType::Next);
  EXPECT_EQ(ads->showAdTyp, InterstitialAdType::Next);
  // Waiting for 0 first matters: the scale is still 1 right after the request, so waiting for 1
  // alone would succeed at once.
  ASSERT_TRUE(StepUntil([] { return hf::Time::TimeScale() == 0; })) << "the opening pauses the game";
  ASSERT_TRUE(StepUntil([] { return hf::Time::TimeScale() == 1; })) << "the closing resumes it";
  const double closedAt = hf::Time::RealtimeSinceStartup();
  EXPECT_FALSE(ads->interstitialIsLoaded);
  EXPECT_FLOAT_EQ(ads->interstitialCountdown, AdsManager::InterstitialIntervalTime);
  EXPECT_NE(mob->interstitialAd, shown) << "a new one is requested at the closing";
  // The new one loads on the network's clock, which is the engine's: a frame or two later.
  ASSERT_TRUE(StepUntil([this] { return mob->interstitialAd->IsLoaded(); }, 1));
  engine.Step();  // and the game hears of it in the next frame
  auto loaded = TraceOf("ad interstitial");
  ASSERT_EQ(std::count(loaded.begin(), loaded.end(), "ad interstitial loaded"), 2);

  // Paused the whole time: only real time counts down the interval.
  hf::Time::SetTimeScale(0);
  const double pausedAt = hf::Time::TimeSinceStart();
  // The time already spent since the closing is taken off: if 0.5 s have gone, this runs 29.0 s
  // and ends at 29.5 s, and the next 0.6 s reach 30.1 s, just past the interval.
  engine.RunSeconds(29.5 - (hf::Time::RealtimeSinceStartup() - closedAt));
  EXPECT_FALSE(ads->InterstitialAdIsLoad());
  engine.RunSeconds(0.6);
  EXPECT_TRUE(ads->InterstitialAdIsLoad());
  EXPECT_EQ(hf::Time::TimeSinceStart(), pausedAt) << "game time stood still";

  std::vector<std::string> lines = TraceOf("ad interstitial");
  EXPECT_EQ(lines, (std::vector<std::string>{"ad interstitial loaded", "ad interstitial opening",
                                             "ad interstitial closed", "ad interstitial loaded"}));
}

TEST_F(InterstitialTest, OpeningStopsTheMusicAndClosingBringsItBack) {
  Build(QuickAds());
  audio->GetBackground();
  ASSERT_TRUE(hftest::MusicPlaying(audio));
  ASSERT_TRUE(StepUntil([this] { return ads->InterstitialAdIsLoad(); }));
  ads->ShowInterstitialAd(InterstitialAdType::Restart);
  ASSERT_TRUE(StepUntil([] { return hf::Time::TimeScale() == 0; }));
  EXPECT_FALSE(hftest::MusicPlaying(audio));
  ASSERT_TRUE(StepUntil([] { return hf::Time::TimeScale() == 1; }));
  EXPECT_TRUE(hftest::MusicPlaying(audio));
}

TEST_F(InterstitialTest, ShowingWithNothingLoadedDoesNothing) {
  Build(QuickAds(hf::AdMode::Off));
  ads->ShowInterstitialAd(InterstitialAdType::Next);
  // Leaves time for an opening to arrive, which would set the time scale to 0.
  engine.RunFrames(30);
  EXPECT_EQ(hf::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(hf::AdNetwork::Get().CurrentShowing().has_value());
}

}  // namespace
