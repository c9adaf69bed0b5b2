#pragma once
// The wrapper around the advertising network: creates and loads the
// advertisements, hears the network's events on its threads and hands them to
// AdsManager's main-thread queue, and retries failed rewarded loads with a
// growing delay of game time. Sits beside AdsManager.
//
// Threads: the network calls the handlers below on its own worker. The only
// thing written there is AdsManager's earned flag (atomic); every other event
// is carried to the main thread by a short-lived thread of its own, and those
// threads pass their events on in the order the network sent them. AdsManager
// waits for them (FlushHandOffs) before it runs its queue, so with the engine's
// network, which hands out its events at the start of the frame, an event
// reaches the game in the frame it is due, every run alike.

#include <memory>

#include "engine/ads/AdObject.h"
#include "engine/core/Routine.h"
#include "engine/data/ComponentRegistry.h"
#include "game/services/AdUnitIds.h"

class AdHandOff;

class AdMobManager : public hf::Component {
  HF_COMPONENT(AdMobManager, hf::Component)
  HF_FIELDS(AdMobManager, adUnits)

 public:
  AdMobManager();
  ~AdMobManager() override;

  /// The unit identifiers; when the scene names none, content/ads/AdUnits.json is read.
  std::shared_ptr<AdUnitIds> adUnits;
  /// The interstitial loaded or loading; replaced after each closing.
  std::shared_ptr<hf::InterstitialAd> interstitialAd;
  /// The rewarded advertisement; replaced after each closing and each retry.
  std::shared_ptr<hf::RewardedAd> rewardedAd;
  /// Failed rewarded loads in a row, at most 60; a successful load resets it.
  int checkNetworkCount = 0;
  static constexpr int MaxNetworkCount = 60;
  /// Seconds of game time added to the retry wait per failure in a row.
  static constexpr float RetryStepSeconds = 5;

  /// Initialises the network and starts loading both kinds at once.
  void Init();
  void RequestAndLoadRewardedAd();
  void RequestAndLoadInterstitialAd();
  /// Shows the interstitial if the network reports it loaded; otherwise nothing.
  void ShowInterstitialAd();
  /// Shows the rewarded advertisement if the network reports it loaded; otherwise nothing.
  void ShowRewardedAd();
  /// Waits 5 s of game time per failure in a row (up to 300 s), then loads again.
  hf::Routine RewardIsLoad();
  /// Main thread: returns once every event the network has handed over so far is in
  /// AdsManager's queue (the hand-off threads started are finished).
  void FlushHandOffs();

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Main-thread work of each event, run from AdsManager's queue.
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad();
  void HandleRewardedAdOpening();
  void HandleRewardedAdClosed();
  void HandleInterstitialAdLoaded();
  void HandleInterstitialAdFailedToLoad();
  void HandleInterstitialAdOpening();
  void HandleInterstitialAdClosed();
  void TraceRewardEarnedOnMain();

  const std::string& UnitId(bool rewarded) const;

  std::shared_ptr<AdHandOff> handOff_;
};
