#pragma once
// What the in-level flow asks of advertising, behind one small interface so the
// game runs the same with or without an advertising manager. The manager of the
// run registers itself; with none registered, advertisements are switched off:
// no interstitial is ever ready and a rewarded request is granted at once.
//
// Main thread only.

#include <functional>

#include "engine/data/Reflect.h"

/// What the game does once an interstitial closes.
enum class InterstitialAdType : int32_t { Restart = 0, Next = 1 };
HF_ENUM(InterstitialAdType, {"Restart", InterstitialAdType::Restart}, {"Next", InterstitialAdType::Next})

class AdService {
 public:
  virtual ~AdService();

  // --- what an advertising manager implements

  /// An interstitial is loaded and may be shown now.
  virtual bool IsInterstitialReady() const = 0;
  /// Shows the interstitial; when it closes the manager continues the game itself
  /// (MenuManager::NextGame for Next, RestartGame for Restart).
  virtual void ShowInterstitial(InterstitialAdType type) = 0;
  /// Shows a rewarded advertisement. `onReward` runs once, on the main thread, when the
  /// reward was earned. `onNoReward` (may be empty) runs instead when the request ends
  /// without the reward: closed early, or nothing could be shown.
  virtual void ShowRewarded(std::function<void()> onReward, std::function<void()> onNoReward) = 0;

  // --- registration; the registered service must unregister before it goes

  static void Register(AdService* service);
  /// Clears the registration if `service` is the registered one.
  static void Unregister(AdService* service);
  /// Null when advertisements are switched off.
  static AdService* Registered();

  // --- what the game calls

  /// False when no service is registered.
  static bool InterstitialAdIsLoad();
  /// Nothing when no service is registered (ask InterstitialAdIsLoad first).
  static void ShowInterstitialAd(InterstitialAdType type);
  /// With no service registered `onReward` runs at once.
  static void ShowRewardedAd(std::function<void()> onReward, std::function<void()> onNoReward = {});
};
