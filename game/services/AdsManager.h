#pragma once
// The game's side of advertising, for the whole run: whether an interstitial
// may be shown (at most one per 30 s of real time), showing interstitials and
// rewarded advertisements, pausing the game and the music while one is on
// screen, running the reward callback, and a queue that carries work from any
// thread onto the main thread.
//
// Threads: QueueOnMainThread and the earned flag may be used from any thread;
// everything else is main-thread only. The two queues have a lock each, held
// only to append or to move items out; actions run with no lock held, so an
// action may queue more work.

#include <any>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "game/flow/AdService.h"
#include "game/foundation/Singleton.h"
#include "game/services/AdMobManager.h"

/// An action for the next main-thread step.
struct NoDelayedQueueItem {
  std::function<void(std::any)> action;
  std::any param;
};

/// An action for the first main-thread step at or after a game time.
struct DelayedQueueItem {
  std::function<void(std::any)> action;
  std::any param;
  /// Game time (scaled seconds since start) at which the item is due.
  double time = 0;
};

class AdsManager : public Singleton<AdsManager>, public AdService {
  HF_COMPONENT(AdsManager, Singleton<AdsManager>)
  HF_FIELDS(AdsManager, adMob, isNotAd, adIsRelease)

 public:
  /// Minimum real time between the closing of one interstitial and the next, in seconds.
  static constexpr float InterstitialIntervalTime = 30.0f;

  /// The network wrapper beside this manager; set in the scene.
  hf::Ptr<AdMobManager> adMob;
  /// Advertising off: reward buttons always usable, and a reward is granted at once
  /// when no rewarded advertisement is ready.
  bool isNotAd = true;
  /// Production unit identifiers when true, the test ones otherwise.
  bool adIsRelease = true;

  InterstitialAdType showAdTyp = InterstitialAdType::Restart;
  /// The reward of the showing was earned; written from the network's thread.
  std::atomic<bool> rewardedIsFinish{false};
  bool rewardedIsLoaded = false;
  /// Real seconds left before the next interstitial is allowed.
  float interstitialCountdown = 0;
  /// The interval has run out (the network's own loaded state is asked separately).
  bool interstitialIsLoaded = false;
  bool isRewardAdShowing = false;
  /// Runs once the advertisement closes, when the reward was earned.
  std::function<void()> rewardAdCallBack;
  /// Runs once the advertisement closes, when it was closed without the reward.
  std::function<void()> rewardAdClosedCallBack;

  bool IsNotAd() const { return isNotAd; }
  bool AdIsRelease() const { return adIsRelease; }
  bool RewardedIsLoaded() const { return rewardedIsLoaded; }

  /// Shows the interstitial; the game continues with `type` when it closes.
  /// Ask InterstitialAdIsLoad first.
  void ShowInterstitialAd(InterstitialAdType type);
  /// An interstitial exists, the network has it loaded, and the interval has passed.
  bool InterstitialAdIsLoad() const;
  /// An interstitial object exists (loaded or not).
  bool CheckInterstitialAd() const;
  /// Shows a rewarded advertisement. `callback` runs on the main thread after it
  /// closes, only if the reward was earned (or at once when advertising is off and
  /// none is ready). `closedWithoutReward`, if given, runs instead when it closes
  /// without the reward, or at once when nothing can be shown.
  void ShowRewardedAd(std::function<void()> callback, std::function<void()> closedWithoutReward = {});
  /// Raises OnRefreshAdBtn with the rewarded state.
  void ShowAdBtn();

  // What the in-level flow and the reward panels ask, through AdService.
  bool IsInterstitialReady() const override { return InterstitialAdIsLoad(); }
  void ShowInterstitial(InterstitialAdType type) override { ShowInterstitialAd(type); }
  void ShowRewarded(std::function<void()> onReward, std::function<void()> onNoReward) override {
    ShowRewardedAd(std::move(onReward), std::move(onNoReward));
  }

  // Reactions to the network's events, on the main thread.
  void HandleInterstitialAdOpen();
  void HandleInterstitialAdClosed();
  void HandleOpen();
  void HandleRewardedAdClosed();
  void HandleLoaded();
  void HandleFailedToLoad();
  void HandleShowResult();

  /// Any thread: runs `action(param)` in a later main-thread step of the registered manager.
  static void QueueOnMainThread(std::function<void(std::any)> action, std::any param);
  /// Any thread: as above, once the game time has advanced by `time` seconds (0: next step).
  static void QueueOnMainThread(std::function<void(std::any)> action, std::any param, float time);
  /// Any thread: the reward of the showing advertisement has been earned.
  static void MarkRewardEarned();

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Enqueue(std::function<void(std::any)> action, std::any param, float time);

  std::mutex noDelayLock_;
  std::vector<NoDelayedQueueItem> listNoDelayActions;  // guarded by noDelayLock_
  // Read without the lock each step; an item missed is taken the next.
  std::atomic<size_t> noDelayCount_{0};
  std::mutex delayedLock_;
  std::vector<DelayedQueueItem> listDelayedActions;  // guarded by delayedLock_
  std::atomic<size_t> delayedCount_{0};
  std::vector<NoDelayedQueueItem> currentActions;
  std::vector<DelayedQueueItem> currentDelayed;
  // Game time as of this frame, for items queued from other threads.
  std::atomic<double> gameTime_{0};
  std::thread::id mainThread_;
};
