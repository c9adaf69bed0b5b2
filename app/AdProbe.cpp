/*
 * Carries ad events from the network's callbacks to the game loop. Each callback just queues a
 * name under the mutex, and Update drains the queue, stores the names in order and shows the ad
 * once it has loaded. Without a Button on the node Start creates no ad, so ad_ may be null.
 */
#include "app/AdProbe.h"

#include "engine/ads/AdNetwork.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"

namespace hf::app {

HF_REGISTER_COMPONENT(AdProbe)

void AdProbe::Post(std::string what) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(what));
}

void AdProbe::Start() {
  auto* button = GetComponent<Button>();
  if (!button) return;
  ad_ = AdNetwork::Get().CreateRewarded(unitId);
  RewardedAdEvents ev;
  ev.loaded = [this] { Post("loaded"); };
  ev.failedToLoad = [this](const AdError&) { Post("failed"); };
  ev.opening = [this] { Post("opening"); };
  ev.userEarnedReward = [this](const AdReward&) { Post("earned"); };
  ev.closed = [this] { Post("closed"); };
  ad_->SetEvents(std::move(ev));
  button->onClick.Add(WhileAlive([this] {
    if (ad_) ad_->Load();
  }));
}

void AdProbe::Update() {
  std::vector<std::string> events;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the queue and ends the lock early; an event posted from inside Show would
    // otherwise block on this non-recursive mutex.
    events.swap(events_);
  }
  for (auto& e : events) {
    Prefs::SetString(key + "Ad", e);
    if (e == "loaded" && ad_) ad_->Show();
  }
}

void AdProbe::OnDestroy() {
  // No handler runs after this, so `this` is never reached from the network again.
  if (ad_) ad_->Destroy();
  ad_.reset();
}

}  // namespace hf::app
