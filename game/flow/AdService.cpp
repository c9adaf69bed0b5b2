/*
 * Keeps the one registered service in a file-level pointer and forwards each static call to it,
 * with a fallback for when none is set.
 */
#include "game/flow/AdService.h"

#include <utility>

namespace {
AdService* g_service = nullptr;
}  // namespace

AdService::~AdService() { Unregister(this); }

void AdService::Register(AdService* service) { g_service = service; }

void AdService::Unregister(AdService* service) {
  // A service that a later Register replaced must not clear its successor when it is destroyed.
  if (g_service == service) g_service = nullptr;
}

AdService* AdService::Registered() { return g_service; }

bool AdService::InterstitialAdIsLoad() { return g_service && g_service->IsInterstitialReady(); }

void AdService::ShowInterstitialAd(InterstitialAdType type) {
  if (g_service) g_service->ShowInterstitial(type);
}

void AdService::ShowRewardedAd(std::function<void()> onReward, std::function<void()> onNoReward) {
  if (g_service) {
    g_service->ShowRewarded(std::move(onReward), std::move(onNoReward));
    return;
  }
  if (onReward) onReward();
}
