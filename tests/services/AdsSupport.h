#pragma once
// The run's advertising managers built from their loading-scene prefab, with a
// quick network, and a listener on the hub's ad-button event.

#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/BaseAction.h"
#include "game/services/AdButtonStatus.h"
#include "game/services/AdMobManager.h"
#include "game/services/AdsManager.h"
#include "services/AudioSupport.h"
#include "services/ServicesTestSupport.h"

namespace hftest {

/// Every OnRefreshAdBtn raise, with the game time and the thread it came on.
struct RefreshLog {
  struct Raise {
    bool isLoaded;
    double time;
    std::thread::id thread;
  };
  std::vector<Raise> raises;
  RefreshLog() { BaseAction::OnRefreshAdBtn.Subscribe(this, &RefreshLog::On); }
  ~RefreshLog() { BaseAction::OnRefreshAdBtn.Unsubscribe(this, &RefreshLog::On); }
  RefreshLog(const RefreshLog&) = delete;
  RefreshLog& operator=(const RefreshLog&) = delete;
  void On(bool isLoaded) { raises.push_back({isLoaded, hf::Time::TimeSinceStart(), std::this_thread::get_id()}); }
};

class AdsTest : public ServicesTest {
 protected:
  /// The loading scene's services and the sound player; the managers start on the first frame.
  void Build(hf::AdNetworkSettings network, bool isNotAd = false) {
    hf::AdNetwork::Get().Configure(network);
    audio = MakeAudioManager(engine);
    std::vector<std::string> loadErrors;
    services = hf::Prefabs::Instantiate("Services", nullptr, &loadErrors);
    ASSERT_TRUE(services);
    ASSERT_TRUE(loadErrors.empty()) << loadErrors.front();
    ads = services->Find("Ads")->GetComponent<AdsManager>();
    ASSERT_TRUE(ads);
    mob = ads->adMob.Get();
    ASSERT_TRUE(mob);
    ads->isNotAd = isNotAd;
    engine.Step();
  }

  /// A reward button with its loading marker, on a canvas.
  hf::Button* MakeAdButton() {
    hf::Node* canvas = engine.CreateNode("Canvas");
    canvas->AddComponent<hf::RectTransform>()->sizeDelta = {1080, 1920};
    canvas->AddComponent<hf::Canvas>();
    hf::Node* n = canvas->CreateChild("SkipBtn");
    n->AddComponent<hf::RectTransform>()->sizeDelta = {300, 120};
    n->AddComponent<hf::Image>();
    auto* button = n->AddComponent<hf::Button>();
    hf::Node* marker = hf::Prefabs::Instantiate("AdLoad", n);
    EXPECT_TRUE(marker);
    n->AddComponent<AdButtonStatus>();
    return button;
  }

  bool WaitRewardedLoaded() {
    return StepUntil([this] { return ads->RewardedIsLoaded(); });
  }

  AudioManager* audio = nullptr;
  hf::Node* services = nullptr;
  AdsManager* ads = nullptr;
  AdMobManager* mob = nullptr;
};

}  // namespace hftest
