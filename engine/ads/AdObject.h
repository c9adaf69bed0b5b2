#pragma once
// Advertisement objects of the simulated network, as a mobile SDK hands them out:
// one object per unit identifier, loaded with a request, asked whether it is
// loaded, shown, destroyed. Create them with AdNetwork::CreateInterstitial and
// AdNetwork::CreateRewarded.
//
// Contract:
//   - Every handler runs on the network's worker thread, never on the thread that
//     called Load or Show; handlers of one network run one at a time, in the order
//     their events happen (opening, then earned for a rewarded ad run to its end,
//     then closed).
//   - IsLoaded turns true just before the loaded event and stays true until Show.
//   - Once Destroy returns (the destructor calls it), no handler of the object runs
//     any more, except one that is running on the calling thread itself. So do not
//     call Destroy while holding a lock that a handler waits for.
//   - Handlers may call back into the network (load, show, destroy); none of its
//     locks is held while they run.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/ads/AdTypes.h"

namespace hf {

class AdNetwork;
namespace adsdetail {
struct Core;
struct Slot;
}  // namespace adsdetail

/// Handlers of an interstitial's events; any may be empty.
struct InterstitialAdEvents {
  std::function<void()> loaded;
  std::function<void(const AdError&)> failedToLoad;
  std::function<void()> opening;
  std::function<void()> closed;
};

/// Handlers of a rewarded advertisement's events; any may be empty.
struct RewardedAdEvents {
  std::function<void()> loaded;
  std::function<void(const AdError&)> failedToLoad;
  std::function<void()> opening;
  /// Comes before closed, and only when the advertisement ran to its end.
  std::function<void(const AdReward&)> userEarnedReward;
  std::function<void()> closed;
};

/// What both kinds share. Shared ownership; the object may outlive its network
/// (it then does nothing and reports not loaded).
class AdObject {
 public:
  virtual ~AdObject();
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  AdKind Kind() const;
  const std::string& UnitId() const;

  /// Asks the network for an advertisement; the answer is the loaded or the failed
  /// event. Ignored while loading, loaded or showing, after Destroy, and after the
  /// network has shut down. May be called again after a failure or a showing.
  void Load(const AdRequest& request = {});
  /// True from the loaded event until Show.
  bool IsLoaded() const;
  /// Puts the loaded advertisement on screen (opening event follows). False, and
  /// nothing shown, when it is not loaded or another advertisement is on screen.
  bool Show();
  /// Ends the object: a pending load is dropped, a showing of it leaves the screen
  /// without events, and its handlers are released.
  void Destroy();

 protected:
  AdObject(std::shared_ptr<adsdetail::Core> core, std::shared_ptr<adsdetail::Slot> slot);
  void SetHandlers(RewardedAdEvents events);

 private:
  std::shared_ptr<adsdetail::Core> core_;
  std::shared_ptr<adsdetail::Slot> slot_;
};

class InterstitialAd final : public AdObject {
 public:
  /// Replaces every handler; events not yet delivered go to the new ones.
  void SetEvents(InterstitialAdEvents events);

 private:
  friend class AdNetwork;
  InterstitialAd(std::shared_ptr<adsdetail::Core> core, std::shared_ptr<adsdetail::Slot> slot)
      : AdObject(std::move(core), std::move(slot)) {}
};

class RewardedAd final : public AdObject {
 public:
  /// Replaces every handler; events not yet delivered go to the new ones.
  void SetEvents(RewardedAdEvents events);

 private:
  friend class AdNetwork;
  RewardedAd(std::shared_ptr<adsdetail::Core> core, std::shared_ptr<adsdetail::Slot> slot)
      : AdObject(std::move(core), std::move(slot)) {}
};

}  // namespace hf
