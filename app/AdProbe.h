#pragma once
// A demo and test aid for the advertising overlay: a click on the Button on its
// node loads a rewarded advertisement and shows it once loaded. Each event of
// the advertisement is written to the save store as "<key>Ad" = loaded, failed,
// opening, earned or closed (so the trace shows them as they reach the game).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace hf {
class RewardedAd;
}

namespace hf::app {

class AdProbe : public Component {
  HF_COMPONENT(AdProbe, Component)
  HF_FIELDS(AdProbe, key, unitId)

 public:
  std::string key = "Probe";
  std::string unitId = "demo-rewarded";

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Post(std::string what);
  std::shared_ptr<RewardedAd> ad_;
  // The network answers on its own thread; the game hears of it in Update.
  std::mutex mutex_;
  std::vector<std::string> events_;
};

}  // namespace hf::app
