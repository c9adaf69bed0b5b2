/*
 * Forwards each call on an advertisement object to the shared core together with its slot, where
 * locking and state checks happen; the object keeps both alive.
 */
#include "engine/ads/AdObject.h"

#include "engine/ads/AdNetworkCore.h"

namespace hf {

AdObject::AdObject(std::shared_ptr<adsdetail::Core> core, std::shared_ptr<adsdetail::Slot> slot)
    : core_(std::move(core)), slot_(std::move(slot)) {}

// Harmless after an explicit Destroy, which the core ignores the second time.
AdObject::~AdObject() { Destroy(); }

AdKind AdObject::Kind() const { return slot_->kind; }
const std::string& AdObject::UnitId() const { return slot_->unitId; }
void AdObject::Load(const AdRequest&) { core_->Load(slot_); }
bool AdObject::IsLoaded() const { return core_->IsLoaded(*slot_); }
bool AdObject::Show() { return core_->Show(slot_); }
void AdObject::Destroy() { core_->Destroy(slot_); }
void AdObject::SetHandlers(RewardedAdEvents events) { core_->SetHandlers(*slot_, std::move(events)); }

void InterstitialAd::SetEvents(InterstitialAdEvents events) {
  // Positional, so the order must match RewardedAdEvents; the null fills userEarnedReward.
  SetHandlers({std::move(events.loaded), std::move(events.failedToLoad), std::move(events.opening), nullptr,
               std::move(events.closed)});
}

void RewardedAd::SetEvents(RewardedAdEvents events) { SetHandlers(std::move(events)); }

}  // namespace hf
