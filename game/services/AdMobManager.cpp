#include "game/services/AdMobManager.h"

#include <algorithm>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/data/Validation.h"
#include "game/services/AdsManager.h"

// Carries network events to the main-thread queue on short-lived threads. Each
// thread waits for the one before it, so events reach the queue in the order the
// network sent them (an opening never lands after its closing). Finished threads
// are joined on the main thread; none outlives the manager.
class AdHandOff {
 public:
  /// Any thread: starts a thread that runs `work` once the previous one is done.
  void Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    if (!hf::kHasThreads) {
      // No threads in this build: the event goes on from here, in order all the same.
      work();
      return;
    }
    auto job = std::make_shared<std::function<void()>>(std::move(work));
    auto done = std::make_shared<std::promise<void>>();
    std::shared_future<void> previous = last_;
    std::shared_future<void> mine = done->get_future().share();
    try {
      std::thread t([previous, done, job] {
        if (previous.valid()) previous.wait();
        (*job)();
        done->set_value();
      });
      workers_.push_back({std::move(t), mine});
      last_ = mine;
    } catch (const std::system_error&) {
      // No thread to be had: pass the event on from here rather than lose it,
      // after the one before it.
      if (previous.valid()) previous.wait();
      (*job)();
      last_ = {};
    }
  }

  /// Main thread: joins the threads that have finished.
  void Reap() {
    std::vector<std::thread> finished;
    {
      std::lock_guard lock(mutex_);
      auto ready = [](const Worker& w) {
        return w.done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
      };
      for (auto& w : workers_)
        if (ready(w)) finished.push_back(std::move(w.thread));
      std::erase_if(workers_, [](const Worker& w) { return !w.thread.joinable(); });
    }
    for (auto& t : finished) t.join();
  }

  /// Main thread: waits for every thread started so far and joins it, so every event
  /// handed over before this call is in the queue when it returns.
  void Flush() {
    std::vector<Worker> started;
    {
      std::lock_guard lock(mutex_);
      started.swap(workers_);
    }
    for (auto& w : started) w.thread.join();
  }

  /// Main thread: no more threads start; waits for every one started.
  void Close() {
    std::vector<Worker> all;
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      all.swap(workers_);
    }
    for (auto& w : all) w.thread.join();
  }

 private:
  struct Worker {
    std::thread thread;
    std::shared_future<void> done;
  };
  std::mutex mutex_;
  std::shared_future<void> last_;
  std::vector<Worker> workers_;
  bool closed_ = false;
};

namespace {

/// The network's handler for one event: hands `work` to the main thread.
std::function<void()> HandOver(const std::shared_ptr<AdHandOff>& handOff, std::function<void()> work) {
  return [handOff, work] {
    handOff->Post([work] { AdsManager::QueueOnMainThread([work](std::any) { work(); }, {}, 0); });
  };
}

}  // namespace

AdMobManager::AdMobManager() : handOff_(std::make_shared<AdHandOff>()) {}

AdMobManager::~AdMobManager() {
  if (handOff_) handOff_->Close();
}

void AdMobManager::Awake() {
  if (!adUnits) {
    std::string error;
    adUnits = hf::Assets::Load<AdUnitIds>(AdUnitIds::kDefaultName, &error);
    if (!adUnits)
      hf::Log::Error(GetNode()->Path() + ": AdMobManager: cannot read the advertisement unit identifiers: " + error);
  }
}

const std::string& AdMobManager::UnitId(bool rewarded) const {
  static const std::string none;
  if (!adUnits) return none;
  AdsManager* ads = AdsManager::Instance();
  bool release = ads ? ads->AdIsRelease() : true;
  return rewarded ? adUnits->Rewarded(release) : adUnits->Interstitial(release);
}

void AdMobManager::Init() {
  // The completion is not waited for: both loads start at once.
  hf::AdNetwork::Get().Initialize([] {});
  RequestAndLoadRewardedAd();
  RequestAndLoadInterstitialAd();
}

void AdMobManager::RequestAndLoadRewardedAd() {
  rewardedAd = hf::AdNetwork::Get().CreateRewarded(UnitId(true));
  hf::RewardedAdEvents events;
  events.loaded = HandOver(handOff_, WhileAlive(&AdMobManager::HandleRewardedAdLoaded));
  auto failed = HandOver(handOff_, WhileAlive(&AdMobManager::HandleRewardedAdFailedToLoad));
  events.failedToLoad = [failed](const hf::AdError&) { failed(); };
  events.opening = HandOver(handOff_, WhileAlive(&AdMobManager::HandleRewardedAdOpening));
  // The flag is the one thing written on the network's thread; the trace line
  // still goes through the queue so that it is written on the main thread.
  auto earnedTrace = HandOver(handOff_, WhileAlive(&AdMobManager::TraceRewardEarnedOnMain));
  events.userEarnedReward = [earnedTrace](const hf::AdReward&) {
    AdsManager::MarkRewardEarned();
    earnedTrace();
  };
  events.closed = HandOver(handOff_, WhileAlive(&AdMobManager::HandleRewardedAdClosed));
  rewardedAd->SetEvents(std::move(events));
  rewardedAd->Load(hf::AdRequest{});
}

