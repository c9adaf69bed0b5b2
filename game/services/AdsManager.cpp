#include "game/services/AdsManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Validation.h"
#include "game/flow/MenuManager.h"
#include "game/foundation/BaseAction.h"
#include "game/services/AudioManager.h"

namespace {

// The manager that queued items go to. Taken for the whole append, so once
// OnDestroy has cleared it no other thread is still inside the old manager.
std::mutex g_registryLock;
AdsManager* g_registered = nullptr;

// Frame times are sums of 1/60 s; an item due "now" must not slip a frame to rounding.
constexpr double kDueEpsilon = 1e-6;

void StopMusic() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopBackground();
}

void ResumeMusic() {
  if (AudioManager* audio = AudioManager::Instance()) audio->GetBackground();
}

}  // namespace

// ------------------------------------------------------------------ lifetime

void AdsManager::Awake() {
  Singleton::Awake();
  if (Instance() != this) return;  // a second copy is on its way out
  hf::Engine::Current().DontDestroyOnLoad(GetNode());
  mainThread_ = std::this_thread::get_id();
  gameTime_.store(hf::Time::TimeSinceStart());
  AdService::Register(this);
  std::lock_guard lock(g_registryLock);
  g_registered = this;
}

void AdsManager::Start() {
  if (Instance() != this) return;
  if (!adMob) {
    hf::Log::Error(GetNode()->Path() + ": AdsManager.adMob is not set; no advertisement will load");
    return;
  }
  adMob->Init();
}

void AdsManager::OnDestroy() {
  {
    std::lock_guard lock(g_registryLock);
    if (g_registered == this) g_registered = nullptr;
  }
  AdService::Unregister(this);
  Singleton::OnDestroy();
}

// ------------------------------------------------------------------ the main-thread step

void AdsManager::Update() {
  // The interval counts real time: a paused game (time scale 0) does not stop it.
  if (!interstitialIsLoaded) {
    interstitialCountdown -= hf::Time::UnscaledDeltaTime();
    if (interstitialCountdown < 0) {
      interstitialIsLoaded = true;
      interstitialCountdown = InterstitialIntervalTime;
    }
  }

  const double now = hf::Time::TimeSinceStart();
  gameTime_.store(now);
  // The network handed out this frame's events before the frame began; wait until the
  // threads carrying them have queued them, so none slips to a later frame by chance.
  if (adMob) adMob->FlushHandOffs();

  if (noDelayCount_.load() > 0) {
    {
      std::lock_guard lock(noDelayLock_);
      currentActions.clear();
      currentActions.swap(listNoDelayActions);
      noDelayCount_.store(0);
    }
    // Items queued while these run wait for the next frame.
    for (auto& item : currentActions) item.action(item.param);
    currentActions.clear();
  }

  if (delayedCount_.load() > 0) {
    {
      std::lock_guard lock(delayedLock_);
      currentDelayed.clear();
      std::vector<DelayedQueueItem> waiting;
      for (auto& item : listDelayedActions) {
        if (item.time <= now + kDueEpsilon)
          currentDelayed.push_back(std::move(item));
        else
          waiting.push_back(std::move(item));
      }
      listDelayedActions.swap(waiting);
      delayedCount_.store(listDelayedActions.size());
    }
    for (auto& item : currentDelayed) item.action(item.param);
    currentDelayed.clear();
  }
}

// ------------------------------------------------------------------ the queue

void AdsManager::QueueOnMainThread(std::function<void(std::any)> action, std::any param) {
  QueueOnMainThread(std::move(action), std::move(param), 0);
}

void AdsManager::QueueOnMainThread(std::function<void(std::any)> action, std::any param, float time) {
  std::lock_guard lock(g_registryLock);
  // With no manager there is no main-thread step to run the item: it is dropped.
  if (g_registered) g_registered->Enqueue(std::move(action), std::move(param), time);
}

void AdsManager::Enqueue(std::function<void(std::any)> action, std::any param, float time) {
  if (time == 0) {
    std::lock_guard lock(noDelayLock_);
    listNoDelayActions.push_back({std::move(action), std::move(param)});
    noDelayCount_.store(listNoDelayActions.size());
    return;
  }
  // On the main thread the engine's clock is exact; elsewhere this frame's copy of it.
  double now = std::this_thread::get_id() == mainThread_ ? hf::Time::TimeSinceStart() : gameTime_.load();
  std::lock_guard lock(delayedLock_);
  listDelayedActions.push_back({std::move(action), std::move(param), now + time});
  delayedCount_.store(listDelayedActions.size());
}