void AdMobManager::RequestAndLoadInterstitialAd() {
  interstitialAd = hf::AdNetwork::Get().CreateInterstitial(UnitId(false));
  hf::InterstitialAdEvents events;
  // Loaded and failed only feed the trace: a failed interstitial is not retried.
  events.loaded = HandOver(handOff_, WhileAlive(&AdMobManager::HandleInterstitialAdLoaded));
  auto failed = HandOver(handOff_, WhileAlive(&AdMobManager::HandleInterstitialAdFailedToLoad));
  events.failedToLoad = [failed](const hf::AdError&) { failed(); };
  events.opening = HandOver(handOff_, WhileAlive(&AdMobManager::HandleInterstitialAdOpening));
  events.closed = HandOver(handOff_, WhileAlive(&AdMobManager::HandleInterstitialAdClosed));
  interstitialAd->SetEvents(std::move(events));
  interstitialAd->Load(hf::AdRequest{});
}

void AdMobManager::ShowInterstitialAd() {
  if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
}

void AdMobManager::ShowRewardedAd() {
  if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

hf::Routine AdMobManager::RewardIsLoad() {
  checkNetworkCount = std::min(checkNetworkCount + 1, MaxNetworkCount);
  const float wait = RetryStepSeconds * static_cast<float>(checkNetworkCount);
  float elapsed = 0;
  // Counts game time frame by frame, so a paused game (time scale 0) does not advance it.
  for (;;) {
    float delta = hf::Time::DeltaTime();
    elapsed += delta;
    co_await hf::WaitSeconds{delta};
    if (elapsed >= wait) {
      RequestAndLoadRewardedAd();
      co_return;
    }
  }
}

// ------------------------------------------------------------------ main-thread work

void AdMobManager::HandleRewardedAdLoaded() {
  hf::Trace::Emit("ad", "rewarded loaded");
  checkNetworkCount = 0;
  if (AdsManager* ads = AdsManager::Instance()) ads->HandleLoaded();
}

void AdMobManager::HandleRewardedAdFailedToLoad() {
  hf::Trace::Emit("ad", "rewarded failed");
  StartRoutine(RewardIsLoad(), "RewardIsLoad");
  if (AdsManager* ads = AdsManager::Instance()) ads->HandleFailedToLoad();
}

void AdMobManager::HandleRewardedAdOpening() {
  hf::Trace::Emit("ad", "rewarded opening");
  if (AdsManager* ads = AdsManager::Instance()) ads->HandleOpen();
}

void AdMobManager::TraceRewardEarnedOnMain() { hf::Trace::Emit("ad", "rewarded earned"); }

void AdMobManager::HandleRewardedAdClosed() {
  hf::Trace::Emit("ad", "rewarded closed");
  if (AdsManager* ads = AdsManager::Instance()) ads->HandleRewardedAdClosed();
  RequestAndLoadRewardedAd();
}

void AdMobManager::HandleInterstitialAdLoaded() { hf::Trace::Emit("ad", "interstitial loaded"); }

void AdMobManager::HandleInterstitialAdFailedToLoad() { hf::Trace::Emit("ad", "interstitial failed"); }

void AdMobManager::HandleInterstitialAdOpening() {
  hf::Trace::Emit("ad", "interstitial opening");
  if (AdsManager* ads = AdsManager::Instance()) ads->HandleInterstitialAdOpen();
}

void AdMobManager::HandleInterstitialAdClosed() {
  hf::Trace::Emit("ad", "interstitial closed");
  if (AdsManager* ads = AdsManager::Instance()) ads->HandleInterstitialAdClosed();
  RequestAndLoadInterstitialAd();
}

void AdMobManager::Validate(hf::ValidationReport& report) const {
  std::shared_ptr<AdUnitIds> ids = adUnits;
  std::string error;
  if (!ids) ids = hf::Assets::Load<AdUnitIds>(AdUnitIds::kDefaultName, &error);
  if (!ids) {
    report.Fault(GetNode(), "AdMobManager: the advertisement unit identifiers cannot be read: " + error);
    return;
  }
  const std::pair<const char*, const std::string*> fields[] = {{"interstitialRelease", &ids->interstitialRelease},
                                                               {"rewardedRelease", &ids->rewardedRelease},
                                                               {"interstitialTest", &ids->interstitialTest},
                                                               {"rewardedTest", &ids->rewardedTest}};
  for (auto& [name, value] : fields)
    if (value->empty()) report.Fault(GetNode(), std::string("AdMobManager: unit identifier ") + name + " is empty");
}

// ------------------------------------------------------------------ lifetime

void AdMobManager::Update() { handOff_->Reap(); }

void AdMobManager::FlushHandOffs() { handOff_->Flush(); }

void AdMobManager::OnDestroy() {
  // No handler runs once the objects are destroyed; then every hand-off thread
  // can be waited for without one starting behind our back.
  if (rewardedAd) rewardedAd->Destroy();
  if (interstitialAd) interstitialAd->Destroy();
  rewardedAd.reset();
  interstitialAd.reset();
  handOff_->Close();
}

HF_REGISTER_COMPONENT(AdMobManager)