void AdsManager::MarkRewardEarned() {
  std::lock_guard lock(g_registryLock);
  if (g_registered) g_registered->rewardedIsFinish.store(true);
}

// ------------------------------------------------------------------ interstitials

bool AdsManager::CheckInterstitialAd() const { return adMob && adMob->interstitialAd != nullptr; }

bool AdsManager::InterstitialAdIsLoad() const {
  return CheckInterstitialAd() && adMob->interstitialAd->IsLoaded() && interstitialIsLoaded;
}

void AdsManager::ShowInterstitialAd(InterstitialAdType type) {
  showAdTyp = type;
  if (adMob) adMob->ShowInterstitialAd();
}

void AdsManager::HandleInterstitialAdOpen() {
  hf::Time::SetTimeScale(0);
  StopMusic();
}

void AdsManager::HandleInterstitialAdClosed() {
  hf::Time::SetTimeScale(1);
  ResumeMusic();
  if (MenuManager* menu = MenuManager::Instance()) {
    if (showAdTyp == InterstitialAdType::Next)
      menu->NextGame();
    else if (showAdTyp == InterstitialAdType::Restart)
      menu->RestartGame();
  }
  // The interval starts now.
  interstitialCountdown = InterstitialIntervalTime;
  interstitialIsLoaded = false;
}

// ------------------------------------------------------------------ rewarded

void AdsManager::ShowRewardedAd(std::function<void()> callback, std::function<void()> closedWithoutReward) {
  rewardAdCallBack = std::move(callback);
  rewardAdClosedCallBack = std::move(closedWithoutReward);
  if (rewardedIsLoaded) {
    if (isRewardAdShowing) return;
    isRewardAdShowing = true;
    if (adMob) adMob->ShowRewardedAd();
    rewardedIsLoaded = false;
    BaseAction::RefreshAdBtn(false);
  } else if (isNotAd) {
    // Advertising off and nothing ready: the reward is granted now, without an advertisement.
    rewardedIsFinish.store(true);
    HandleRewardedAdClosed();
  } else if (rewardAdClosedCallBack) {
    // Nothing can be shown: the requester hears at once that no reward is coming.
    auto closed = std::move(rewardAdClosedCallBack);
    rewardAdClosedCallBack = nullptr;
    closed();
  }
}

void AdsManager::ShowAdBtn() { BaseAction::RefreshAdBtn(rewardedIsLoaded); }

void AdsManager::HandleOpen() {
  hf::Time::SetTimeScale(0);
  StopMusic();
  rewardedIsLoaded = false;
  BaseAction::RefreshAdBtn(false);
}

void AdsManager::HandleRewardedAdClosed() {
  isRewardAdShowing = false;
  hf::Time::SetTimeScale(1);
  ResumeMusic();
  if (rewardedIsFinish.load()) {
    // Taken out before running, so a callback that asks for another advertisement keeps its own.
    auto callback = std::move(rewardAdCallBack);
    rewardAdCallBack = nullptr;
    rewardAdClosedCallBack = nullptr;
    rewardedIsFinish.store(false);
    if (callback) callback();
  } else if (rewardAdClosedCallBack) {
    // The reward callback stays stored; the requester only hears that nothing was earned.
    auto closed = std::move(rewardAdClosedCallBack);
    rewardAdClosedCallBack = nullptr;
    closed();
  }
}

void AdsManager::HandleLoaded() {
  rewardedIsLoaded = true;
  BaseAction::RefreshAdBtn(true);
}

void AdsManager::HandleFailedToLoad() {
  rewardedIsLoaded = false;
  BaseAction::RefreshAdBtn(false);
}

void AdsManager::HandleShowResult() { rewardedIsFinish.store(true); }

void AdsManager::Validate(hf::ValidationReport& report) const {
  if (!adMob) report.Fault(GetNode(), "AdsManager: adMob is not set (the AdMobManager beside it)");
}

HF_REGISTER_COMPONENT(AdsManager)
